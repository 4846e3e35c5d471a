#pragma once
// A picture: the component on the root of a level's picture template. Its design fields are the
// level's data (parts, groups, zones, conditions, stages, masks, positions); Init builds every part's
// model, view and controller and the systems they share, and shows the picture one frame later.
// The picture owns the triple list and its systems; they live as long as the picture object.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"
#include "puzzle/picture/sliced_mode_data.hpp"
#include "puzzle/placement/additional_points_zone_groups.hpp"
#include "puzzle/picture/mask_collection.hpp"
#include "puzzle/placement/sliced_common_sequence.hpp"
#include "puzzle/picture/sliced_effect_conditions.hpp"
#include "puzzle/picture/sliced_enable_conditions.hpp"
#include "puzzle/picture/sliced_object_positions.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "puzzle/picture/sliced_part_data.hpp"
#include "puzzle/picture/sliced_replace_conditions.hpp"
#include "puzzle/picture/sliced_sequence_conditions.hpp"
#include "puzzle/placement/versioned_sliced_common_sequence.hpp"
#include "puzzle/placement/check_inside_bounds_system.hpp"
#include "puzzle/part/item_triple.hpp"

namespace SlicedGameMode::Effects {
class EffectManager;
}
namespace Game::Animation {
class LevelAnimator;
}

namespace GameModes::Sliced::Core {

class AdditionalPointsSortingOrderSystem;
class AvailablePositionsSystem;
class CommonItemsSystem;
class EnableConditionsSystem;
class ReplaceConditionSystem;
class RootCheckerSystem;
class SequenceSystem;
class SlicedObjectEffects;
class SlicedObjectLocalEffects;
class SortingLayerSystem;
class UnlimitedCommonItemsSystem;

class SlicedObject : public engine::Component {
 public:
  using Groups = std::vector<std::shared_ptr<SlicedCommonSequence>>;

  SlicedObject();
  ~SlicedObject() override;

  // Raised once the end animation of a won picture has played.
  engine::Event<> OnComplete;

  // Builds the picture (everything up to the one-frame wait runs inside the call), then waits one
  // frame and switches the picture's object on, so every part bounces in on its first active frame.
  // The effect manager spawns the parts' completion effects (none: each such effect logs its failure).
  engine::Task<void> Init(::SlicedGameMode::Effects::EffectManager* effectManager,
                          std::shared_ptr<SlicedModeData> slicedModeData);

  int PartsCount() const { return static_cast<int>(_parts.size()); }
  const std::vector<std::shared_ptr<SlicedSequenceConditions>>& Sequence() const { return _sequence; }
  const SharedItemControllers& ItemControllers() const { return _itemControllers; }
  // The main renderer of the chosen mask's view; writing sets the chosen mask.
  engine::SpriteRenderer* Mask();
  void SetMask(engine::SpriteRenderer* mask) { _maskCollection.SetMask(mask); }

  const std::shared_ptr<Core::SequenceSystem>& SequenceSystem() const { return _sequenceSystem; }
  const std::shared_ptr<Core::CommonItemsSystem>& CommonItemsSystem() const { return _commonItemsSystem; }
  const std::shared_ptr<Core::AvailablePositionsSystem>& AvailablePositionsSystem() const { return _availablePositionsSystem; }
  const std::shared_ptr<UnlimitedCommonItemsSystem>& UnlimitedItemsSystem() const { return _unlimitedCommonItemsSystem; }
  const std::shared_ptr<Core::AvailablePositionsSystem>& UnlimitedAvailablePositionsSystem() const {
    return _unlimitedAvailablePositionsSystem;
  }
  const std::shared_ptr<Core::AdditionalPointsSortingOrderSystem>& AdditionalPointsSortingOrder() const {
    return _additionalPointsSortingOrderSystem;
  }
  const std::shared_ptr<Core::SortingLayerSystem>& SortingLayerSystem() const { return _sortingLayerSystem; }
  SlicedObjectRoot* Root() const { return _slicedObjectRoot.Get(); }

  // Steps of the build.
  void CreateModels();
  void InitSortingSystemForViewsFromEnableConditions();
  // The shared-cell groups of the variant the remote configuration names, else of variant 0, else
  // none (a new empty list).
  Groups GetVersionedCommonItems() const;
  // The zones of the first zone group listing the view; null when none does.
  std::shared_ptr<const CheckInsideBoundsSystem::ZoneList> GetAdditionalItemZones(const ItemView* view) const;
  // Every part is completed (an empty picture counts as won).
  bool IsVictory() const;
  // Replace, then enable, then the stages, after every completion.
  void CheckConditions();
  // The current stage's mask, if it has one, becomes the picture's mask.
  void SetMaskFromSequence();
  // Free placement: the part's local z becomes minus its sorting order.
  void SetZPosition(ItemView& view);
  // The handler of every part's completion: conditions, stages, mask, and the victory road when the
  // last part is placed (once per picture).
  void OnCompleteSlicedPart(bool isCompleted);
  engine::Task<void> CompleteSlicedPart();
  // The victory road has begun.
  bool IsWon() const { return _won; }

  void VisitFields(engine::FieldVisitor& v) override;

  // ---- design fields (the level's data) ----
  std::vector<std::shared_ptr<SlicedPartData>> _parts;
  std::vector<std::shared_ptr<SlicedReplaceConditions>> _replaceConditions;
  std::vector<std::shared_ptr<SlicedEnableConditions>> _enableConditions;
  std::vector<std::shared_ptr<SlicedSequenceConditions>> _sequence;
  Groups _slicedCommonSequences;
  std::vector<std::shared_ptr<VersionedSlicedCommonSequence>> _commonItemsVersioned;
  Groups _unlimitedCommonItems;
  std::vector<std::shared_ptr<AdditionalPointsZoneGroups>> _additionalPointZones;
  std::vector<std::shared_ptr<AdditionalPointsSequence>> _additionalPointsOrderGroups;
  std::vector<std::shared_ptr<PartedSlicedEffectConditions>> _localEffectsConditions;
  MaskCollection _maskCollection;
  engine::Handle<SlicedObjectPositions> _slicedObjectPositions;
  bool _disableLocalEffects = false;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<Core::SequenceSystem> _sequenceSystem;
  std::shared_ptr<Core::CommonItemsSystem> _commonItemsSystem;
  std::shared_ptr<Core::AvailablePositionsSystem> _availablePositionsSystem;
  SharedItemControllers _itemControllers;
  std::shared_ptr<SlicedModeData> _slicedMode;
  std::shared_ptr<SlicedObjectEffects> _slicedObjectEffects;
  std::shared_ptr<EnableConditionsSystem> _enableConditionsSystem;
  std::shared_ptr<ReplaceConditionSystem> _replaceConditionSystem;
  std::shared_ptr<Core::SortingLayerSystem> _sortingLayerSystem;
  std::shared_ptr<UnlimitedCommonItemsSystem> _unlimitedCommonItemsSystem;
  std::shared_ptr<SlicedObjectLocalEffects> _localEffects;
  std::shared_ptr<RootCheckerSystem> _rootCheckerSystem;
  engine::Handle<Game::Animation::LevelAnimator> _levelAnimator;
  std::shared_ptr<Core::AvailablePositionsSystem> _unlimitedAvailablePositionsSystem;
  std::shared_ptr<Core::AdditionalPointsSortingOrderSystem> _additionalPointsSortingOrderSystem;
  engine::Handle<SlicedObjectRoot> _slicedObjectRoot;
  bool _won = false;
};

}  // namespace GameModes::Sliced::Core
