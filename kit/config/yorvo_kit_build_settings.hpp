#pragma once
// Settings the build gives the kit, kept out of the sources. The application key identifies the game
// to the publisher: the game puts it into the start-up configuration, and nothing writes it to a log.

#include <string_view>

namespace YorvoKitInternal {

class YorvoKitBuildSettings {
 public:
  // The key given to the build (PUZZLE_APP_KEY); empty when none was given.
  static std::string_view AppKey();
};

}  // namespace YorvoKitInternal
