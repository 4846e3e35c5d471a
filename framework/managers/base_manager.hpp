#pragma once
// Base of the framework's manager assets, started once by the app manager's list.

#include "engine/assets/data_asset.hpp"

namespace Quelvar::Core {

class BaseManager : public engine::DataAsset {
 public:
  // Starts the manager; called once at start-up, in the order of the managers' list.
  virtual void Init() = 0;
};

}  // namespace Quelvar::Core
