/*
 * Ties the type names written in level, scene and data files to C++ types through static calls on
 * the type registry. The function keeps no state: it lets the framework register its types first,
 * then adds the puzzle's own components and data assets. The strings act as a file format, so a
 * renamed C++ class must keep its old string, or files that use that name no longer match.
 */
#include "puzzle/puzzle_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "puzzle/animation/level_animator.hpp"
#include "puzzle/animation/vibration_animator.hpp"
#include "framework/framework_types.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/picture/sliced_mode_data.hpp"
#include "puzzle/picture/object_positions.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/picture/sliced_object_positions.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "puzzle/part/start_scale_system.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/effects/effect_manager.hpp"
#include "puzzle/placement/placeable_zone.hpp"
#include "puzzle/dev/sliced_object_test_launcher.hpp"
#include "puzzle/dev/sliced_mode_test_launcher.hpp"
#include "puzzle/touch/input_mouse_on_collider_system.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/mode/sliced_mode_bootstrap.hpp"
#include "puzzle/tutorial/hint_manager.hpp"
#include "puzzle/tutorial/hint_stage.hpp"
#include "puzzle/tutorial/tutorial_manager.hpp"
#include "shell/data/sliced_level.hpp"

void RegisterPuzzleTypes() {
  // The puzzle's scenes and templates name framework components too (the effect players).
  Quelvar::Core::RegisterFrameworkTypes();
  using engine::TypeRegistry;
  using namespace GameModes::Sliced::Core;
  // Each string is the bare class name without its namespaces, so a new type needs a bare name
  // that no other registration uses, even when its namespace differs.
  TypeRegistry::RegisterComponent<ItemView>("ItemView");
  TypeRegistry::RegisterComponent<Game::Animation::LevelAnimator>("LevelAnimator");
  TypeRegistry::RegisterComponent<Game::Animation::VibrationAnimator>("VibrationAnimator");
  // This animator has animation events to register besides its type name; the call is static, so
  // it needs no instance and can sit beside the type's registration.
  Game::Animation::VibrationAnimator::RegisterAnimationEvents();
  TypeRegistry::RegisterComponent<SlicedObject>("SlicedObject");
  TypeRegistry::RegisterComponent<SlicedObjectRoot>("SlicedObjectRoot");
  TypeRegistry::RegisterComponent<SlicedObjectPositions>("SlicedObjectPositions");
  TypeRegistry::RegisterComponent<ObjectPositions>("ObjectPositions");
  TypeRegistry::RegisterComponent<StartScaleSystem>("StartScaleSystem");
  TypeRegistry::RegisterComponent<GameModes::Touch::InputMouseOnColliderSystem>("InputMouseOnColliderSystem");
  TypeRegistry::RegisterComponent<GameModes::Touch::TouchController>("TouchController");
  TypeRegistry::RegisterComponent<GameModes::Test::PlaceableZone>("PlaceableZone");
  TypeRegistry::RegisterComponent<GameModes::Test::SlicedObjectTestLauncher>("SlicedObjectTestLauncher");
  TypeRegistry::RegisterComponent<GameModes::Test::SlicedModeTestLauncher>("SlicedModeTestLauncher");
  // Core is the global namespace here: the using directive above brings in the members of
  // GameModes::Sliced::Core, not the name Core itself. Inside GameModes::Sliced the same type has
  // to be written ::Core::CommandPattern::CommandManager.
  TypeRegistry::RegisterComponent<Core::CommandPattern::CommandManager>("CommandManager");
  TypeRegistry::RegisterComponent<SlicedGameMode::Effects::EffectManager>("EffectManager");
  TypeRegistry::RegisterDataAsset<SlicedModeData>("SlicedModeData");
  TypeRegistry::RegisterComponent<SlicedModeBootstrap>("SlicedModeBootstrap");
  TypeRegistry::RegisterComponent<SlicedLevelInitialize>("SlicedLevelInitialize");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Tutorial::TutorialStage>("TutorialStage");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Tutorial::HintStage>("HintStage");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Tutorial::TutorialManager>("TutorialManager");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Tutorial::HintManager>("HintManager");
  TypeRegistry::RegisterDataAsset<Data::Level::SlicedLevel>("SlicedLevel");
}
