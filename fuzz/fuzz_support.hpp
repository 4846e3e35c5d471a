#pragma once
// What the fuzz targets share: a quiet log (a rejected input is the common case, and writing each
// refusal would be most of the time spent) and a scratch folder of the process for the readers that
// take a file.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"

namespace fuzzsupport {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

inline void QuietLog() {
  engine::Log::SetConsoleOutput(false);
  engine::Log::SetEnabled(false);
}

// A folder of this process, made empty on first use and removed at exit: in memory (/dev/shm) where
// there is such a folder, since most inputs of the file readers are written once and read once.
inline std::filesystem::path ScratchBase() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

inline const std::filesystem::path& Scratch() {
  struct Folder {
    std::filesystem::path path;
    Folder() : path(ScratchBase() / ("puzzle-fuzz-" + std::to_string(::getpid()))) {
      std::filesystem::remove_all(path);
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static Folder folder;
  return folder.path;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzsupport
