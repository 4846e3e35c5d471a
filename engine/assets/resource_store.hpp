#pragma once
// The resource store of one world: assets by path relative to the content root (a setting of the
// world's store), loaded by the loader registered for the file's extension and kept until nothing else
// uses them and UnloadUnused runs. Paths name no extension ("Sprites/sun" finds Sprites/sun.png);
// when files of several extensions share a path, the first (in loader registration order) of the
// requested type is taken. Absolute paths, "." and ".." segments and backslashes are refused: paths may
// come from remote configuration. The store assumes the content does not change while it runs: it
// lists each folder on its first lookup there and finds later paths of that folder in the listing
// (a path the listing lacks is still looked for on disk); Refresh forgets what it found. Main thread.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/asset_query.hpp"
#include "engine/core/asset.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class World;

class ResourceStore {
 public:
  explicit ResourceStore(World& world);
  ~ResourceStore();
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  // The store of the current world, made on first use.
  static ResourceStore& Current();

  void SetContentRoot(std::string root);
  const std::string& ContentRoot() const { return root_; }
  World& GetWorld() const { return world_; }

  // True for a path that may be used; otherwise false with the reason. A folder may be empty (the
  // whole content root) and may end with '/'.
  static bool CheckPath(std::string_view path, bool folder, std::string& error);

  // The asset at `path` that the query accepts, loaded now or earlier. nullptr when there is none,
  // silently; a refused path or a file that cannot be loaded is logged.
  std::shared_ptr<Asset> Load(std::string_view path, const AssetQuery& query);
  // Every asset the query accepts under `folder` and its subfolders, ordered by file path (byte-wise).
  std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder, const AssetQuery& query);
  // As Load, but neither kept nor logged: the fault is in `error` (the addressable store keeps its own
  // assets and reports through its tasks).
  std::shared_ptr<Asset> LoadUncached(std::string_view path, const AssetQuery& query, std::string& error);
  // Puts the asset at `path` into an asset field of a file being read: the first asset there that the
  // field's type accepts. False with the reason ("missing asset ...").
  bool LoadInto(std::string_view path, AssetSlot& slot, std::string& error);
  // Whether any file (of a registered extension) lies at `path`.
  bool Exists(std::string_view path);

  // A file that several assets are made from (the texture sheet a level's sprites are rectangles of):
  // one object per file (with extension, relative to the content root) while any asset holds it, so
  // it is read once. `read` makes it when none is held; nullptr with `error` when that fails (not
  // remembered: the next request reads again). Refresh forgets them, as it forgets which files exist.
  std::shared_ptr<Asset> Shared(const std::string& file, const std::function<std::shared_ptr<Asset>(std::string& error)>& read,
                                std::string& error);

  // Drops the kept assets that nothing else uses (also those only such assets used); their number.
  int UnloadUnused();
  int KeptCount() const { return static_cast<int>(cache_.size()); }
  // Forgets which files exist (after content changed on disk); assets already loaded stay until
  // UnloadUnused drops them.
  void Refresh();

 private:
  struct Candidate {
    std::string file;          // relative to the content root, with extension
    std::string resourcePath;  // without extension
    std::string extension;
  };
  const std::vector<Candidate>& Candidates(const std::string& path);
  // The names of the regular files directly in `folder` (relative to the root, "" for the root).
  const std::unordered_set<std::string>& FolderFiles(const std::string& folder);
  // The asset of a candidate file, kept or loaded; nullptr with `error` on failure.
  std::shared_ptr<Asset> Get(const Candidate& c, bool keep, std::string& error);
  std::shared_ptr<Asset> LoadFile(const Candidate& c, std::string& error);

  World& world_;
  std::string root_;
  std::unordered_map<std::string, std::vector<Candidate>> candidates_;  // by path
  std::unordered_map<std::string, std::unordered_set<std::string>> folders_;
  std::unordered_map<std::string, std::weak_ptr<Asset>> shared_;  // by file, held by the assets made from them
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;  // by file
  std::vector<std::string> loading_;                               // files being loaded, outermost first
};

}  // namespace engine
