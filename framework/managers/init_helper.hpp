#pragma once
// The framework's start-up hook: after the first scene has loaded it starts a run-time copy of the
// "AppManager" resource. Static.

namespace engine {
class StartupHooks;
}

namespace Quelvar::Core {

class InitHelper {
 public:
  // Loads "AppManager" as an AppManager and runs Init on a copy; nothing when there is none.
  static void Init();
  // Hangs Init on the moment after the first scene has loaded.
  static void Register(engine::StartupHooks& hooks);
};

}  // namespace Quelvar::Core
