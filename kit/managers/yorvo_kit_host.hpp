#pragma once
// The kit's persistent host component on the object "[YorvoKit]", kept across scene changes: the
// kit's routines run on it, and it hands each loaded scene to the kit's UI. Made once by
// UIManager::Init; its static Instance is main thread only.

#include "engine/core/component.hpp"
#include "engine/core/scene_manager.hpp"

namespace YorvoKitInternal {

class YorvoKitHost final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "[YorvoKit]";

  // The live host, or nullptr.
  static YorvoKitHost* Instance();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
};

}  // namespace YorvoKitInternal
