/*
 * Builds a playable picture from its serialised parts and carries it to victory. Init makes the
 * shared systems, CreateModels turns each usable part into a model, a view handle and a controller
 * in one shared list, and the systems made afterwards work on that list. From then on the parts'
 * IsCompleted values drive the flow: a change to true re-evaluates the conditions and the mask
 * and, once the whole list is complete, plays the end sequence and announces the result. The order
 * inside Init matters, because later steps use the roots, the list and the mask that earlier steps
 * prepared.
 */
#include "puzzle/picture/sliced_object.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "kit/yorvo_kit.hpp"
#include "puzzle/util/transform_extensions.hpp"
#include "puzzle/part/base_mode_item_controller.hpp"
#include "puzzle/part/base_mode_with_change_replace_position_item_controller.hpp"
#include "puzzle/picture/root_checker_system.hpp"
#include "puzzle/effects/sliced_object_effects.hpp"
#include "puzzle/effects/sliced_object_local_effects.hpp"
#include "puzzle/placement/common_items_system.hpp"
#include "puzzle/placement/unlimited_common_items_system.hpp"
#include "puzzle/sorting/additional_points_sorting_order_system.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/placement/check_distance_system.hpp"
#include "puzzle/placement/movement_system.hpp"
#include "puzzle/part/object_scale_system.hpp"
#include "puzzle/sorting/sorting_layer_system.hpp"
#include "puzzle/part/start_scale_system.hpp"
#include "puzzle/part/item_controller.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/touch/input_mouse_on_collider_system.hpp"
#include "framework/call_event/call_event.hpp"
#include "puzzle/animation/level_animator.hpp"
#include "puzzle/animation/sliced_object_animations.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/compare_animation_and_game_root_command.hpp"
#include "puzzle/conditions/enable_conditions_system.hpp"
#include "puzzle/conditions/replace_condition_system.hpp"
#include "puzzle/part/without_magnet_mode_item_controller.hpp"
#include "puzzle/stages/sequence_system.hpp"
#include "shell/type_call_event_commands.hpp"

namespace GameModes::Sliced::Core {

// The list object exists from construction on and is only cleared and refilled in this code.
// Systems that hold the pointer therefore keep seeing the current parts, and OnDestroy can walk it
// even when Init never ran.
SlicedObject::SlicedObject() : _itemControllers(std::make_shared<ItemControllersList>()) {}
SlicedObject::~SlicedObject() = default;

// The quoted names are the keys of the serialised fields, so renaming one cuts it off from content
// stored under the old name. The systems are not listed, because Init builds them at run time.
void SlicedObject::VisitFields(engine::FieldVisitor& v) {
  v.Field("_parts", _parts);
  v.Field("_replaceConditions", _replaceConditions);
  v.Field("_enableConditions", _enableConditions);
  v.Field("_sequence", _sequence);
  v.Field("_slicedCommonSequences", _slicedCommonSequences);
  v.Field("_commonItemsVersioned", _commonItemsVersioned);
  v.Field("_unlimitedCommonItems", _unlimitedCommonItems);
  v.Field("_additionalPointZones", _additionalPointZones);
  v.Field("_additionalPointsOrderGroups", _additionalPointsOrderGroups);
  v.Field("_localEffectsConditions", _localEffectsConditions);
  v.Field("_maskCollection", _maskCollection);
  v.Field("_slicedObjectPositions", _slicedObjectPositions);
  v.Field("_disableLocalEffects", _disableLocalEffects);
}

// Gives the renderer named by the mask's ItemView, not the mask entry's own renderer, so a mask
// without a view yields nullptr.
engine::SpriteRenderer* SlicedObject::Mask() {
  ItemView* view = _maskCollection.GetMaskItemView();
  return view ? view->SpriteRenderer() : nullptr;
}

// Takes the first variant with the configured index, else the first with index 0, else no groups
// at all. With 2 configured and variants 0 and 1 present, variant 0 is used.
SlicedObject::Groups SlicedObject::GetVersionedCommonItems() const {
  for (const auto& variant : _commonItemsVersioned) {
    // Read anew for every variant tested, as the remote record may change at any time.
    if (variant && variant->Index == YorvoKit::gameConfig().CommonItemsCollectionIndex) return variant->SlicedCommonSequences;
  }
  for (const auto& variant : _commonItemsVersioned) {
    if (variant && variant->Index == 0) return variant->SlicedCommonSequences;
  }
  return {};
}

// The first group that lists the view decides, even if a later one lists it too; nullptr means
// that no group does. Handles are compared by raw pointer, since only identity matters here.
std::shared_ptr<const CheckInsideBoundsSystem::ZoneList> SlicedObject::GetAdditionalItemZones(const ItemView* view) const {
  for (const auto& group : _additionalPointZones) {
    if (!group) continue;
    bool listed = std::any_of(group->CommonItems.begin(), group->CommonItems.end(),
                              [view](const engine::Handle<ItemView>& h) { return h.Raw() == view; });
    // The zone list of the group itself, kept alive with the group.
    if (listed) return std::shared_ptr<const CheckInsideBoundsSystem::ZoneList>(group, &group->ColliderZones);
  }
  return nullptr;
}

// A triple without a model counts as not completed and so blocks the victory. For an empty list
// the result is true, as all_of holds on an empty range.
bool SlicedObject::IsVictory() const {
  return std::all_of(_itemControllers->begin(), _itemControllers->end(),
                     [](const ItemTriple& t) { return t.Model && t.Model->IsCompleted.Value(); });
}

// Prepares the picture from scratch: controllers of an earlier run are disposed of before the list
// is emptied, and missing mode data is replaced by a default SlicedModeData, so the code below can
// use _slicedMode unchecked.
engine::Task<void> SlicedObject::Init(::SlicedGameMode::Effects::EffectManager* effectManager,
                                      std::shared_ptr<SlicedModeData> slicedModeData) {
  _slicedMode = slicedModeData ? std::move(slicedModeData) : std::make_shared<SlicedModeData>();
  _won = false;
  _slicedObjectEffects =
      std::make_shared<SlicedObjectEffects>(engine::Handle<::SlicedGameMode::Effects::EffectManager>(effectManager));
  for (ItemTriple& triple : *_itemControllers) {
    if (triple.Controller) triple.Controller->Dispose();
  }
  _itemControllers->clear();
  // The roots are checked first, so every system below gets the root that was found or made.
  _rootCheckerSystem = std::make_shared<RootCheckerSystem>(GetTransform(), engine::Handle<SlicedObjectRoot>(GetComponent<SlicedObjectRoot>()));
  _rootCheckerSystem->Init();
  _slicedObjectRoot = engine::Handle<SlicedObjectRoot>(_rootCheckerSystem->Root());

  // The systems get the (still empty) triple list object and see it filled by CreateModels.
  _availablePositionsSystem = std::make_shared<Core::AvailablePositionsSystem>(_itemControllers, GetVersionedCommonItems());
  // Takes the positions system built just above, which therefore has to come first. The unlimited
  // pair below follows the same order with its own groups.
  _commonItemsSystem = std::make_shared<Core::CommonItemsSystem>(GetVersionedCommonItems(), _slicedObjectPositions,
                                                                 _slicedMode->DistanceToPlaceCell(), _slicedObjectRoot,
                                                                 _availablePositionsSystem);
  _unlimitedAvailablePositionsSystem = std::make_shared<Core::AvailablePositionsSystem>(_itemControllers, _unlimitedCommonItems);
  _unlimitedCommonItemsSystem = std::make_shared<UnlimitedCommonItemsSystem>(
      _unlimitedCommonItems, _slicedObjectPositions, _slicedMode->DistanceToPlaceCell(), _slicedObjectRoot,
      _unlimitedAvailablePositionsSystem);
  _additionalPointsSortingOrderSystem =
      std::make_shared<Core::AdditionalPointsSortingOrderSystem>(_additionalPointsOrderGroups, _itemControllers);
  // Every local effect object is hidden before the parts exist.
  _localEffects = std::make_shared<SlicedObjectLocalEffects>(_localEffectsConditions, _slicedObjectRoot);
  _localEffects->Init();

  // The systems made above are passed to the controllers as they are at this moment, so one
  // created after this call would reach the parts as a null pointer. The same goes for the two
  // effect systems, whose subscriptions would be skipped.
  CreateModels();

  _sequenceSystem = std::make_shared<Core::SequenceSystem>(_sequence, _itemControllers, _slicedMode->UpScaleTime(),
                                                           _slicedMode->DownScaleTime());
  _sequenceSystem->Init(_slicedMode->MaskColor());
  // The active stage's mask has to be in place before Mask() is read for the animations and before
  // the mask is coloured further down.
  SetMaskFromSequence();

  _levelAnimator = engine::Handle<Game::Animation::LevelAnimator>(GetComponent<Game::Animation::LevelAnimator>());
  if (auto* animator = _levelAnimator.Get()) {
    // A root the checker had to make came after the animator woke: it gets that one too.
    if (!animator->_slicedObjectRoot) animator->_slicedObjectRoot = _slicedObjectRoot;
    std::vector<engine::Handle<ItemView>> views;
    // A null part contributes an empty handle, so the views keep the same indices as _parts.
    for (const auto& part : _parts) views.push_back(part ? part->View : engine::Handle<ItemView>());
    SlicedObjectRoot* root = _slicedObjectRoot.Get();
    engine::SpriteRenderer* mask = Mask();
    animator->InitDefaultAnimation(std::make_shared<SlicedObjectAnimations>(
        root ? root->AnimationRoot() : nullptr, mask ? &mask->GetTransform() : nullptr, std::move(views)));
  } else {
    engine::Log::Error("No exist LevelAnimator on " + Name() + ": the picture opens and ends without its animations");
  }

  _enableConditionsSystem = std::make_shared<EnableConditionsSystem>(_enableConditions, _itemControllers, _slicedObjectRoot);
  _enableConditionsSystem->InitEnableConditions();
  _replaceConditionSystem = std::make_shared<ReplaceConditionSystem>(_replaceConditions, _itemControllers);
  _replaceConditionSystem->InitReplaceConditions();

  InitSortingSystemForViewsFromEnableConditions();
  // These systems were constructed before the parts existed. Their Init calls wait until the list
  // is filled and the stage, enable and replace systems have been initialised.
  _additionalPointsSortingOrderSystem->Init();
  _availablePositionsSystem->Init();
  _unlimitedAvailablePositionsSystem->Init();
  _commonItemsSystem->Init();
  _unlimitedCommonItemsSystem->Init();
  // A mask without an ItemView is no mask: it is neither coloured nor faded in.
  if (_maskCollection.GetMaskItemView()) _maskCollection.SetColor(_slicedMode->MaskColor());
  // Comes after the colouring, so the show animation starts with a mask that already has its
  // configured colour.
  if (auto* animator = _levelAnimator.Get()) animator->PlayShowLevel(_slicedMode->TimeToShowMask());

  // The object is switched on one frame after the set-up; the token ties this wait to the life of
  // the picture.
  co_await engine::Tasks::NextFrame(DestroyCancellationToken());
  GetGameObject().SetActive(true);
}

// The models are shared and can outlive the picture, while their event refers to this object.
// Without the removal, a later change of IsCompleted would call into a destroyed picture.
void SlicedObject::OnDestroy() {
  for (const ItemTriple& t : *_itemControllers) {
    if (t.Model) t.Model->IsCompleted.OnValueChanged.Remove(this, &SlicedObject::OnCompleteSlicedPart);
  }
  if (_sequenceSystem) _sequenceSystem->Dispose();
}

// The null checks matter because CreateModels subscribes the parts before Init has built these
// three systems; a completion in between finds some of them missing.
void SlicedObject::CheckConditions() {
  if (_replaceConditionSystem) _replaceConditionSystem->CheckReplaceSpriteConditions();
  if (_enableConditionsSystem) _enableConditionsSystem->CheckEnableConditions();
  if (_sequenceSystem) _sequenceSystem->CheckSequenceConditions();
}

// When the active stage has no mask, the one used so far stays, rather than being replaced by an
// empty handle.
void SlicedObject::SetMaskFromSequence() {
  if (!_sequenceSystem) return;
  if (engine::SpriteRenderer* mask = _sequenceSystem->GetActiveMask()) _maskCollection.SetMask(mask);
}

// Turns the sorting order into depth: order 5 gives local z -5, while x and y stay as they are. It
// moves the renderer's transform, which need not be the view's own.
void SlicedObject::SetZPosition(ItemView& view) {
  engine::SpriteRenderer* renderer = view.SpriteRenderer();
  if (!renderer) return;
  engine::Transform& t = renderer->GetTransform();
  engine::Vector3 local = t.LocalPosition();
  local.z = -static_cast<float>(renderer->SortingOrder());
  t.SetLocalPosition(local);
}

// A change back to false is ignored. The coroutine is started without being awaited, so the code
// that set the value does not wait for the end sequence.
void SlicedObject::OnCompleteSlicedPart(bool isCompleted) {
  if (!isCompleted) return;
  CompleteSlicedPart().Forget();
}

engine::Task<void> SlicedObject::CompleteSlicedPart() {
  CheckConditions();
  // The condition check above can change the active stage, so the mask is fetched again before
  // anything else uses it.
  SetMaskFromSequence();
  // The road runs once: a part placed again (free mode) or arriving late finds it under way.
  if (_won || !IsVictory()) co_return;
  // Set before the first co_await: another completion arriving while the end animation plays would
  // otherwise pass the test above and start a second ending.
  _won = true;
  ::Core::CommandPattern::CommandManager::Run(std::make_shared<Commands::CompareAnimationAndGameRootCommand>(_slicedObjectRoot));
  Quelvar::Core::CallEvent::CallEvent::Execute(TypeCallEventCommands::PreCompleteLevel, "");
  // The token and the handle below are local copies taken while the picture is alive. After the
  // await the picture may be gone, so the check must not read its members.
  engine::CancellationToken destroyed = DestroyCancellationToken();
  if (auto* animator = _levelAnimator.Get()) {
    engine::Handle<Game::Animation::LevelAnimator> keep = _levelAnimator;
    co_await animator->PlayEndLevel();
    // Destroyed during the end sequence: nothing of this picture is announced.
    if (destroyed.IsCancellationRequested() || !keep) co_return;
  }
  // Reached only after the end animation, or straight away when the picture has no animator; the
  // pre-complete event has gone out before it in both cases.
  OnComplete();
  // Seconds become whole milliseconds: the default of 0.6 gives 600.
  const int waitMs = static_cast<int>(_slicedMode->TimeAfterVictoryToHideItem() * 1000.0f);
  co_await engine::Tasks::Delay(waitMs, false, destroyed);
}

// Gives each part its own movement, distance, input, scale, layer and bounds systems and bundles
// them in an ItemModel; the controller works with that model and the picture-wide systems. A part
// that is left out adds no triple, so indices in _itemControllers can differ from those in _parts.
void SlicedObject::CreateModels() {
  SlicedObjectPositions* positions = _slicedObjectPositions.Get();
  engine::Camera* camera = engine::Camera::Main();
  for (const auto& part : _parts) {
    ItemView* v = part ? part->View.Get() : nullptr;
    // Without a positions component the lookup is skipped and every part ends in the error branch
    // below.
    const PartsPositionData* d = positions && v ? positions->GetPositionData(v) : nullptr;
    if (!d) {
      // The level loader refuses such a picture; one built in code loses only this part.
      engine::Log::Error("The picture " + Name() + " has a part without a view or a positions entry; it is left out");
      continue;
    }
    engine::Transform& t = v->GetTransform();
    auto movement = std::make_shared<MovementSystem>(t, camera, _slicedMode->DistanceOffset(), _slicedMode->SpeedOffset());
    // The two places are in different spaces: ZonePosition is in world space and goes to the
    // movement, CompletePosition is local to the part's parent and goes to the distance check.
    // They cannot be interchanged.
    movement->SetPosition(d->ZonePosition);
    auto distance = std::make_shared<CheckDistanceSystem>(t, d->CompletePosition, _slicedMode->DistanceToPlaceCell());
    auto* input = v->GetGameObject().AddComponent<Touch::InputMouseOnColliderSystem>();
    auto scale = std::make_shared<ObjectScaleSystem>(t);
    auto layer = std::make_shared<Core::SortingLayerSystem>(v->_spriteRenderer, v->AdditionalRenderers());
    layer->SetZoneOrder();
    auto bounds = std::make_shared<CheckInsideBoundsSystem>(engine::Handle<ItemView>(v), GetAdditionalItemZones(v),
                                                            _slicedMode->WorldDistanceToPlaceCell());
    auto model = std::make_shared<ItemModel>(d->ZonePosition, d->CompletePosition, movement, distance,
                                             engine::Handle<Touch::InputMouseOnColliderSystem>(input), d->MovingScale,
                                             d->ZoneScale, d->CompleteScale, scale, layer, bounds);

    std::shared_ptr<ItemController> controller;
    if (!YorvoKit::gameConfig().IsMagnetPuzzleElement()) {
      // The layer switches of a free part act on the part's own layer system, as in magnet mode.
      controller = std::make_shared<WithoutMagnet::WithoutMagnetModeItemController>(
          engine::Handle<ItemView>(v), model, _commonItemsSystem, _unlimitedCommonItemsSystem, _availablePositionsSystem,
          _unlimitedAvailablePositionsSystem, _additionalPointsSortingOrderSystem, layer);
      // Done only in free placement, and after SetZoneOrder, so the depth follows the sorting
      // order the renderer has at that point.
      SetZPosition(*v);
    } else {
      // Being listed in one order group is enough, and null groups are passed over. The free
      // placement branch makes no such distinction.
      bool additional = std::any_of(_additionalPointsOrderGroups.begin(), _additionalPointsOrderGroups.end(),
                                    [v](const std::shared_ptr<AdditionalPointsSequence>& g) { return g && g->Contains(v); });
      if (additional) {
        controller = std::make_shared<BaseMode::BaseModeWithChangeReplacePositionItemController>(
            engine::Handle<ItemView>(v), model, _commonItemsSystem, _unlimitedCommonItemsSystem, _availablePositionsSystem,
            _unlimitedAvailablePositionsSystem, _additionalPointsSortingOrderSystem);
      } else {
        controller = std::make_shared<BaseMode::BaseModeItemController>(
            engine::Handle<ItemView>(v), model, _commonItemsSystem, _unlimitedCommonItemsSystem, _availablePositionsSystem,
            _unlimitedAvailablePositionsSystem, _additionalPointsSortingOrderSystem);
      }
    }
    // The triple goes into the list before the completion handler is subscribed, because both
    // IsVictory and OnDestroy find the models through this list.
    _itemControllers->push_back(ItemTriple{model, engine::Handle<ItemView>(v), controller});

    auto* bounce = v->GetGameObject().AddComponent<StartScaleSystem>();
    // The bounce component and the model share one ObjectScaleSystem, so both act on the same
    // scale. The part itself starts at scale zero.
    bounce->Construct(scale, model->ZoneScale, _slicedMode->UpScaleTime(), _slicedMode->DownScaleTime());
    scale->SetScale(0.0f, 0.0f);
    model->IsCompleted.OnValueChanged.Add(this, &SlicedObject::OnCompleteSlicedPart);

    // The part's effects subscribe last: the picture's own completion handler belongs before them, so
    // that on the last placement the victory has begun before the part's effect is spawned.
    if (_slicedObjectEffects) _slicedObjectEffects->SubscribeEffect(model, part->VFXName, engine::Handle<ItemView>(v));
    if (_localEffects && !_disableLocalEffects) _localEffects->SubscribeEffect(model, engine::Handle<ItemView>(v));
  }
}

// Gathers the renderers of all views that conditions will enable, together with the renderers
// among their children, under one layer system in game order. That system has no main renderer of
// its own; everything is in its list, and a view listed by two conditions appears there twice.
void SlicedObject::InitSortingSystemForViewsFromEnableConditions() {
  auto renderers = std::make_shared<Core::SortingLayerSystem::RendererList>();
  for (const auto& condition : _enableConditions) {
    if (!condition) continue;
    for (const auto& view : condition->ViewsToEnable) {
      ItemView* v = view.Get();
      renderers->push_back(v ? v->_spriteRenderer : engine::Handle<engine::SpriteRenderer>());
    }
  }
  // The count is fixed before children are appended, or the loop would treat them as mains and add
  // their own children again. Two mains with three child renderers each give two passes and eight
  // entries. Access is by index because appending can move the vector's storage.
  const std::size_t mains = renderers->size();
  for (std::size_t i = 0; i < mains; ++i) {
    engine::SpriteRenderer* main = (*renderers)[i].Get();
    if (!main) continue;
    for (engine::Transform* child : Tools::TransformExtensions::GetAllChildren(main->GetTransform())) {
      if (auto* r = child->GetComponent<engine::SpriteRenderer>()) renderers->emplace_back(r);
    }
  }
  _sortingLayerSystem = std::make_shared<Core::SortingLayerSystem>(engine::Handle<engine::SpriteRenderer>(), renderers);
  _sortingLayerSystem->SetGameOrder();
}

}  // namespace GameModes::Sliced::Core
