/*
 * Gives the panel scene names as constants, and together as one array.
 */
#pragma once
// The names of the game's panel scenes.

#include <array>
#include <string_view>

class GameScenes {
 public:
  static constexpr const char* Support = "Support";
  static constexpr const char* MenuSliced = "MenuSliced";
  static constexpr const char* RateUs = "RateUs";
  static constexpr const char* LoadingScreen = "LoadingScreen";
  // A new scene name must be added here too, with the size raised from 4.
  static constexpr std::array<std::string_view, 4> cachedSceneNames{Support, MenuSliced, RateUs, LoadingScreen};
};
