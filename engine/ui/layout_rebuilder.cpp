/*
 * Flattens the tree under a layout root into a list of its active objects, then walks the list
 * backwards to compute sizes and forwards to apply them. During a rebuild each gathered rectangle
 * carries its object's size sources, stamped with the rebuild's serial, and the lookup that groups
 * call reads those instead of scanning components. The list is built once, so a component enabled
 * during the passes is not visited by them.
 */
#include "engine/ui/layout_rebuilder.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_size_source.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// Finds one value by the rule that SizesOf applies to three. Negative and NaN answers are passed
// over: priority 1 saying 40 beats priority 0 saying 100, but if it says -1 the result is 100.
template <class Get>
float Property(const RectTransform& rect, Get get) {
  int best = INT_MIN;
  float value = 0.0f;
  for (const auto& c : rect.GetGameObject().Components()) {
    if (!c->Enabled()) continue;
    auto* source = dynamic_cast<LayoutSizeSource*>(c.get());
    if (!source) continue;
    float v = get(*source);
    if (!(v >= 0.0f)) continue;
    int priority = source->LayoutPriority();
    if (priority > best) {
      best = priority;
      value = v;
    } else if (priority == best && v > value) {
      value = v;
    }
  }
  return value;
}

// One active object of a layout tree, in pre-order, with what the rebuild calls on it.
struct Node {
  RectTransform* rect = nullptr;
  std::vector<LayoutSizeSource*> sources;
  ContentSizeFitter* fitter = nullptr;
  LayoutGroup* group = nullptr;
};

// Sources remembered under another number are ignored, so they need no clearing after a rebuild.
unsigned currentSerial = 0;  // the rebuild under way (0: none)

void Gather(GameObject& go, std::vector<Node>& nodes) {
  if (!go.ActiveInHierarchy()) return;
  Node node;
  for (const auto& c : go.Components()) {
    Component* component = c.get();
    if (auto* rect = dynamic_cast<RectTransform*>(component)) {
      node.rect = rect;
      continue;
    }
    if (!component->Enabled()) continue;
    if (auto* source = dynamic_cast<LayoutSizeSource*>(component)) node.sources.push_back(source);
    if (auto* fitter = dynamic_cast<ContentSizeFitter*>(component); fitter && !node.fitter) node.fitter = fitter;
    // A group is a size source too, so it computes on the way up through `sources` and places on
    // the way down through `group`; only the first enabled one places.
    if (auto* group = dynamic_cast<LayoutGroup*>(component); group && !node.group) node.group = group;
  }
  if (node.rect) LayoutRebuilder::RememberSources(*node.rect, currentSerial, node.sources);
  nodes.push_back(std::move(node));
  Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) Gather(t.GetChild(i)->GetGameObject(), nodes);
}

// One pass reads the sizes that children had before it (a fitter above a group that does not
// control its children sees their last sizes), so a layout with fitters may need a second pass. Fitters
// whose content depends on their own size never settle: after kMaxPasses the last pass stands.
constexpr int kMaxPasses = 4;

void RebuildRoot(RectTransform& root) {
  UiSystem& ui = UiSystem::Of(root.GetWorld());
  UiSystem::RebuildScope scope(ui);
  static unsigned serials = 0;
  const unsigned outer = currentSerial;
  // Zero means no rebuild, so it is skipped when the counter wraps. The outer serial comes back at
  // the end, for a rebuild started inside another.
  currentSerial = ++serials == 0 ? ++serials : serials;
  std::vector<Node> nodes;
  Gather(root.GetGameObject(), nodes);
  auto sizes = [&](std::vector<Vector2>& out) {
    out.clear();
    for (const Node& n : nodes) {
      if (n.rect) out.push_back(n.rect->SizeDelta());
    }
  };
  // Without fitters one pass is final: groups size children from reported sizes, parents first.
  const bool fitters = std::any_of(nodes.begin(), nodes.end(), [](const Node& n) { return n.fitter != nullptr; });
  std::vector<Vector2> before, after;
  if (fitters) sizes(before);
  for (int pass = 1;; ++pass) {
    // Widths are applied before heights are computed, so a source whose height depends on its
    // width can read this pass's width.
    for (int axis = 0; axis < 2; ++axis) {
      // Children before parents (reversed pre-order), then parents before children.
      for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (LayoutSizeSource* source : it->sources) source->ComputeLayoutInput(axis);
      }
      for (const Node& n : nodes) {
        // The fitter goes first, because the group on the same object then divides the size the
        // fitter has set.
        if (n.fitter) n.fitter->SetLayout(axis);
        if (n.group) n.group->SetLayout(axis);
      }
    }
    if (!fitters) break;
    sizes(after);
    // The comparison is exact, and a pass that changes no size ends the loop, so one correcting
    // pass is followed by another that confirms it.
    if (after == before) break;
    if (pass == kMaxPasses) {
      Log::Error("Layout of \"" + root.Name() + "\" does not settle after " + std::to_string(kMaxPasses) +
                 " passes (content size fitters sizing each other in a cycle); the sizes of the last pass are kept");
      break;
    }
    std::swap(before, after);
  }
  currentSerial = outer;
}

}  // namespace

RectTransform& LayoutRebuilder::LayoutRootOf(RectTransform& rect) {
  RectTransform* root = &rect;
  for (Transform* p = rect.GetTransform().Parent(); p; p = p->Parent()) {
    GameObject& up = p->GetGameObject();
    auto* group = up.GetComponent<LayoutGroup>();
    auto* upRect = up.GetComponent<RectTransform>();
    // The climb ends at the first parent without an enabled group, even if a group stands further
    // up: that one does not place this branch.
    if (!upRect || !group || !group->Enabled()) break;
    root = upRect;
  }
  return *root;
}

void LayoutRebuilder::RebuildImmediate(RectTransform& rect) { RebuildRoot(LayoutRootOf(rect)); }

void LayoutRebuilder::RebuildRoots(const std::vector<Handle<RectTransform>>& roots) {
  std::vector<RectTransform*> live;
  for (const auto& h : roots) {
    if (RectTransform* r = h.Get(); r && r->GetGameObject().ActiveInHierarchy()) live.push_back(r);
  }
  for (RectTransform* r : live) {
    // Gather walks all active descendants, also below objects without groups, so an outer root
    // does the work of an inner one. With A above B above C in the list, only A is rebuilt.
    bool covered = std::any_of(live.begin(), live.end(), [&](RectTransform* other) {
      return other != r && r->GetTransform().IsChildOf(other->GetTransform());
    });
    if (!covered) RebuildRoot(*r);
  }
}

LayoutRebuilder::Sizes LayoutRebuilder::SizesOf(const RectTransform& rect, int axis) {
  int best[3] = {INT_MIN, INT_MIN, INT_MIN};
  float value[3] = {0, 0, 0};
  auto consider = [&](const LayoutSizeSource* source) {
    const int priority = source->LayoutPriority();
    const float v[3] = {source->MinSize(axis), source->PreferredSize(axis), source->FlexibleSize(axis)};
    // Each of the three sizes picks its source separately: if priority 1 gives only a minimum of
    // 50 and priority 0 a preferred 30, the minimum is 50 and the preferred size, 30 at first, is
    // raised to 50 on return.
    for (int k = 0; k < 3; ++k) {
      if (!(v[k] >= 0.0f)) continue;
      if (priority > best[k]) {
        best[k] = priority;
        value[k] = v[k];
      } else if (priority == best[k] && v[k] > value[k]) {
        value[k] = v[k];
      }
    }
  };
  if (currentSerial != 0 && rect.layoutSerial_ == currentSerial) {
    for (const LayoutSizeSource* source : rect.layoutSources_) consider(source);
  } else {
    for (const auto& c : rect.GetGameObject().Components()) {
      if (!c->Enabled()) continue;
      if (auto* source = dynamic_cast<LayoutSizeSource*>(c.get())) consider(source);
    }
  }
  return {value[0], std::max(value[0], value[1]), value[2]};
}

// Copies plain pointers that the rectangle does not own and that stay in it after the rebuild;
// SizesOf follows them only while the serial matches.
void LayoutRebuilder::RememberSources(RectTransform& rect, unsigned serial, const std::vector<LayoutSizeSource*>& sources) {
  rect.layoutSerial_ = serial;
  rect.layoutSources_ = sources;
}

float LayoutRebuilder::MinSize(const RectTransform& rect, int axis) {
  return Property(rect, [axis](const LayoutSizeSource& s) { return s.MinSize(axis); });
}

float LayoutRebuilder::PreferredSize(const RectTransform& rect, int axis) {
  return std::max(MinSize(rect, axis), Property(rect, [axis](const LayoutSizeSource& s) { return s.PreferredSize(axis); }));
}

float LayoutRebuilder::FlexibleSize(const RectTransform& rect, int axis) {
  return Property(rect, [axis](const LayoutSizeSource& s) { return s.FlexibleSize(axis); });
}

}  // namespace engine
