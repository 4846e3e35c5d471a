#pragma once
// The publisher's native in-play ad as the promotion slot sees it: whether one is configured and
// loaded, showing it over the slot's box (the native side draws it there, in points), hiding it. One
// instance for the process (static Instance); main thread only.

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace YorvoKitInternal {

class InPlayService {
 public:
  static InPlayService& Instance();

  // An in-play unit is configured (ads_settings.inplay_id not empty).
  bool IsInPlay() const;
  // Configured, and the native side has one loaded.
  bool IsAvailable() const;
  // Both run the showing over the box; true when the native side shows it. The image and canvas are
  // not used.
  bool TryShow(engine::RectTransform* box, engine::Image* image, engine::Canvas* canvas);
  bool Show(engine::RectTransform* box, engine::Image* image, engine::Canvas* canvas);
  void Hide(engine::RectTransform* box);

  // Half-way values go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the native side expects.
  static int RoundHalfToEven(float value);

 private:
  InPlayService() = default;
  bool ShowOnBox(engine::RectTransform* box);
};

}  // namespace YorvoKitInternal
