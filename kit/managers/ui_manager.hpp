#pragma once
// The kit's host objects: the object "[YorvoKit]" with the host component, made once and kept
// across scenes, and the kit's own views (the kit UI object and the countdown popup), which are made
// whenever a scene is loaded. Main thread only.

namespace engine {
class GameObject;
}

namespace YorvoKitInternal {

class YorvoKitHost;

class UIManager {
 public:
  // Makes the host once; when a scene is already loaded it also makes the kit's views for it.
  static void Init();
  static constexpr const char* kKitUiObjectName = "[YorvoKitUI]";

  // The kit's views for a loaded scene: the kit UI object (portrait or landscape, by the screen) and
  // the countdown popup, each made once and kept across scenes.
  static void CreateSceneViews();
  static engine::GameObject* KitUi();
  static void Reset();
};

}  // namespace YorvoKitInternal
