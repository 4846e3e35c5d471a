#pragma once
// Reads, writes and deletes one file in the application's persistent data folder, serialising the
// accesses made through this instance with its own lock. Writes go to a temporary file that is then
// renamed over the target, so a reader never sees half a file. Owned by whoever uses the file (the
// cross-promotion keeps one per creative); any thread.
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace YorvoKitInternal {

class FileSystemService {
 public:
  static constexpr const char* kTag = "[FileSystemService]";
  // Temporary files end in this; RemoveLeftoverTemporaryFiles deletes the ones a crash left behind.
  static constexpr const char* kTemporarySuffix = ".fss-tmp";

  // `fileName` must be a plain file name (no folder part, not "." or ".."); another one is refused
  // with a kit error and every operation then fails without touching the disk.
  explicit FileSystemService(std::string fileName);

  // True when `name` is a plain file name that stays in the data folder.
  static bool IsPlainFileName(std::string_view name);
  // Deletes temporary files of interrupted writes in the data folder (at start, before any write).
  static void RemoveLeftoverTemporaryFiles();

  // Replace the whole content (creating the file first); true when every byte reached the file.
  bool SaveFile(std::span<const std::uint8_t> bytes);
  bool SaveFile(std::string_view text);
  // The whole file as text; empty on failure.
  std::string ReadFile();
  bool IsFileExist();
  void DeleteFile();

  // The data folder joined with the file name; empty for a refused name.
  const std::string& FilePath() const { return _filePath; }

 private:
  bool Write(const char* data, std::size_t size);

  std::mutex _lockObject;
  std::string _filePath;
};

}  // namespace YorvoKitInternal
