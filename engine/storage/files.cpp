/*
 * Reads, replaces, lists and sets aside files, turning system errors into return values. Both read
 * methods share ReadRaw and differ only in what they make of its bytes. Both write methods end in
 * WriteAtomically, whose order matters: fill the temporary file, flush it, close it, ask the hook,
 * rename, then flush the folder. SetAside finds earlier copies through ListFiles, which filters
 * names with MatchesPattern. The replace hook is the only state the calls share in memory, and a
 * mutex guards it.
 */
#include "engine/storage/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::mutex hookMutex;
std::function<bool(const std::string&)>& Hook() {
  static std::function<bool(const std::string&)> hook;
  return hook;
}

std::optional<std::string> ReadRaw(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Opened first and then asked what it is, so that the path is looked up once (levels read hundreds
  // of small files). Without blocking: opening a pipe must not wait for a writer before it is refused.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // errno is copied at once because later library calls may change it.
    const int saved = errno;
    if (saved == ENOENT || saved == ENOTDIR) return fail("no such file");
    if (saved == EISDIR) return fail("a folder, not a file");
    return fail(std::strerror(saved));
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    // Saved before the close, which can set errno itself and hide why fstat failed.
    const int saved = errno;
    ::close(fd);
    return fail(std::strerror(saved));
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  // Plain reads, not a stream: a failure is an answer, never an exception. The size is a hint (the
  // file may change while it is read): reading goes on until the end.
  std::string data;
  // The extra byte leaves room for the read that reports the end: a 10-byte file gets an 11-byte
  // buffer, so the second read returns 0 without the buffer being doubled. It also keeps the
  // buffer from being empty when the reported size is 0, where doubling would never make it grow.
  data.resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    // A signal interrupted the read before any data arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      ::close(fd);
      return fail(std::strerror(saved));
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused tail, which resize had filled with zero bytes.
  data.resize(used);
  return data;
}

// One write may take only part of the data, so the loop moves on by what was accepted until
// nothing is left. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* error) {
  std::optional<std::string> data = ReadRaw(path, error);
  // compare looks at no more characters than the string has, so empty and very short files pass
  // through unchanged.
  if (data && data->compare(0, 3, "\xEF\xBB\xBF") == 0) data->erase(0, 3);
  return data;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path, std::string* error) {
  std::optional<std::string> data = ReadRaw(path, error);
  if (!data) return std::nullopt;
  return std::vector<std::uint8_t>(data->begin(), data->end());
}

bool Files::WriteAllText(const std::string& path, std::string_view text) { return WriteAtomically(path, text.data(), text.size()); }

bool Files::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Files::TemporaryPathFor(const std::string& path) {
  fs::path p(path);
  // Staying in the target's folder keeps both names on one file system, which rename needs.
  // "saves/a.json" gives "saves/.a.json.tmp", and the leading dot hides it from ordinary ListFiles
  // patterns.
  return (p.parent_path() / ("." + p.filename().string() + ".tmp")).string();
}

void Files::SetBeforeReplaceHook(std::function<bool(const std::string& target)> hook) {
  std::lock_guard lock(hookMutex);
  Hook() = std::move(hook);
}

bool Files::WriteAtomically(const std::string& path, const char* data, std::size_t size) {
  fs::path target(path);
  std::error_code ec;
  // A device or a pipe (/dev/null, a terminal) is written into, never renamed over: replacing it
  // would put a plain file where the system expects the device.
  const fs::file_status status = fs::status(target, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    if (fs::is_directory(status)) {
      Log::Error("Could not write " + path + ": a folder, not a file");
      return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0 && WriteAll(fd, data, size);
    int saved = errno;
    // The close stands first in the condition so that it runs even when the write has failed.
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (!ok) Log::Error("Could not write " + path + ": " + std::strerror(saved ? saved : errno));
    return ok;
  }
  ec.clear();
  // The outcome is not checked here: if the folder could not be made, opening the temporary file
  // below fails and is logged.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = TemporaryPathFor(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Could not write " + path + ": " + std::strerror(errno));
    return false;
  }
  // The data must be on the disk before the rename. Otherwise a crash could leave the new name
  // pointing at content that was never stored.
  bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  int saved = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    Log::Error("Could not write " + path + ": " + std::strerror(saved ? saved : errno));
    ::unlink(temp.c_str());
    return false;
  }
  std::function<bool(const std::string&)> hook;
  {
    // The hook is copied under the lock and called after its release, so a hook may itself call
    // SetBeforeReplaceHook without deadlock, and a slow one does not hold up other writes.
    std::lock_guard lock(hookMutex);
    hook = Hook();
  }
  if (hook && !hook(path)) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Could not replace " + path + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open or flush the folder does not change the answer, as the target has already been
  // replaced.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  // fs::remove returns false for a file that was never there, so the answer comes from looking
  // again.
  return !fs::exists(path, ec);
}

bool Files::CreateDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false when the folder already existed, hence the separate check.
  return fs::is_directory(path, ec);
}

// After a mismatch the last '*' takes in one more character and matching resumes behind it. For
// "a.b.c" against "*.c", the star first tries nothing, then "a", where ".b" fails against ".c",
// and finally "a.b", which lets ".c" match. Earlier stars need no second try.
bool Files::MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy match with back-tracking to the last '*'.
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> Files::ListFiles(const std::string& folder, std::string_view pattern) {
  std::vector<std::pair<std::string, std::string>> found;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, and an error while advancing ends the walk
  // with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (!name.empty() && name.front() == '.' && (pattern.empty() || pattern.front() != '.')) continue;
    if (MatchesPattern(name, pattern)) found.emplace_back(name, it->path().string());
  }
  // The directory yields names in no particular order; pairs sort by name first.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

Files::SetAsideResult Files::SetAside(const std::string& path, int maxKept) {
  namespace fs = std::filesystem;
  SetAsideResult result;
  std::error_code ec;
  const fs::path file(path);
  const std::string prefix = file.filename().string() + ".corrupt";
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::vector<std::pair<fs::file_time_type, std::string>> kept;
  for (const std::string& p : ListFiles(folder.string(), prefix + "*")) {
    std::string name = fs::path(p).filename().string();
    std::string rest = name.substr(prefix.size());
    // Ours: "<file>.corrupt" and "<file>.corrupt.<n>".
    if (!rest.empty() && (rest[0] != '.' || rest.size() == 1 || rest.find_first_not_of("0123456789", 1) != std::string::npos)) continue;
    kept.emplace_back(fs::last_write_time(p, ec), p);
  }
  std::sort(kept.begin(), kept.end());
  // At least one copy is kept, even when maxKept is zero or negative.
  const std::size_t bound = static_cast<std::size_t>(std::max(1, maxKept));
  if (kept.size() >= bound) {
    // Several may be over the bound (files from a build that kept more): all but the newest go.
    std::size_t extra = kept.size() - bound + 1;
    // Removal makes room for the copy about to be added. With 5 kept and a bound of 3, extra is 3:
    // the three oldest go, two stay, and the new one makes three.
    for (std::size_t i = 0; i < extra; ++i) {
      // If a copy cannot be removed, the broken file stays where it is and aside stays empty,
      // while removed still names those already gone.
      if (!fs::remove(kept[i].second, ec) || ec) return result;
      result.removed += (result.removed.empty() ? "" : ", ") + kept[i].second;
    }
  }
  std::string aside = path + ".corrupt";
  // Takes the first free name. Removing old copies can free a low number, so the numbers do not
  // tell the copies' ages; the sort above uses write times instead.
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt." + std::to_string(n);
  fs::rename(path, aside, ec);
  if (!ec) result.aside = aside;
  return result;
}

}  // namespace engine
