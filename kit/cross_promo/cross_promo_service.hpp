#pragma once
// The cross-promotion service: asks the publisher's promotion server once per process for the games
// to promote, keeps their creatives as files in the data folder ("crosspromo_" + id, ".mp4" for a
// video), and plays one of them in the promotion slot (video, or a picture on the slot's raw image),
// reporting shows, impressions and clicks. One instance for the process (static, reset by tests); its
// routines run on the kit's host object. Main thread only: web answers arrive on the main thread and
// creative files are written on a thread of their own, which the routine waits for frame by frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "kit/cross_promo/cross_promo_response_line.hpp"

namespace engine {
class Button;
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace YorvoKitInternal {

class CrossPromoService {
 public:
  // Time-outs in seconds and byte caps of the service's requests.
  struct Limits {
    double requestTimeout = 3;
    double creativeTimeout = 3;
    double impressionTimeout = 5;
    double clickTimeout = 5;
    std::int64_t requestMaxBytes = 1 << 20;
    std::int64_t creativeMaxBytes = 20 << 20;
    std::int64_t trackingMaxBytes = 64 << 10;
  };
  // The largest picture creative shown, in texels per side.
  static constexpr int kMaxPictureSide = 4096;
  static constexpr const char* kOldFilePrefix = "yorvopromo_";
  static constexpr const char* kStorePage = "market://details?id=";

  static CrossPromoService& Instance();
  // A fresh service (tests): the next Init starts again.
  static void ResetForTests();

  // Starts the service once per process; a second call only logs.
  void Init();
  bool IsAvailable();
  // The next ready line after the current one (wrapping), or nothing.
  CrossPromoResponseLine* GetNextReadyLine();
  // Plays `line` (or the next ready line) in the slot: a video through `player`, a picture on the raw
  // image beside the player. The button's click handler is bound exactly once.
  void Show(engine::GameObject* slot, engine::Button* button, engine::VideoPlayer* player,
            CrossPromoResponseLine* line = nullptr);
  void Hide();
  void Click();
  void OnVideoPlayerError(engine::VideoPlayer* player, const std::string& message);

  void TrackEvent(const std::string& eventName, const nlohmann::ordered_json& dictionary,
                  const std::string& extraMessage, const std::string& logTitle);
  void HandleError(const std::string& message, const std::string& extra);

  bool IsInitialized() const { return _initialized; }
  bool IsStarted() const { return _started; }
  // The start has run its course: initialised, or stopped for the rest of the process.
  bool IsStartOver() const { return _startOver; }
  bool IsClickInProgress() const { return _clickInProgress; }
  int CurrentLineIndex() const { return _currentLineIndex; }
  std::vector<CrossPromoResponseLine>& Lines() { return _lines; }
  const std::vector<std::string>& CachedIds() const { return _cachedIds; }
  const std::string& LastImpressionText() const { return _lastImpressionText; }

  // Tests scale the time-outs down; the defaults are the service's own.
  Limits& RequestLimits() { return _limits; }
  // An initialised service with these lines and current index (tests of the line choice).
  void SetLinesForTests(std::vector<CrossPromoResponseLine> lines, int currentLineIndex);

 private:
  CrossPromoService() = default;

  engine::Routine StartRoutine();
  engine::Routine DownloadCrossPromoCreatives();
  engine::Routine TrackImpression(std::string url);
  engine::Routine ClickRoutine(std::string url);
  void ProcessResponse(const std::string& text, bool& ok);
  void CleanCache();
  void CheckAppInstalledAndCachedCreatives();
  void ReadCachedIds();
  void RemoveOldCreatives();
  void OpenResult();
  bool ShowPicture(CrossPromoResponseLine& line, engine::VideoPlayer* player);
  // Deletes the current line's creative after it failed to decode; it is fetched again next start.
  void DropBrokenCreative(const std::string& reason);
  std::string FilePath(CrossPromoResponseLine& line) const;

  bool _started = false;
  bool _clickInProgress = false;
  std::string _lastImpressionText;
  int _currentLineIndex = -1;
  std::vector<CrossPromoResponseLine> _lines;
  bool _initialized = false;
  bool _startOver = false;
  std::vector<std::string> _cachedIds;
  Limits _limits;
  // The service's generation: a routine of an older one (before a test reset) does nothing more.
  std::uint64_t _generation = 0;

  engine::Handle<engine::GameObject> _slot;
  engine::Handle<engine::Button> _button;
  engine::Handle<engine::VideoPlayer> _videoPlayer;
};

}  // namespace YorvoKitInternal
