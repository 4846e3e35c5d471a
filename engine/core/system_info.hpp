#pragma once
// Facts about the machine, for analytics and diagnostics; injectable.

#include <string>

#include "engine/core/field_visitor.hpp"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, Editor };

// The platforms by name in data files ("Android", "IPhonePlayer", ...).
template <>
struct EnumTraits<RuntimePlatform> {
  static EnumNames Names() {
    return {{0, "LinuxPlayer"}, {1, "Android"}, {2, "IPhonePlayer"}, {3, "WindowsPlayer"}, {4, "OSXPlayer"}, {5, "Editor"}};
  }
};

struct SystemInfoState {
  std::string operatingSystem = "Linux";
  int systemMemorySizeMb = 4096;
  std::string engineVersion = "1.0.0";
  std::string deviceModel = "Desktop";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
};

class SystemInfo {
 public:
  static const std::string& OperatingSystem();
  static int SystemMemorySize();
  static const std::string& EngineVersion();
  static const std::string& DeviceModel();
  static RuntimePlatform Platform();
};

}  // namespace engine
