/*
 * Fetches a picture template by path and refuses it when its design data breaks a rule. Load takes
 * the SlicedObject from the template's root and passes it to Validate, which runs a short-lived
 * Checker over it. The Checker first gathers the views of the parts, then its checks append lines
 * to one shared list instead of stopping at the first mistake, and Load hands the template out
 * when that list is empty. ValidateEffects stands apart, because it needs the effect table, which
 * Load does not have.
 */
#include "puzzle/picture/sliced_object_loader.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/collider.hpp"
#include "puzzle/animation/level_animator.hpp"
#include "puzzle/effects/effect_manager.hpp"
#include "puzzle/picture/sliced_object.hpp"

namespace GameModes::Sliced::Core {

namespace {

using Members = std::vector<engine::Handle<ItemView>>;

// The object's path below the picture's root ("GameRoot/sun"); "" for the root itself.
std::string PathOf(const engine::GameObject& object, const engine::GameObject& root) {
  // Walks up from the object and puts each parent's name in front: "sun" first, then
  // "GameRoot/sun". The walk stops at the root, whose own name is left out, or at the top of the
  // hierarchy when the object is not below that root.
  std::string path;
  for (const engine::Transform* t = &object.GetTransform(); t && &t->GetGameObject() != &root; t = t->Parent()) {
    path = path.empty() ? t->Name() : t->Name() + "/" + path;
  }
  return path;
}

// Collects the problems of one picture. It keeps references to the picture and its root object, so
// it must not outlive them; Validate uses it as a temporary.
class Checker {
 public:
  // The set of part views must be complete before Run, since the member checks look views up in
  // it. Empty entries and parts without a View are left out here and reported by CheckParts.
  Checker(const SlicedObject& picture, std::string file)
      : picture_(picture), root_(picture.GetGameObject()), file_(std::move(file)) {
    for (const auto& part : picture._parts) {
      if (part && part->View) parts_.insert(part->View.Raw());
    }
  }

  // The order of the calls decides just the order of the problem lines, as no check reads
  // another's result. Lines are added to problems_ without clearing it, so a second Run on the
  // same Checker would return the first run's lines as well.
  std::vector<std::string> Run() {
    CheckParts();
    CheckRoots();
    // Each variant is a collection of its own, so a view may stand in a group of variant 0 and
    // again in a group of variant 1. A picture is played with one variant at a time.
    for (std::size_t i = 0; i < picture_._commonItemsVersioned.size(); ++i) {
      const auto& variant = picture_._commonItemsVersioned[i];
      if (variant) {
        CheckCollection("_commonItemsVersioned[" + std::to_string(i) + "].SlicedCommonSequences", variant->SlicedCommonSequences);
      }
    }
    CheckCollection("_unlimitedCommonItems", picture_._unlimitedCommonItems);
    // The groups are copied into a vector of base pointers, because a vector of derived pointers
    // does not convert to one even though each element does.
    CheckCollection("_additionalPointsOrderGroups",
                    std::vector<std::shared_ptr<SlicedCommonSequence>>(picture_._additionalPointsOrderGroups.begin(),
                                                                       picture_._additionalPointsOrderGroups.end()));
    // These groups are checked for membership alone, so a view may stand in two of them without a
    // problem line.
    for (std::size_t i = 0; i < picture_._slicedCommonSequences.size(); ++i) {
      if (const auto& group = picture_._slicedCommonSequences[i]) {
        CheckMembers("_slicedCommonSequences[" + std::to_string(i) + "].CommonItems", group->CommonItems);
      }
    }
    // A view listed by two zone groups passes too: GetAdditionalItemZones takes the first group
    // that lists it.
    for (std::size_t i = 0; i < picture_._additionalPointZones.size(); ++i) {
      if (const auto& group = picture_._additionalPointZones[i]) {
        CheckMembers("_additionalPointZones[" + std::to_string(i) + "].CommonItems", group->CommonItems);
      }
    }
    for (std::size_t i = 0; i < picture_._sequence.size(); ++i) {
      if (const auto& stage = picture_._sequence[i]) CheckMembers("_sequence[" + std::to_string(i) + "].Sequence", stage->Sequence);
    }
    for (std::size_t i = 0; i < picture_._replaceConditions.size(); ++i) {
      if (const auto& c = picture_._replaceConditions[i]) {
        CheckMembers("_replaceConditions[" + std::to_string(i) + "].ViewConditions", c->ViewConditions);
      }
    }
    for (std::size_t i = 0; i < picture_._enableConditions.size(); ++i) {
      if (const auto& c = picture_._enableConditions[i]) {
        CheckMembers("_enableConditions[" + std::to_string(i) + "].ViewConditions", c->ViewConditions);
      }
    }
    CheckZones();
    CheckAnimator();
    CheckStages();
    CheckReplaceRecords();
    CheckViewsToEnable();
    CheckLocalEffects();
    return problems_;
  }

 private:
  void Problem(const std::string& object, const std::string& what) {
    problems_.push_back(file_ + ": " + (object.empty() ? std::string("(root)") : object) + ": " + what);
  }
  // The view must not be null; callers test it first.
  std::string PathOfView(const ItemView* view) const { return PathOf(view->GetGameObject(), root_); }
  std::string RootPath() const { return ""; }

  void CheckParts() {
    // A missing positions component gives one line here, and the per-part entry check below is
    // then skipped, so the same cause is not repeated for each part.
    const SlicedObjectPositions* positions = picture_._slicedObjectPositions.Get();
    if (!positions) Problem(RootPath(), "SlicedObject._slicedObjectPositions names no SlicedObjectPositions");
    std::map<const ItemView*, std::size_t> firstIndex;
    for (std::size_t i = 0; i < picture_._parts.size(); ++i) {
      const auto& part = picture_._parts[i];
      const ItemView* view = part ? part->View.Get() : nullptr;
      if (!view) {
        Problem(RootPath(), "_parts[" + std::to_string(i) + "] has no View");
        continue;
      }
      // A part listed twice could never be counted complete once per entry: the picture is never won.
      if (auto [it, added] = firstIndex.emplace(view, i); !added) {
        Problem(PathOfView(view), "listed twice in _parts (_parts[" + std::to_string(it->second) + "] and _parts[" +
                                      std::to_string(i) + "])");
        continue;
      }
      // Reached once per view: a repeated entry has already left the loop, so its other problems
      // are not listed again. With one view at 2, 5 and 7, the lines name 2 and 5, then 2 and 7.
      if (positions && !positions->GetPositionData(view)) {
        Problem(PathOfView(view), "the part has no entry in SlicedObjectPositions._itemViews");
      }
      // The renderer is tested before its order is read. Both ends of the range are allowed: 32767
      // passes and 32768 is reported.
      if (!view->_spriteRenderer) {
        Problem(PathOfView(view), "the part's ItemView has no _spriteRenderer");
      } else if (int order = view->_spriteRenderer.Raw()->SortingOrder();
                 order < SlicedObjectLoader::kMinSortingOrder || order > SlicedObjectLoader::kMaxSortingOrder) {
        Problem(PathOfView(view), "sorting order " + std::to_string(order) + " lies outside " +
                                      std::to_string(SlicedObjectLoader::kMinSortingOrder) + ".." +
                                      std::to_string(SlicedObjectLoader::kMaxSortingOrder));
      }
      // Magnet mode picks a part by its 3D collider, free mode by its 2D one: both must be there.
      if (!view->GetComponent<engine::BoxCollider>()) Problem(PathOfView(view), "the part has no BoxCollider");
      if (!view->GetComponent<engine::BoxCollider2D>()) Problem(PathOfView(view), "the part has no BoxCollider2D");
    }
  }

  // Without the component there are no fields to look at, so one line replaces the three that
  // would follow.
  void CheckRoots() {
    const auto* root = root_.GetComponent<SlicedObjectRoot>();
    if (!root) {
      Problem(RootPath(), "the picture has no SlicedObjectRoot");
      return;
    }
    CheckRoot("_gameRoot", "GameRoot", root->GameRoot());
    CheckRoot("_animationRoot", "AnimationRoot", root->AnimationRoot());
    CheckRoot("_effectRoot", "EffectRoot", root->EffectRoot());
  }

  // Each root field names the picture's own child of that name, and nothing else.
  void CheckRoot(const std::string& field, const std::string& child, const engine::Transform* named) {
    if (!named) {
      Problem(RootPath(), "SlicedObjectRoot." + field + " is not set (\"" + child + "\")");
    } else if (named->Parent() != &root_.GetTransform() || named->Name() != child) {
      // PathOf gives an empty string when the field names the picture's root itself, which would
      // leave a hole in the message, so words take its place. A "GameRoot" nested below
      // "AnimationRoot" fails on its parent and is shown as "AnimationRoot/GameRoot".
      std::string where = PathOf(named->GetGameObject(), root_);
      if (where.empty()) where = "the picture's root";
      Problem(RootPath(), "SlicedObjectRoot." + field + " names " + where + ", not the picture's child \"" + child + "\"");
    }
  }

  // An empty member has no object to point at, so its line goes to the root and carries the index.
  // A view that is not a part is reported under its own path.
  void CheckMembers(const std::string& where, const Members& members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      const ItemView* view = members[i].Get();
      if (!view) {
        Problem(RootPath(), where + "[" + std::to_string(i) + "] names no ItemView");
      } else if (!parts_.count(view)) {
        Problem(PathOfView(view), "listed in " + where + " but not a part of the picture (_parts)");
      }
    }
  }

  void CheckCollection(const std::string& collection, const std::vector<std::shared_ptr<SlicedCommonSequence>>& groups) {
    // One set spans all groups of the collection. With groups {a, b} and {b}, the second b cannot
    // be inserted and is reported with group 1; a view repeated inside a single group is caught
    // the same way.
    std::set<const ItemView*> seen;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // Skipped groups still count in g, so the printed index matches the position in the level's
      // data.
      if (!groups[g]) continue;
      const std::string where = collection + "[" + std::to_string(g) + "].CommonItems";
      CheckMembers(where, groups[g]->CommonItems);
      for (const auto& member : groups[g]->CommonItems) {
        const ItemView* view = member.Get();
        if (view && !seen.insert(view).second) {
          Problem(PathOfView(view), "stands in two groups of " + collection + " (again in " + where + ")");
        }
      }
    }
  }

  void CheckZones() {
    for (const auto& group : picture_._additionalPointsOrderGroups) {
      if (!group) continue;
      for (const auto& member : group->CommonItems) {
        const ItemView* view = member.Get();
        // CheckCollection has already reported empty members and views that are not parts, so they
        // are passed over here.
        if (!view || !parts_.count(view)) continue;
        // The picture is the loaded template, on which Load has not called Init, so this lookup
        // has to work from the design fields alone. One zone with a collider is enough: a list of
        // an empty handle, a zone without a collider and a zone with one is usable. A null list
        // means no zone group names the view.
        auto zones = picture_.GetAdditionalItemZones(view);
        bool usable = zones && std::any_of(zones->begin(), zones->end(), [](const engine::Handle<Test::PlaceableZone>& z) {
                        const Test::PlaceableZone* zone = z.Get();
                        return zone && (zone->HasCollider() || zone->GetComponent<engine::Collider>());
                      });
        if (!usable) Problem(PathOfView(view), "an additional-points part without drop zones (_additionalPointZones)");
      }
    }
  }

  void CheckAnimator() {
    if (!root_.GetComponent<Game::Animation::LevelAnimator>()) Problem(RootPath(), "the picture has no LevelAnimator");
  }

  // In a staged picture a part outside every stage would stay hidden, and one in two stages would be
  // opened twice: either way the picture could not be played as made.
  void CheckStages() {
    // No stages means the picture is not staged. Without this return each part would be reported
    // as being in no stage.
    if (picture_._sequence.empty()) return;
    std::map<const ItemView*, std::size_t> stageOf;
    for (std::size_t i = 0; i < picture_._sequence.size(); ++i) {
      const auto& stage = picture_._sequence[i];
      if (!stage) continue;
      for (const auto& member : stage->Sequence) {
        const ItemView* view = member.Get();
        if (!view || !parts_.count(view)) continue;
        // The map keeps the first stage of a view. A view in stages 0, 1 and 2 gives two lines, 0
        // with 1 and 0 with 2, while a repeat inside one stage is let through.
        auto [it, added] = stageOf.emplace(view, i);
        if (!added && it->second != i) {
          Problem(PathOfView(view), "listed in two stages (_sequence[" + std::to_string(it->second) + "] and _sequence[" +
                                        std::to_string(i) + "])");
        }
      }
    }
    // Runs after all stages are read, since a part may be listed as late as the last one.
    for (const auto& part : picture_._parts) {
      const ItemView* view = part ? part->View.Get() : nullptr;
      if (view && !stageOf.count(view)) Problem(PathOfView(view), "the part is in no stage (_sequence)");
    }
  }

  // The three fields are tested separately, so one record can give three lines. The record's View
  // has to be set but need not be a part of the picture.
  void CheckReplaceRecords() {
    for (std::size_t i = 0; i < picture_._replaceConditions.size(); ++i) {
      const auto& c = picture_._replaceConditions[i];
      if (!c) continue;
      for (std::size_t r = 0; r < c->SpriteToReplace.size(); ++r) {
        const auto& record = c->SpriteToReplace[r];
        const std::string where = "_replaceConditions[" + std::to_string(i) + "].SpriteToReplace[" + std::to_string(r) + "]";
        if (!record.View) Problem(RootPath(), where + " has no View");
        if (!record.Sprite) Problem(RootPath(), where + " has no Sprite");
        if (!record.BaseSprite) Problem(RootPath(), where + " has no BaseSprite");
      }
    }
  }

  // Only empty handles are reported: a view to enable may be one that _parts does not list.
  void CheckViewsToEnable() {
    for (std::size_t i = 0; i < picture_._enableConditions.size(); ++i) {
      const auto& c = picture_._enableConditions[i];
      if (!c) continue;
      for (std::size_t v = 0; v < c->ViewsToEnable.size(); ++v) {
        if (!c->ViewsToEnable[v]) {
          Problem(RootPath(), "_enableConditions[" + std::to_string(i) + "].ViewsToEnable[" + std::to_string(v) + "] names no ItemView");
        }
      }
    }
  }

  void CheckLocalEffects() {
    for (std::size_t i = 0; i < picture_._localEffectsConditions.size(); ++i) {
      const auto& c = picture_._localEffectsConditions[i];
      if (!c) continue;
      const std::string where = "_localEffectsConditions[" + std::to_string(i) + "]";
      // A missing effect does not end the check of the entry, so its view is still examined and
      // both problems can appear.
      if (!c->Effect) Problem(RootPath(), where + " has no Effect");
      const ItemView* view = c->ItemView.Get();
      if (!view) {
        Problem(RootPath(), where + " names no ItemView");
      } else if (!parts_.count(view)) {
        Problem(PathOfView(view), "named by " + where + " but not a part of the picture (_parts)");
      }
    }
  }

  const SlicedObject& picture_;
  const engine::GameObject& root_;
  std::string file_;
  // Filled by the constructor and only read afterwards.
  std::set<const ItemView*> parts_;
  std::vector<std::string> problems_;
};

}  // namespace

// Run returns the list by value, so nothing in the result refers to the temporary Checker.
std::vector<std::string> SlicedObjectLoader::Validate(const SlicedObject& picture, const std::string& file) {
  return Checker(picture, file).Run();
}

std::vector<std::string> SlicedObjectLoader::ValidateEffects(const SlicedObject& picture,
                                                             const ::SlicedGameMode::Effects::EffectManager* effects,
                                                             const std::string& file) {
  std::vector<std::string> problems;
  if (!effects) return problems;
  for (const auto& part : picture._parts) {
    // A part with an empty name asks for no effect and is skipped. Names are compared whole, and
    // two parts with the same unknown name give two lines, one for each.
    if (!part || part->VFXName.empty()) continue;
    bool known = std::any_of(effects->_effects.begin(), effects->_effects.end(),
                             [&part](const auto& e) { return e._id == part->VFXName; });
    if (known) continue;
    // This method can be called on a picture that Validate has not seen, so a part without a View
    // is still possible and is reported on the root.
    const ItemView* view = part->View.Get();
    problems.push_back(file + ": " + (view ? PathOf(view->GetGameObject(), picture.GetGameObject()) : std::string("(root)")) +
                       ": VFXName \"" + part->VFXName + "\" is not in the effect table");
  }
  return problems;
}

// The path is given without the ".prefab" ending, which is added below for the problem lines
// alone. The result is the template itself, not a copy placed in a scene.
std::shared_ptr<engine::Prefab> SlicedObjectLoader::Load(const std::string& path) {
  auto prefab = engine::Resources::Load<engine::Prefab>(path);
  if (!prefab) {
    // A file that is there but did not load was refused by the store (its error came first).
    if (engine::Resources::Exists(path)) {
      engine::Log::Error(path + ": the level file is broken and was not loaded");
    } else {
      engine::Log::Error("No level picture at " + path);
    }
    return nullptr;
  }
  const auto* picture = prefab->GetComponent<SlicedObject>();
  if (!picture) {
    engine::Log::Error(path + ": (root): the template's root has no SlicedObject");
    return nullptr;
  }
  // All problems are logged before the refusal, so a level can be corrected in one pass.
  auto problems = Validate(*picture, path + ".prefab");
  if (problems.empty()) return prefab;
  for (const std::string& problem : problems) engine::Log::Error(problem);
  engine::Log::Error(path + ": the picture is refused");
  return nullptr;
}

}  // namespace GameModes::Sliced::Core
