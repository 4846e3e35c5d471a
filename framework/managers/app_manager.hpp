#pragma once
// The framework's application manager asset: sets the 60 fps target, answers the platform's
// low-memory signal by releasing the assets nothing uses and trimming the heap, and starts the
// managers of its list. Start-up runs it on a run-time copy of the "AppManager" resource.

#include <memory>

#include "framework/managers/base_manager.hpp"
#include "framework/managers/managers_config.hpp"

namespace Quelvar::Core {

class AppManager : public BaseManager {
 public:
  static constexpr int Target_Fps = 60;

  void Init() override;

  void VisitFields(engine::FieldVisitor& v) override { v.Field("managersConfig", managersConfig); }

  std::shared_ptr<ManagersConfig> managersConfig;

  // The low-memory answer. It needs nothing of the asset, so it outlives the copy that subscribed it
  // (the subscription ends with the world).
  static void OnLowMemory();
};

}  // namespace Quelvar::Core
