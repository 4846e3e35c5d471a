#pragma once
// Facts about the machine, for analytics and diagnostics; injectable.

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, Editor };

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
