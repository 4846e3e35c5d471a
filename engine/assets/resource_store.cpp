/*
 * Turns a path without extension into an asset in stages: CheckPath refuses bad paths, Candidates
 * finds the matching files, and Get answers from cache_ or has LoadFile run the loader. Load and
 * LoadInto follow this route and differ in how they treat a failure; LoadUncached goes straight to
 * LoadFile, and LoadAll walks a folder instead of asking Candidates. A loader may come back into
 * the store for the assets its file refers to, so loading_ works as a stack. Lookups are
 * remembered until Refresh, assets until UnloadUnused.
 */
#include "engine/assets/resource_store.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Logs each non-empty line as its own error: "a\n\nb" gives two entries, "a" and "b". An empty
// text logs nothing.
void LogLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) Log::Error(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string StripSlashes(std::string_view folder) {
  std::string f(folder);
  while (!f.empty() && f.back() == '/') f.pop_back();
  return f;
}

}  // namespace

ResourceStore::ResourceStore(World& world) : world_(world) {}

ResourceStore::~ResourceStore() = default;

// A new store is registered as a service of the world, so later calls find that one instead of
// making another.
ResourceStore& ResourceStore::Current() {
  World& world = World::Current();
  if (ResourceStore* store = world.FindService<ResourceStore>()) return *store;
  auto store = std::make_shared<ResourceStore>(world);
  world.SetService(store);
  return *store;
}

// The remembered lookups and shared files belong to the old root, so they must go when it changes.
void ResourceStore::SetContentRoot(std::string root) {
  root_ = std::move(root);
  Refresh();
}

void ResourceStore::Refresh() {
  candidates_.clear();
  folders_.clear();
  shared_.clear();
}

std::shared_ptr<Asset> ResourceStore::Shared(const std::string& file,
                                             const std::function<std::shared_ptr<Asset>(std::string& error)>& read,
                                             std::string& error) {
  // The map holds weak pointers, so an entry can outlast its asset; lock() tells the two cases
  // apart, and a dead entry is replaced by a fresh read or erased when that read fails.
  auto it = shared_.find(file);
  if (it != shared_.end()) {
    if (std::shared_ptr<Asset> held = it->second.lock()) return held;
  }
  std::shared_ptr<Asset> made = read(error);
  if (!made) {
    if (it != shared_.end()) shared_.erase(it);
    return nullptr;
  }
  shared_[file] = made;
  return made;
}

bool ResourceStore::CheckPath(std::string_view path, bool folder, std::string& error) {
  auto refuse = [&](const std::string& why) {
    error = "Resource path '" + std::string(path) + "' refused: " + why;
    return false;
  };
  if (path.empty()) return folder ? true : refuse("the path is empty");
  // The second test catches drive prefixes: in "C:/x" the character at index 1 is ':'.
  if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) {
    return refuse("absolute paths are not allowed; paths are relative to the content root");
  }
  if (path.find('\\') != std::string_view::npos) return refuse("use '/' between folders, not '\\'");
  // System file calls end a name at the first NUL, so the file opened would not be the one whose
  // path was checked.
  if (path.find('\0') != std::string_view::npos) return refuse("the path contains a NUL character");
  std::string_view rest = path;
  // Only a folder may end in '/': "Sprites/" is cut to "Sprites" here, while as a file path it
  // leaves an empty last segment and is refused below.
  if (folder) {
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  }
  // Compares whole segments, so "a..b/c" passes and "a/../c" does not. Without a further slash,
  // substr(0, npos) yields the rest as the last segment.
  while (true) {
    std::size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    if (segment == "..") return refuse("'..' may not leave the content root");
    if (segment == ".") return refuse("'.' segments are not allowed");
    if (segment.empty()) return refuse(folder && rest.empty() ? "the path is empty" : "the path has an empty segment ('//' or a trailing '/')");
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return true;
}

const std::vector<ResourceStore::Candidate>& ResourceStore::Candidates(const std::string& path) {
  auto it = candidates_.find(path);
  if (it != candidates_.end()) return it->second;
  std::vector<Candidate> found;
  // Without a root the empty answer is stored as well; SetContentRoot drops it through Refresh.
  if (!root_.empty()) {
    // One listing per folder instead of a file-system query per registered extension: a level's
    // hundreds of sprites lie in a few folders. A path the listing does not know is queried on disk,
    // so that a file written after its folder was listed is found on its first lookup.
    const std::vector<std::string> extensions = TypeRegistry::LoaderExtensions();
    // For "Sprites/sun" the folder is "Sprites" and the name "sun", so the listing is asked for
    // "sun.png" and so on; a path without a slash is looked up in the root itself.
    const std::size_t slash = path.rfind('/');
    const std::unordered_set<std::string>& files = FolderFiles(slash == std::string::npos ? std::string() : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const std::string& ext : extensions) {
      if (files.count(name + ext)) found.push_back({path + ext, path, ext});
    }
    if (found.empty()) {
      for (const std::string& ext : extensions) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(root_) / (path + ext), ec)) found.push_back({path + ext, path, ext});
      }
    }
  }
  // An empty result is remembered too, so a file created after a failed lookup is seen only after
  // Refresh. References into an unordered_map survive insertions, so callers can keep iterating
  // while nested loads add other paths.
  return candidates_.emplace(path, std::move(found)).first->second;
}

const std::unordered_set<std::string>& ResourceStore::FolderFiles(const std::string& folder) {
  auto it = folders_.find(folder);
  if (it != folders_.end()) return it->second;
  std::unordered_set<std::string> files;
  std::error_code ec;
  // A folder that is missing or unreadable lists nothing, as a query of each file would have found.
  for (fs::directory_iterator entry(folder.empty() ? fs::path(root_) : fs::path(root_) / folder, ec), end; !ec && entry != end;
       entry.increment(ec)) {
    std::error_code typeError;  // follows symbolic links, as the per-file query did
    if (entry->is_regular_file(typeError)) files.insert(entry->path().filename().string());
  }
  return folders_.emplace(folder, std::move(files)).first->second;
}

std::shared_ptr<Asset> ResourceStore::LoadFile(const Candidate& c, std::string& error) {
  // A file already on the stack is being loaded further out. With A.prefab and B.prefab in
  // loading_, a request for A.prefab reports "A.prefab -> B.prefab -> A.prefab" instead of
  // recursing without end.
  if (std::find(loading_.begin(), loading_.end(), c.file) != loading_.end()) {
    std::string chain;
    for (const std::string& f : loading_) chain += f + " -> ";
    error = "circular asset reference: " + chain + c.file;
    return nullptr;
  }
  const LoaderType* loader = TypeRegistry::FindLoader(c.extension);
  if (!loader) {
    error = c.file + ": no loader is registered for '" + c.extension + "' files";
    return nullptr;
  }
  loading_.push_back(c.file);
  std::shared_ptr<Asset> asset;
  // A standard exception from the loader becomes an ordinary failure, so the pop_back below still
  // runs and the file does not stay marked as loading.
  try {
    asset = loader->load(AssetFile{c.resourcePath, (fs::path(root_) / c.file).string(), c.extension, &world_}, error);
  } catch (const std::exception& e) {
    error = c.file + ": " + e.what();
    asset = nullptr;
  }
  loading_.pop_back();
  if (!asset) {
    // Gives a loader that failed without a reason a message, so callers have something to log or
    // pass on.
    if (error.empty()) error = c.file + ": could not be loaded";
    return nullptr;
  }
  // The name is the last path segment: "Sprites/sun" is named "sun", and "AppManager" serves as
  // both path and name.
  std::size_t slash = c.resourcePath.rfind('/');
  asset->SetAssetIdentity(c.resourcePath, slash == std::string::npos ? c.resourcePath : c.resourcePath.substr(slash + 1));
  return asset;
}

// The key is the file with its extension, so two files sharing a path are kept separately.
// Failures are not kept: the next request tries the file again.
std::shared_ptr<Asset> ResourceStore::Get(const Candidate& c, bool keep, std::string& error) {
  auto it = cache_.find(c.file);
  if (it != cache_.end()) return it->second;
  std::shared_ptr<Asset> asset = LoadFile(c, error);
  if (asset && keep) cache_.emplace(c.file, asset);
  return asset;
}

std::shared_ptr<Asset> ResourceStore::Load(std::string_view path, const AssetQuery& query) {
  std::string error;
  if (!CheckPath(path, false, error)) {
    Log::Error(error);
    return nullptr;
  }
  for (const Candidate& c : Candidates(std::string(path))) {
    error.clear();
    std::shared_ptr<Asset> asset = Get(c, true, error);
    // A broken file does not end the search: it is logged and the next extension is tried.
    // LoadInto and LoadUncached stop at the first failure instead.
    if (!asset) {
      LogLines(error);
      continue;
    }
    // An asset of the wrong type stays in the cache although it is passed over here.
    if (query.accepts(*asset)) return asset;
  }
  return nullptr;
}

std::shared_ptr<Asset> ResourceStore::LoadUncached(std::string_view path, const AssetQuery& query, std::string& error) {
  if (!CheckPath(path, false, error)) return nullptr;
  const auto& candidates = Candidates(std::string(path));
  if (candidates.empty()) {
    error = root_.empty() ? "no asset '" + std::string(path) + "': no content root is set"
                          : "no asset '" + std::string(path) + "' under " + root_;
    return nullptr;
  }
  std::string wrongType;
  for (const Candidate& c : candidates) {
    std::string why;
    // Calls LoadFile rather than Get, so the file is read anew even when cache_ already holds its
    // asset.
    std::shared_ptr<Asset> asset = LoadFile(c, why);
    if (!asset) {
      error = why;
      return nullptr;
    }
    if (query.accepts(*asset)) return asset;
    wrongType = TypeRegistry::TypeName(TypeOf(*asset));
  }
  // Reached only when at least one file loaded and none was accepted; the message names the type
  // of the last one tried.
  error = "asset '" + std::string(path) + "' is a " + wrongType + ", not a " + TypeRegistry::TypeName(query.type);
  return nullptr;
}

bool ResourceStore::LoadInto(std::string_view path, AssetSlot& slot, std::string& error) {
  if (!CheckPath(path, false, error)) return false;
  const auto& candidates = Candidates(std::string(path));
  if (candidates.empty()) {
    error = "missing asset '" + std::string(path) + "'" + (root_.empty() ? " (no content root is set)" : "");
    return false;
  }
  std::string wrongType;
  for (const Candidate& c : candidates) {
    std::string why;
    std::shared_ptr<Asset> asset = Get(c, true, why);
    if (!asset) {
      error = "asset '" + std::string(path) + "' could not be loaded: " + why;
      return false;
    }
    // The slot itself decides: set() returning false means the asset does not fit the field, and
    // the next file at the path gets its turn.
    if (slot.set(asset)) return true;
    wrongType = TypeRegistry::TypeName(TypeOf(*asset));
  }
  error = "asset '" + std::string(path) + "' is a " + wrongType + ", not a " + TypeRegistry::TypeName(slot.type);
  return false;
}

bool ResourceStore::Exists(std::string_view path) {
  std::string error;
  return CheckPath(path, false, error) && !Candidates(std::string(path)).empty();
}

std::vector<std::shared_ptr<Asset>> ResourceStore::LoadAll(std::string_view folder, const AssetQuery& query) {
  std::vector<std::shared_ptr<Asset>> out;
  std::string error;
  if (!CheckPath(folder, true, error)) {
    Log::Error(error);
    return out;
  }
  // An unset root or a missing folder gives an empty list without a log entry.
  if (root_.empty()) return out;
  const std::string base = StripSlashes(folder);
  fs::path dir = base.empty() ? fs::path(root_) : fs::path(root_) / base;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<Candidate> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::string ext = it->path().extension().string();
    if (!TypeRegistry::FindLoader(ext)) continue;
    // Made relative to the root, not to the folder, with '/' separators, so the key matches the
    // one Candidates builds and both routes share one cache entry.
    std::string relative = fs::relative(it->path(), root_, ec).generic_string();
    if (ec) continue;
    // Cutting the extension gives the resource path: "Sprites/sun.png" has 15 characters, less 4
    // leaves "Sprites/sun". Files that differ only in extension are all listed, whereas Load picks
    // one.
    files.push_back({relative, relative.substr(0, relative.size() - ext.size()), ext});
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) { return a.file < b.file; });
  for (const Candidate& c : files) {
    std::string why;
    std::shared_ptr<Asset> asset = Get(c, true, why);
    if (!asset) {
      LogLines(why);
      continue;
    }
    if (query.accepts(*asset)) out.push_back(std::move(asset));
  }
  return out;
}

int ResourceStore::UnloadUnused() {
  int dropped = 0;
  bool again = true;
  while (again) {
    again = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
      // A count of 1 is the cache's own pointer; the weak pointers in shared_ do not count. If A
      // alone uses B, B has count 2 until A is erased, then 1, and both are dropped. The loop ends
      // after a pass that erases nothing.
      if (it->second.use_count() == 1) {
        // Dropping an asset may leave the assets it referred to unused: another pass finds them.
        it = cache_.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

}  // namespace engine
