/*
 * Carries the promotion from one server answer to the slot on screen. Init starts a routine that
 * clears leftovers, lists the videos on disk, posts their ids, parses the answer into _lines,
 * downloads missing creatives and marks lines as loaded or installed; only then does _initialized
 * let IsAvailable and Show work. Show, Click and the error path meet through _currentLineIndex and
 * the three slot handles. Each routine copies _generation at its start and compares it after its
 * network waits, so it stops once ResetForTests has replaced the service's state.
 */
#include "kit/cross_promo/cross_promo_service.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/system_info.hpp"
#include "engine/net/texture_download.hpp"
#include "engine/net/url.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/video/video_player.hpp"
#include "kit/config/remote_config.hpp"
#include "kit/cross_promo/cross_promo_request.hpp"
#include "kit/cross_promo/cross_promo_response.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/managers/yorvo_kit_host.hpp"
#include "kit/network/file_system_service.hpp"
#include "kit/network/network_service.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {

namespace fs = std::filesystem;

// A search that starts at position 0 and runs backwards can match only at index 0, so the rest of
// the text is not scanned.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Ten characters drawn from 26 + 26 + 10 = 62. The upper bound of 61 keeps the index off the
// array's terminating zero. The generator is seeded once per thread and then reused.
std::string ClickId() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 61);
  std::string id;
  for (int i = 0; i < 10; ++i) id += kAlphabet[pick(generator)];
  return id;
}

// A result address opens only as a web or store page; anything else falls back to the store page.
bool OpensAsResult(const std::string& url) {
  // The market scheme is the one kStorePage uses, so the server may name a store page itself.
  const std::string scheme = engine::Url::Scheme(url);
  return scheme == "https" || scheme == "http" || scheme == "market";
}

}  // namespace

// The object is built on the first call and its address never changes, which lets routines and the
// button's delegate keep a plain pointer to it.
CrossPromoService& CrossPromoService::Instance() {
  static CrossPromoService instance;
  return instance;
}

// Assigns a new service into the same object, so a suspended routine's pointer stays valid. The
// generation is carried over plus one (0 becomes 1, then 2); the plain assignment would put it
// back to 0, and a routine from before the reset could take itself for a current one.
void CrossPromoService::ResetForTests() {
  CrossPromoService& s = Instance();
  const std::uint64_t next = s._generation + 1;
  s = CrossPromoService();
  s._generation = next;
}

// _started is set only once the host is found, so a call made without a host can be repeated
// later. After that the start is never tried again, even if it ends without any lines.
void CrossPromoService::Init() {
  if (_started) {
    YorvoKitDebug::Log("[CrossPromo] init was started earlier.");
    return;
  }
  YorvoKitHost* host = YorvoKitHost::Instance();
  if (host == nullptr) {
    HandleError("[Init] the kit's host object is missing; the cross promotion stays off.", "");
    return;
  }
  _started = true;
  host->StartRoutine(StartRoutine());
}

// The throwing file system calls share one try block: the first file that cannot be removed ends
// the sweep and is reported, but the start goes on.
void CrossPromoService::RemoveOldCreatives() {
  try {
    const fs::path folder(engine::Application::PersistentDataPath());
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (StartsWith(name, kOldFilePrefix) && entry.is_regular_file()) fs::remove(entry.path());
    }
  } catch (const std::exception& e) {
    HandleError(fmt::format("Removing creatives from cache exception {0}, {1}", e.what(),
                            QVUtils::StackTrace(std::current_exception())),
                "");
  }
}

// Rebuilds the list from file names, so "crosspromo_abc.mp4" gives "abc". A picture's file gets no
// extension added, so the list is one of videos; it feeds both the request body and CleanCache.
void CrossPromoService::ReadCachedIds() {
  _cachedIds.clear();
  const fs::path folder(engine::Application::PersistentDataPath());
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  const std::string prefix = CrossPromoResponseLine::kFilePrefix;
  const std::string extension = CrossPromoResponseLine::kVideoExtension;
  std::vector<std::string> ids;
  // The error_code forms do not throw on a folder that fails midway; the loop ends and the ids
  // found so far are kept.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The prefix has 11 characters and the extension 4, so a name needs at least 16 to hold an id.
    // The check also keeps the subtraction on the next line from wrapping below zero.
    if (!StartsWith(name, prefix) || name.size() <= prefix.size() + extension.size()) continue;
    if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) continue;
    // For "crosspromo_abc.mp4", 18 characters long, this takes 18 - 11 - 4 = 3 characters from
    // position 11: "abc".
    std::string id = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    if (!CrossPromoResponseLine::IsValidExternalId(id)) {
      // A file name may hold bytes that are not UTF-8. The replace handler substitutes them, where
      // the default handler of dump would throw.
      YorvoKitDebug::LogError("[CrossPromo] cached file ignored, its name holds no valid external id: " +
                              nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      continue;
    }
    ids.push_back(std::move(id));
  }
  // Directory order is the file system's; a sorted body is the same on every start.
  std::sort(ids.begin(), ids.end());
  _cachedIds = std::move(ids);
}

// Sets both flags without running the start routine. The index is taken as it is; -1 means that no
// line was shown yet.
void CrossPromoService::SetLinesForTests(std::vector<CrossPromoResponseLine> lines, int currentLineIndex) {
  _lines = std::move(lines);
  _currentLineIndex = currentLineIndex;
  _initialized = true;
  _startOver = true;
}

// The order matters: the ids are read before the request that sends them, and the creatives are on
// disk before the check that marks lines as loaded. Every early return leaves _initialized false,
// so IsAvailable answers false from then on.
engine::Routine CrossPromoService::StartRoutine() {
  const std::uint64_t generation = _generation;
  // Marks the start over on every way out of the routine, a stop included.
  struct Over {
    CrossPromoService* service;
    std::uint64_t generation;
    // The generation test keeps a routine destroyed after a reset from marking the new service's
    // start as over.
    ~Over() {
      if (service->_generation == generation) service->_startOver = true;
    }
  } over{this, generation};
  FileSystemService::RemoveLeftoverTemporaryFiles();
  RemoveOldCreatives();
  ReadCachedIds();

  auto config = RemoteConfigManager::Instance().Config();
  const std::string base = config->ads_settings.cross_promo_base_url;
  if (!engine::Url::IsHttp(base)) {
    // A setting, not a failure of the service: the error line only, no exception event.
    YorvoKitDebug::LogError(base.empty()
                                ? std::string("[CrossPromo][Init] no promotion server address (ads_settings.cross_promo_base_url)")
                                : "[CrossPromo][Init] the promotion server address is not http or https: scheme \"" +
                                      engine::Url::Scheme(base) + "\"");
    co_return;
  }
  CrossPromoRequest::Device device;
  device.bundle = engine::Application::Identifier();
  device.runtime = QVManager::Instance().GetRuntimeInfo();
  device.memoryMegabytes = engine::SystemInfo::SystemMemorySize();

  // The address is drawn twice, as the server's logs expect: once for the line, once for the request.
  YorvoKitDebug::Log("Getting cross promo config from " +
                     NetworkService::MaskedUrl(CrossPromoRequest::BuildUrl(base, device, CrossPromoRequest::DrawRandom())));
  const std::string url = CrossPromoRequest::BuildUrl(base, device, CrossPromoRequest::DrawRandom());
  // Holds the text first and the error second. The callback shares ownership, so an answer that
  // arrives after the routine was destroyed still writes to live memory.
  auto answer = std::make_shared<std::pair<std::string, std::string>>();
  engine::Task<void> request = NetworkService::Post(
      url, _limits.requestTimeout, CrossPromoRequest::BuildBody(_cachedIds),
      [answer](const std::string& text, const std::string& error) { *answer = {text, error}; },
      {0, _limits.requestMaxBytes});
  // Capturing the task by reference works because it lives in the coroutine's frame, which
  // outlasts the wait.
  co_await engine::WaitUntil([&request] { return request.IsCompleted(); });
  if (generation != _generation) co_return;

  // An empty answer counts as a failure even without an error text. CleanCache is not reached on
  // this path, so a failed request costs no cached video.
  if (!answer->second.empty() || answer->first.empty()) {
    YorvoKitDebug::LogWarning("[CrossPromo] no promotion lines: " +
                              (answer->second.empty() ? std::string("the answer is empty") : answer->second));
    co_return;
  }
  bool ok = false;
  ProcessResponse(answer->first, ok);
  if (!ok) co_return;
  CleanCache();
  // Without a host nothing is downloaded, but creatives already on disk are still found by the
  // check below.
  if (YorvoKitHost* host = YorvoKitHost::Instance()) {
    engine::RoutineHandle downloads = host->StartRoutine(DownloadCrossPromoCreatives());
    co_await downloads;
  }
  if (generation != _generation) co_return;
  CheckAppInstalledAndCachedCreatives();
  // Set last: from here on Show may pick a line, and the lines got their loaded and installed
  // marks just above.
  _initialized = true;
}

// Parse reports bad input by throwing; the lines are then cleared and ok is false. An answer that
// parses to no lines is still a success, and its event carries "[]". The error report gives the
// text's size, not the text.
void CrossPromoService::ProcessResponse(const std::string& text, bool& ok) {
  try {
    _lines = CrossPromoResponse::Parse(text).lines;
  } catch (const std::exception& e) {
    _lines.clear();
    HandleError(fmt::format("Error parsing response. Message: {0}, Data Size: {1}", e.what(), text.size()), "");
    ok = false;
    return;
  }
  nlohmann::ordered_json ids = nlohmann::ordered_json::array();
  for (const auto& line : _lines) ids.push_back(line.ExternalId);
  // TrackEvent sends a dictionary only when it is a non-empty object. The empty object passed here
  // makes it send the id array, given as the extra message.
  TrackEvent("cross_config", nlohmann::ordered_json::object(), ids.dump(), "Cross config");
  ok = true;
}

// Deletes the videos whose id the answer no longer carries: with a and b on disk and b and c in
// the answer, a goes. An answer without lines deletes nothing.
void CrossPromoService::CleanCache() {
  if (_lines.empty() || _cachedIds.empty()) return;
  std::set<std::string> carried;
  for (const auto& line : _lines) carried.insert(line.ExternalId);
  for (const std::string& id : _cachedIds) {
    if (carried.count(id) != 0) continue;
    FileSystemService(std::string(CrossPromoResponseLine::kFilePrefix) + id + CrossPromoResponseLine::kVideoExtension)
        .DeleteFile();
  }
}

// Fetches one creative at a time. A line that fails is skipped and the loop goes on, so one bad
// address does not hold back the others. The closing event names just the creatives saved in this
// run.
engine::Routine CrossPromoService::DownloadCrossPromoCreatives() {
  const std::uint64_t generation = _generation;
  if (_lines.empty()) {
    YorvoKitDebug::LogWarning("[CrossPromo][DownloadCrossPromoCreatives] lines is empty");
    co_return;
  }
  std::vector<std::string> seen;
  nlohmann::ordered_json downloaded = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < _lines.size(); ++i) {
    if (generation != _generation) co_return;
    CrossPromoResponseLine& line = _lines[i];
    // Lines may share an external id. The first one stands for all: ids a, a, b lead to two
    // downloads at most, and a failed first line is not retried through the second.
    if (std::find(seen.begin(), seen.end(), line.ExternalId) != seen.end()) continue;
    seen.push_back(line.ExternalId);
    if (line.WasInstalled) {
      YorvoKitDebug::Log("app_title: " + line.AppTitle + " with " + line.ExternalId + " already installed.");
      continue;
    }
    auto file = std::make_shared<FileSystemService>(line.GetLocalName());
    // Presence by name is enough; no size or address is compared. This is why a file whose size
    // turns out wrong after the write is deleted below.
    if (file->IsFileExist()) continue;
    // Copies, because a reset during a wait replaces _lines and leaves the reference dangling.
    // After the waits only these copies and the shared objects are used.
    const std::string creativeUrl = line.CreativeUrl;
    const std::string id = line.ExternalId;
    const std::string title = line.AppTitle;
    if (!engine::Url::IsHttp(creativeUrl)) {
      HandleError(fmt::format("[DownloadCrossPromoCreatives] creative_url is not http or https: scheme \"{0}\" "
                              "(external_id: {1})",
                              engine::Url::Scheme(creativeUrl), id),
                  id);
      continue;
    }
    struct Download {
      std::vector<std::uint8_t> bytes;
      std::string error;
      // A negative value means that no length was announced, and the length comparison is then
      // skipped.
      std::int64_t announced = -1;
    };
    // Shared by the routine, the web callback and the writing thread, so the bytes live until the
    // last of them is done.
    auto download = std::make_shared<Download>();
    engine::Task<void> task = NetworkService::GetAsByteArrayWithLength(
        creativeUrl, _limits.creativeTimeout,
        [download](std::vector<std::uint8_t> bytes, const std::string& error, std::int64_t announced) {
          download->bytes = std::move(bytes);
          download->error = error;
          download->announced = announced;
        },
        {3, _limits.creativeMaxBytes});
    co_await engine::WaitUntil([&task] { return task.IsCompleted(); });
    if (generation != _generation) co_return;
    // These failures are only logged; the length and write failures below also send an event.
    if (!download->error.empty() || download->bytes.empty()) {
      YorvoKitDebug::LogError(fmt::format("Download error: {0}. (external_id: {1}, creative_url: {2}).",
                                          QVUtils::BoolText(!download->error.empty()), id, creativeUrl));
      continue;
    }
    const std::size_t received = download->bytes.size();
    // Catches a transfer cut short before it reaches the disk: 800 bytes received of 1000
    // announced are dropped, and the creative stays missing until a later start.
    if (download->announced >= 0 && static_cast<std::int64_t>(received) != download->announced) {
      HandleError(fmt::format("[DownloadCrossPromoCreatives] Error saving file. Line: {0}, Exception: received {1} "
                              "bytes of {2} announced",
                              creativeUrl, received, download->announced),
                  id);
      continue;
    }
    // The write runs on a thread of its own; the future's destructor waits for it, so a routine that
    // is stopped meanwhile never leaves a writer behind.
    std::future<bool> write = std::async(std::launch::async, [file, download] { return file->SaveFile(download->bytes); });
    // A wait of zero seconds only asks for the state, so the main thread keeps running its frames
    // while the file is written. The get that follows then returns without blocking.
    co_await engine::WaitUntil([&write] { return write.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    const bool written = write.get();
    std::error_code ec;
    // Reads the size back from the disk. On an error the call returns the largest value of its
    // type, which is why the message below prints 0 in that case.
    const auto size = written ? fs::file_size(file->FilePath(), ec) : 0;
    if (!written || ec || size != received) {
      // A file of the wrong size would pass the existence test at the next start and never be
      // fetched again.
      if (written) file->DeleteFile();
      HandleError(fmt::format("[DownloadCrossPromoCreatives] Error saving file. Line: {0}, Exception: {1}",
                              creativeUrl,
                              written ? fmt::format("wrote {0} bytes of {1}", ec ? 0 : size, received)
                                      : std::string("the file was not written")),
                  id);
      continue;
    }
    downloaded[id] = title;
  }
  TrackEvent("cross_downloaded", downloaded, "No downloaded cross promo creatives", "Download creatives");
}

// Works on groups of lines that share an external id, so all lines of one game get the same marks.
// A mark is only ever raised here, never cleared.
void CrossPromoService::CheckAppInstalledAndCachedCreatives() {
  if (_lines.empty()) {
    YorvoKitDebug::LogWarning("[CrossPromo][CheckAppInstalledAndCachedCreatives] Cross promo lines are empty.");
    return;
  }
  // An exception ends the check but not the start: marks set so far stay, and StartRoutine goes on
  // to initialise the service.
  try {
    nlohmann::ordered_json installed = nlohmann::ordered_json::object();
    nlohmann::ordered_json cached = nlohmann::ordered_json::object();
    std::vector<std::string> order;
    // The map is sorted by id, so the separate list keeps the order in which ids first appear; the
    // events follow that order.
    std::map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
      auto& group = groups[_lines[i].ExternalId];
      if (group.empty()) order.push_back(_lines[i].ExternalId);
      group.push_back(i);
    }
    for (const std::string& id : order) {
      std::vector<std::string> titles;
      std::vector<std::string> schemes;
      bool loaded = false;
      for (std::size_t i : groups[id]) {
        auto& line = _lines[i];
        if (!line.AppTitle.empty() && std::find(titles.begin(), titles.end(), line.AppTitle) == titles.end()) {
          titles.push_back(line.AppTitle);
        }
        if (!line.AppScheme.empty() && std::find(schemes.begin(), schemes.end(), line.AppScheme) == schemes.end()) {
          schemes.push_back(line.AppScheme);
        }
        // Once one file of the group is found, the short circuit spares the remaining file checks.
        loaded = loaded || FileSystemService(line.GetLocalName()).IsFileExist();
      }
      std::string title;
      // Joins the distinct titles: "A" and "B" become "A, B".
      for (std::size_t t = 0; t < titles.size(); ++t) title += (t ? ", " : "") + titles[t];
      bool isInstalled = false;
      // One installed scheme is enough for the whole group, and the rest are not asked for. A
      // group without any scheme is never marked as installed.
      for (const auto& scheme : schemes) {
        if (QVBridgeManager::Instance().IsAppInstalled(scheme)) {
          isInstalled = true;
          break;
        }
      }
      for (std::size_t i : groups[id]) {
        if (isInstalled) _lines[i].WasInstalled = true;
        if (loaded) _lines[i].WasLoaded = true;
      }
      if (isInstalled) installed[id] = title;
      if (loaded) cached[id] = title;
    }
    TrackEvent("cross_installed", installed, "No installed apps", "Installed apps");
    TrackEvent("cross_cached", cached, "No cached creatives", "Cached creatives");
  } catch (const std::exception& e) {
    HandleError(fmt::format("[CheckAppInstalledAndCachedCreatives] Exception: {0}", e.what()), "");
  }
}

// Worked out anew on each call, so the answer follows a change of the ads setting and a creative
// dropped after an error.
bool CrossPromoService::IsAvailable() {
  if (!_initialized || _lines.empty()) return false;
  if (QVBridgeManager::Instance().IsAdsDisabled()) return false;
  return std::any_of(_lines.begin(), _lines.end(), [](const CrossPromoResponseLine& l) { return l.IsReady(); });
}

// The search begins after the current line and reaches the current one last, so a single ready
// line can be shown again and again. The pointer leads into _lines and is valid only until that
// list is replaced.
CrossPromoResponseLine* CrossPromoService::GetNextReadyLine() {
  if (!IsAvailable()) return nullptr;
  const int count = static_cast<int>(_lines.size());
  for (int i = 1; i <= count; ++i) {
    // With 3 lines and current index 2, the order is 0, 1, 2; with -1 it starts at 0 as well. The
    // second addition is for a negative sum, whose remainder is negative in C++: -1 % 3 is -1,
    // which becomes 2.
    const int index = ((_currentLineIndex + i) % count + count) % count;
    if (_lines[index].IsReady()) return &_lines[index];
  }
  return nullptr;
}

// The line is not const because GetLocalName stores the name on first use.
std::string CrossPromoService::FilePath(CrossPromoResponseLine& line) const {
  return (fs::path(engine::Application::PersistentDataPath()) / line.GetLocalName()).string();
}

void CrossPromoService::Show(engine::GameObject* slot, engine::Button* button, engine::VideoPlayer* player,
                             CrossPromoResponseLine* line) {
  // Declared outside the try block so that the handler at the end can report which line was being
  // shown.
  std::string currentId;
  try {
    if (!_initialized) {
      YorvoKitDebug::LogWarning("[CrossPromo] service not initialized.");
      return;
    }
    if (slot == nullptr || button == nullptr || player == nullptr) {
      YorvoKitDebug::LogError("[CrossPromo][Show] Invalid arguments.");
      return;
    }
    // Stored before the availability check, so Hide can reach this slot even when Show returns
    // early from here on.
    _slot = slot;
    _button = button;
    _videoPlayer = player;
    if (!IsAvailable()) return;
    _lastImpressionText.clear();
    if (line == nullptr) line = GetNextReadyLine();
    if (line == nullptr) return;
    // Compares addresses, not ids: the caller must pass a pointer into _lines, and a copy of a
    // line is refused. IsReady is not asked of a line that the caller chose.
    auto found = std::find_if(_lines.begin(), _lines.end(), [line](const CrossPromoResponseLine& l) { return &l == line; });
    if (found == _lines.end()) {
      YorvoKitDebug::LogWarning("[CrossPromo][Show] Cross promo line not found.");
      return;
    }
    // Must be set before ShowPicture, whose error path drops the creative of the current line.
    // Click and OpenResult read the same index.
    _currentLineIndex = static_cast<int>(found - _lines.begin());
    currentId = line->ExternalId;

    if (player->IsPlaying()) player->Stop();
    player->SetLooping(false);
    if (line->IsVideo()) {
      player->SetSource(FilePath(*line));
      // An earlier picture may have put its own texture on the raw image, so the player's texture
      // has to go back for the video to be seen.
      if (auto* image = player->GetComponent<engine::RawImage>()) image->SetTexture(player->GetTexture());
    } else {
      player->SetSource("");
    }
    // A new show accepts clicks again, even if the request of an earlier click is still waiting.
    _clickInProgress = false;
    auto handler = engine::Delegate<void()>::Bind(this, &CrossPromoService::Click);
    // Removing first keeps one listener when Show runs repeatedly on the same button; otherwise
    // one tap would call Click several times.
    button->OnClick().RemoveListener(handler);
    button->OnClick().AddListener(handler);
    // Switched on before the checks below, since a player inside a slot that is off would count as
    // inactive.
    slot->SetActive(true);
    // ShowPicture has already reported its failure and hidden the slot, so neither a show nor an
    // impression is counted.
    if (!line->IsVideo() && !ShowPicture(*line, player)) return;

    engine::GameObject& playerObject = player->GetGameObject();
    // The show and the impression are reported only when the player can present the creative.
    // Otherwise each failed condition goes into one error event.
    if (playerObject.ActiveInHierarchy() && playerObject.ActiveSelf() && player->Enabled()) {
      QVBridgeManager::Instance().TrackEvent("cross_show", 0, 0, 0, 0, line->AppTitle, line->ExternalId, "", "");
      YorvoKitDebug::Log("[CrossPromo] Show: " + line->AppTitle + " - " + line->ExternalId);
      if (line->HasCatalog) QVBridgeManager::Instance().TrackYorvoCatalogueOffer("crosspromo");
      if (YorvoKitHost* host = YorvoKitHost::Instance()) host->StartRoutine(TrackImpression(line->ImpressionUrl));
      if (line->IsVideo()) player->Play();
    } else {
      std::string reason;
      if (!playerObject.ActiveInHierarchy()) reason += "the object is not active in the scene hierarchy; ";
      if (!playerObject.ActiveSelf()) reason += "the object itself is switched off; ";
      if (!player->Enabled()) reason += "the component is disabled; ";
      YorvoKitDebug::LogError("[CrossPromo][Show] Cannot Play VideoPlayer. Reason: " + reason);
      QVBridgeManager::Instance().TrackEvent("cross_error", 0, 0, 0, 0, "Show failed. " + reason, "", "", "");
    }
  } catch (...) {
    HandleError("[Show] Message: " + QVUtils::ExceptionMessage(std::current_exception()) +
                    ", stacktrace: " + QVUtils::StackTrace(std::current_exception()),
                currentId);
  }
}

// Reads and decodes the file within the call. A failure goes through OnVideoPlayerError, the same
// path as a video that does not play, and the result tells Show to stop.
bool CrossPromoService::ShowPicture(CrossPromoResponseLine& line, engine::VideoPlayer* player) {
  FileSystemService file(line.GetLocalName());
  const std::string bytes = file.ReadFile();
  std::string error;
  std::optional<engine::RgbaImage> image;
  if (!bytes.empty()) {
    image = engine::TextureDownload::Decode(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, kMaxPictureSide, kMaxPictureSide, &error);
  } else {
    error = "the file is empty or missing";
  }
  auto* raw = player->GetComponent<engine::RawImage>();
  if (!image || raw == nullptr) {
    OnVideoPlayerError(player, "picture " + line.GetLocalName() + ": " +
                                   (raw == nullptr ? std::string("no raw image beside the video player") : error));
    return false;
  }
  raw->SetTexture(std::make_shared<engine::Texture>(std::move(*image)));
  return true;
}

// Each object is asked for through its handle, because it may be gone since Show. The current
// index stays, so the next show carries on from there; a second Hide finds empty handles and does
// nothing.
void CrossPromoService::Hide() {
  if (auto* button = _button.Get()) button->OnClick().RemoveListener(engine::Delegate<void()>::Bind(this, &CrossPromoService::Click));
  if (auto* player = _videoPlayer.Get()) player->Stop();
  if (auto* slot = _slot.Get()) slot->SetActive(false);
  _slot.Reset();
  _button.Reset();
  _videoPlayer.Reset();
}

// Ignores taps while the slot is hidden or an earlier click is still being handled. The flag stays
// set across the web request and is cleared by ClickRoutine once the page was opened.
void CrossPromoService::Click() {
  engine::GameObject* slot = _slot.Get();
  if (slot == nullptr || !slot->ActiveInHierarchy() || _clickInProgress || _lines.empty()) return;
  if (_currentLineIndex < 0 || _currentLineIndex >= static_cast<int>(_lines.size())) return;
  _clickInProgress = true;
  const CrossPromoResponseLine& line = _lines[_currentLineIndex];
  QVBridgeManager::Instance().TrackEvent("cross_click", 0, 0, 0, 0, line.AppTitle, line.ExternalId, "", "");
  // A line with a catalogue is answered inside the app: no click id is drawn and neither click_url
  // nor result_url is used.
  if (line.HasCatalog) {
    QVBridgeManager::Instance().ShowYorvoCatalogue("crosspromo", line.CatalogParams);
    _clickInProgress = false;
    return;
  }
  // The same id goes into the event and into the click address, so both records of one tap can be
  // matched.
  const std::string clickId = ClickId();
  QVBridgeManager::Instance().TrackEvent("cross_click_id", 0, 0, 0, 0, clickId, line.ExternalId, "", "");
  YorvoKitHost* host = YorvoKitHost::Instance();
  if (host == nullptr) {
    OpenResult();
    _clickInProgress = false;
    return;
  }
  // The id is appended with "&", which relies on ClickUrl already having a query: "c?a=1" becomes
  // "c?a=1&click_id=" plus the ten characters.
  host->StartRoutine(ClickRoutine(line.ClickUrl + "&click_id=" + clickId));
}

// Takes the address by value because the routine outlives the call to Click. The request's outcome
// is not looked at: the result page opens after an error or a time-out too, so a failing tracking
// server does not cost the player the page.
engine::Routine CrossPromoService::ClickRoutine(std::string url) {
  const std::uint64_t generation = _generation;
  if (engine::Url::IsHttp(url)) {
    engine::Task<void> request = NetworkService::GetAsString(url, _limits.clickTimeout, nullptr,
                                                             {0, _limits.trackingMaxBytes});
    co_await engine::WaitUntil([&request] { return request.IsCompleted(); });
    // After a reset the click flag belongs to the new service, so it is left alone and no page
    // opens.
    if (generation != _generation) co_return;
  } else {
    HandleError("[Click] click_url is not http or https: scheme \"" + engine::Url::Scheme(url) + "\"", "");
  }
  OpenResult();
  _clickInProgress = false;
}

void CrossPromoService::OpenResult() {
  if (_lines.empty()) return;
  // Brings the index into range: with 3 lines, 5 becomes 2 and -1 becomes 0.
  const int index = std::clamp(_currentLineIndex, 0, static_cast<int>(_lines.size()) - 1);
  const CrossPromoResponseLine& line = _lines[index];
  if (!line.ResultUrl.empty()) {
    if (OpensAsResult(line.ResultUrl)) {
      engine::Application::OpenURL(line.ResultUrl);
      return;
    }
    // A refused address is reported and control falls through to the store page, so the tap still
    // leads somewhere.
    HandleError("[Click] result_url is not https, http or market: scheme \"" + engine::Url::Scheme(line.ResultUrl) +
                    "\"; the store page opens instead",
                line.ExternalId);
  }
  // Escaping keeps a character such as "&" in the id from starting another parameter of the store
  // address.
  engine::Application::OpenURL(kStorePage + engine::Url::EscapeQueryValue(line.AppStoreId));
}

// Takes the address by value, since the line it came from may be replaced while the request runs.
// A failed impression is only logged and does not disturb the show.
engine::Routine CrossPromoService::TrackImpression(std::string url) {
  const std::uint64_t generation = _generation;
  if (!engine::Url::IsHttp(url)) {
    YorvoKitDebug::LogError("[CrossPromo] TrackImpression NetworkError: impression_url is not http or https: scheme \"" +
                            engine::Url::Scheme(url) + "\"");
    co_return;
  }
  auto answer = std::make_shared<std::pair<std::string, std::string>>();
  engine::Task<void> request = NetworkService::GetAsString(
      url, _limits.impressionTimeout, [answer](const std::string& text, const std::string& error) { *answer = {text, error}; },
      {3, _limits.trackingMaxBytes});
  co_await engine::WaitUntil([&request] { return request.IsCompleted(); });
  if (generation != _generation) co_return;
  if (!answer->second.empty()) {
    YorvoKitDebug::LogError("[CrossPromo] TrackImpression NetworkError: " + answer->second);
  } else {
    // Show clears this text before it picks a line, so what is kept here arrived after the latest
    // such clearing.
    _lastImpressionText = answer->first;
  }
  if (!_lastImpressionText.empty()) YorvoKitDebug::Log("[CrossPromo]: " + _lastImpressionText);
}

// Hides the slot first, which also makes Click refuse further taps. No other line is started here;
// the next Show picks one.
void CrossPromoService::OnVideoPlayerError(engine::VideoPlayer* /*player*/, const std::string& message) {
  YorvoKitDebug::LogError("[CrossPromo][OnVideoPlayerError] VideoPlayer error: " + message);
  if (auto* slot = _slot.Get()) slot->SetActive(false);
  QVBridgeManager::Instance().TrackEvent("cross_error", 0, 0, 0, 0, message, "", "", "");
  DropBrokenCreative(message);
}

void CrossPromoService::DropBrokenCreative(const std::string& reason) {
  if (_currentLineIndex < 0 || _currentLineIndex >= static_cast<int>(_lines.size())) return;
  CrossPromoResponseLine& current = _lines[_currentLineIndex];
  // Once the creative is dropped, further errors for the same line return here and do not delete
  // or log again.
  if (!current.WasLoaded) return;
  FileSystemService(current.GetLocalName()).DeleteFile();
  // Lines sharing the id were marked as loaded together, so they are cleared together;
  // GetNextReadyLine then passes over all of them.
  for (auto& line : _lines) {
    if (line.ExternalId == current.ExternalId) line.WasLoaded = false;
  }
  YorvoKitDebug::LogError("[CrossPromo] creative " + current.GetLocalName() +
                          " does not play and was deleted; it is downloaded again at the next start: " + reason);
}

// Sends the dictionary as JSON, or the extra message when it is empty or not an object:
// {"a":"Title"} goes out as it is, while {} becomes a text such as "No installed apps".
void CrossPromoService::TrackEvent(const std::string& eventName, const nlohmann::ordered_json& dictionary,
                                   const std::string& extraMessage, const std::string& logTitle) {
  try {
    const std::string extra1 = dictionary.is_object() && !dictionary.empty() ? dictionary.dump() : extraMessage;
    QVBridgeManager::Instance().TrackEvent(eventName, 0, 0, 0, 0, extra1, "", "", "");
    YorvoKitDebug::Log("[CrossPromo] " + logTitle + ": - " + extra1);
  } catch (...) {
    // Does not use this class's own HandleError, which would call the bridge again, possibly the
    // very call that threw.
    QVUtils::HandleError(fmt::format("[TrackEvent]:{0}] exception: {1}", eventName,
                                     QVUtils::ExceptionMessage(std::current_exception())));
  }
}

// Logs before sending, so the message is in the log even if the bridge call throws. The extra text
// is the external id where the caller knows it, otherwise empty.
void CrossPromoService::HandleError(const std::string& message, const std::string& extra) {
  YorvoKitDebug::LogError("[CrossPromo]" + message);
  QVBridgeManager::Instance().TrackEvent("qv_tarnell_exception", 0, 0, 0, 0, message, extra, "", "");
}

}  // namespace YorvoKitInternal
