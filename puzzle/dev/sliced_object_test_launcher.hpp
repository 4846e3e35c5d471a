#pragma once
// A test helper for scenes without the level cycle: when it starts it loads a picture by resource path
// (checked by the level loader), puts a copy under its own object and builds it with the given mode
// tuning, as a level start would. Used to play a fixture in the window and by tests.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/picture/sliced_mode_data.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/effects/effect_manager.hpp"

namespace GameModes::Test {

class SlicedObjectTestLauncher : public engine::Component {
 public:
  // The built picture, once started; nullptr when the level was refused.
  Sliced::Core::SlicedObject* Picture() const { return _picture.Get(); }
  // Loads, copies and builds now (Start does it when it has not been done).
  Sliced::Core::SlicedObject* Launch();

  // Serialised: "_levelPath" (a resource path, "Levels/Fixtures/ThreeParts"), "_slicedMode",
  // "_effectManager" (the scene's effect spawner; may be left out, and the parts' effects then fail
  // with a logged error).
  void VisitFields(engine::FieldVisitor& v) override;

  std::string _levelPath;
  std::shared_ptr<Sliced::Core::SlicedModeData> _slicedMode;
  engine::Handle<::SlicedGameMode::Effects::EffectManager> _effectManager;

 protected:
  void Start() override;

 private:
  engine::Handle<Sliced::Core::SlicedObject> _picture;
  bool _launched = false;
};

}  // namespace GameModes::Test
