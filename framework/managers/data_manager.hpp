#pragma once
// A manager asset of the framework's start-up list; a hook with nothing to do in this game.

#include "framework/managers/base_manager.hpp"

namespace Quelvar::Core {

class DataManager : public BaseManager {
 public:
  void Init() override {}
};

}  // namespace Quelvar::Core
