#pragma once
// The list of manager assets that the app manager starts, in the order set in the editor.

#include <memory>
#include <vector>

#include "framework/managers/base_manager.hpp"

namespace Quelvar::Core {

class ManagersConfig : public engine::DataAsset {
 public:
  // Init of each manager in list order; an empty entry is skipped with a warning.
  void Init();

  void VisitFields(engine::FieldVisitor& v) override { v.Field("managers", managers); }

  std::vector<std::shared_ptr<BaseManager>> managers;
};

}  // namespace Quelvar::Core
