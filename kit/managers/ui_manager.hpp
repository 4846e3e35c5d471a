#pragma once
// The kit's host objects: the object "[YorvoKit]" with the host component, made once and kept
// across scenes, and the kit's own views (the kit UI object and the countdown popup), which are made
// whenever a scene is loaded. Main thread only.

namespace YorvoKitInternal {

class YorvoKitHost;

class UIManager {
 public:
  // Makes the host once; when a scene is already loaded it also makes the kit's views for it.
  static void Init();
  // The kit's views for a loaded scene. They come with the kit's popups; until then nothing is made.
  static void CreateSceneViews();
};

}  // namespace YorvoKitInternal
