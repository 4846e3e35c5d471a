/*
 * Keeps one file in the persistent data folder by replacing its whole content. The constructor
 * fixes the path; a refused name or a missing folder leaves it empty, which each later operation
 * checks under the lock and treats as failure. Both save overloads end in one write routine that
 * fills a temporary file, checks its size and renames it over the target. Exceptions while reading
 * or writing go to the kit's error handler and come back as an empty string or false.
 */
#include "kit/network/file_system_service.hpp"

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/application.hpp"
#include "kit/util/qv_utils.hpp"

namespace YorvoKitInternal {

namespace fs = std::filesystem;

FileSystemService::FileSystemService(std::string fileName) {
  if (!IsPlainFileName(fileName)) {
    QVUtils::HandleError(fmt::format("{0} refused file name \"{1}\": not a plain file name", kTag, fileName));
    return;
  }
  const std::string& folder = engine::Application::PersistentDataPath();
  if (folder.empty()) {
    QVUtils::HandleError(fmt::format("{0} no data folder for \"{1}\"", kTag, fileName));
    return;
  }
  _filePath = (fs::path(folder) / fileName).string();
}

bool FileSystemService::IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    // Both separators are refused on every platform. The cast keeps the bytes of non-ASCII
    // characters, negative where char is signed, from counting as control characters.
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

void FileSystemService::RemoveLeftoverTemporaryFiles() {
  const std::string& folder = engine::Application::PersistentDataPath();
  if (folder.empty()) return;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string_view suffix = kTemporarySuffix;
    // Matches names such as "a.png.0.fss-tmp"; a file named just ".fss-tmp" stays, as nothing
    // precedes the suffix.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        it->is_regular_file(ec)) {
      // A separate error code lets the scan go on when one file can't be deleted.
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  }
}

bool FileSystemService::SaveFile(std::span<const std::uint8_t> bytes) {
  return Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FileSystemService::SaveFile(std::string_view text) { return Write(text.data(), text.size()); }

bool FileSystemService::Write(const char* data, std::size_t size) {
  std::lock_guard lock(_lockObject);
  if (_filePath.empty()) return false;
  // Shared by all instances, because two of them may serve the same file under different locks;
  // each write still gets its own temporary name.
  static std::atomic<unsigned> counter{0};
  const std::string temporary = _filePath + "." + std::to_string(counter++) + kTemporarySuffix;
  try {
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot open " + temporary);
      out.write(data, static_cast<std::streamsize>(size));
      out.flush();
      if (!out) throw std::runtime_error("write to " + temporary + " failed");
    }
    // The stream is closed by now, so the size on disk covers everything written and the rename
    // doesn't act on a file still open here.
    std::error_code ec;
    if (fs::file_size(temporary, ec) != size || ec) throw std::runtime_error("short write to " + temporary);
    fs::rename(temporary, _filePath);
    return true;
  } catch (...) {
    std::error_code ec;
    fs::remove(temporary, ec);
    QVUtils::HandleError(
        fmt::format("{0}[SaveFile] exception: {1}", kTag, QVUtils::ExceptionMessage(std::current_exception())));
    return false;
  }
}

std::string FileSystemService::ReadFile() {
  std::lock_guard lock(_lockObject);
  if (_filePath.empty()) return {};
  try {
    std::ifstream in(_filePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    // An empty file gives the same result as a failed read.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (...) {
    QVUtils::HandleError(fmt::format("{0}[ReadFile] ReadFile from {1}, exception: {2}", kTag, _filePath,
                                     QVUtils::ExceptionMessage(std::current_exception())));
    return {};
  }
}

bool FileSystemService::IsFileExist() {
  std::lock_guard lock(_lockObject);
  if (_filePath.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(_filePath, ec);
}

void FileSystemService::DeleteFile() {
  std::lock_guard lock(_lockObject);
  if (_filePath.empty()) return;
  std::error_code ec;
  // A file that vanishes in between is no error: remove then returns false and leaves ec clear, so
  // only a real failure is reported.
  if (fs::exists(_filePath, ec) && !fs::remove(_filePath, ec) && ec) {
    QVUtils::HandleError(fmt::format("{0}[DeleteFile] File: {1}, exception: {2}", kTag, _filePath, ec.message()));
  }
}

}  // namespace YorvoKitInternal
