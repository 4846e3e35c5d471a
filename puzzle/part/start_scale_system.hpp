#pragma once
// The one-time bounce-in of a part: added to the part's object when the picture is built, it runs the
// bounce command on the first frame its object is active and then removes itself. Parts of a later
// stage, inactive until their stage opens, therefore bounce in when they appear.

#include <memory>

#include "engine/core/component.hpp"

namespace GameModes::Sliced::Core {

class ObjectScaleSystem;

class StartScaleSystem : public engine::Component {
 public:
  void Construct(std::shared_ptr<ObjectScaleSystem> scaleSystem, float endScale, float upScaleTime, float downScaleTime);

 protected:
  void Start() override;

 private:
  std::shared_ptr<ObjectScaleSystem> _scaleSystem;
  float _endScale = 0.0f;
  float _upScaleTime = 0.0f;
  float _downScaleTime = 0.0f;
};

}  // namespace GameModes::Sliced::Core
