#pragma once
// Loads the pictures that the customization document names: web addresses ("http:" or "https:",
// as written) through the engine's texture download, run as a frame-stepped routine of a runner
// component; "res:" paths and plain paths from the resource store at once. Nothing is cached: each
// call loads anew. A download is bounded (10 s, 2 MB, 2048 x 2048 texels, 3 redirects); a failure
// is one kit error line and no sprite. A download whose runner stops is aborted and reports nothing.
// Caches nothing; its one setting is the time-out (tests lower it). Main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.hpp"

namespace engine {
class Component;
class Sprite;
class World;
}  // namespace engine

class RIIPopupUtils {
 public:
  using SpriteHandler = std::function<void(std::shared_ptr<engine::Sprite>)>;

  static constexpr double kTimeoutSeconds = 10.0;
  // The time-out of each download started from here on, the whole transfer included. A field so
  // that a test can see a stalled server fail a download without waiting ten seconds; ResetForTests
  // puts the default back.
  static inline double timeoutSeconds = kTimeoutSeconds;
  static constexpr long long kMaxBytes = 2 * 1024 * 1024;
  static constexpr int kMaxSide = 2048;
  static constexpr int kMaxRedirects = 3;

  // Resolves `url` and reports the sprite, or nullptr, to `onLoaded` (which may be empty): at once
  // for an empty path and for resource paths; later, from `runner`'s routine, for web addresses
  // (nothing at all when there is no runner able to run one).
  static void LoadSprite(engine::Component* runner, const std::string& url, SpriteHandler onLoaded);
  // The component that runs a download for `runner`: the runner while it is active and enabled, else
  // the nearest active one on its object or above it. Views are restyled while hidden (the icon view
  // behind the full one), and their pictures must still arrive; nullptr when nothing above is active.
  static engine::Component* ActiveRunner(engine::Component* runner);
  static void ResetForTests() { timeoutSeconds = kTimeoutSeconds; }
  // The download routine itself.
  static engine::Routine LoadSpriteFromUrl(engine::World& world, std::string url, SpriteHandler onLoaded);
};
