#pragma once
// Files of the application, by full path (the persistent data folder is
// Application::PersistentDataPath()). Writes are atomic: the content goes to a temporary file beside
// the target, is flushed to the disk, and then replaces the target in one rename, so a crash at any
// moment leaves the old file or the new one, never a broken one. Text is UTF-8 without a byte-order
// mark. Failures are answered (false, nothing), not thrown. Any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  static bool Exists(const std::string& path);
  static bool DirectoryExists(const std::string& path);

  // The whole file, a UTF-8 byte-order mark dropped; nothing when it cannot be read, and then why in
  // `error` when given ("no such file", "a folder, not a file", the system's reason). Only regular
  // files are read: a folder, a device or a pipe given as a file is refused.
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
  // Replaces the file (atomically) with the text, creating missing folders; false on failure (logged).
  static bool WriteAllText(const std::string& path, std::string_view text);
  static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::string* error = nullptr);
  static bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

  // Deletes a file; true when it is gone afterwards (also when it was never there).
  static bool Delete(const std::string& path);
  // Creates the folder and its missing parents; true when it exists afterwards.
  static bool CreateDirectory(const std::string& path);
  // The full paths of the files directly in `folder` whose names match `pattern` ('*' any run of
  // characters, '?' one character), sorted by name. Names beginning with '.' (the temporary files of
  // writes among them) match only a pattern that begins with '.'.
  static std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern = "*");

  // Sets a broken file out of the way so nothing overwrites it: renamed "<file>.corrupt", then
  // "<file>.corrupt.1" and so on, never over an earlier one. At most `maxKept` set-aside copies of the
  // file are kept: when they are all there, the oldest (by its last write, then by name) is removed
  // first. `aside` is the new name, empty when the file could not be set aside; `removed` names the
  // copies removed to make room.
  struct SetAsideResult {
    std::string aside;
    std::string removed;
  };
  static SetAsideResult SetAside(const std::string& path, int maxKept);

  // Whether a name matches a pattern of '*' and '?'.
  static bool MatchesPattern(std::string_view name, std::string_view pattern);

  // Test seam: called when the temporary file of a write is complete, just before it replaces the
  // target. Returning false stops the write there, as a crash would: the temporary file stays behind
  // and the target is untouched. Empty (the default): writes go through.
  static void SetBeforeReplaceHook(std::function<bool(const std::string& target)> hook);

  // The temporary file that a write of `path` uses.
  static std::string TemporaryPathFor(const std::string& path);

 private:
  static bool WriteAtomically(const std::string& path, const char* data, std::size_t size);
};

}  // namespace engine
