#pragma once
// The simulated publisher native library. It registers the Java class the kit calls
// ("brennock.bridge.tarnell.YorvoKitBridge") with the engine's bridge and answers as the phone's
// library would for this game: start-up states 1 to 7 and the remote configuration, ad availability
// and shows that always close, analytics appended to analytics.jsonl, consent and rate state, the
// support page. Its callbacks go to the registered "brennock.bridge.tarnell.YorvoKitBridgeCallback"
// proxy from its own thread, timed in frames of the game (see NativeThread). The game's start-up
// owns one; the world it is made with must outlive it. The kit reaches it only through the bridge.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/java_args.hpp"
#include "engine/bridge/java_class_definition.hpp"
#include "native/ad_card.hpp"
#include "engine/bridge/java_object.hpp"
#include "native/analytics_log.hpp"
#include "native/native_thread.hpp"
#include "native/publisher_config.hpp"
#include "native/promo/promo_server.hpp"
#include "native/rii/rii_offers.hpp"
#include "native/rii/rii_picture_server.hpp"

namespace engine {
class World;
}

namespace native {

inline constexpr const char* kBridgeClassName = "brennock.bridge.tarnell.YorvoKitBridge";
inline constexpr const char* kCallbackInterfaceName = "brennock.bridge.tarnell.YorvoKitBridgeCallback";

class PublisherLibrary {
 public:
  // `dataFolder` holds analytics.jsonl, the delivered remote configuration and the kept consent and
  // rate state; empty: the world's persistent data folder (nothing is kept when that is empty too).
  PublisherLibrary(engine::World& world, PublisherConfig config, std::string dataFolder = {});
  virtual ~PublisherLibrary();
  PublisherLibrary(const PublisherLibrary&) = delete;
  PublisherLibrary& operator=(const PublisherLibrary&) = delete;

  // ---- scripting, for tests and players ----
  // Writes `text` as the remote configuration file and reports it with "onRemoteConfigUpdated".
  void DeliverRemoteConfig(std::string text, int afterFrames = 0);
  // Calls a callback of the registered proxy from the native thread, always (scripted silence does
  // not apply).
  void Emit(std::string callback, engine::JavaArgs args = {}, int afterFrames = 0);
  // Blocks until the native thread has delivered everything that is due.
  bool WaitIdle();
  // Prints the support request and its answer to the standard output (the desktop build: the engine
  // log may be switched off). Off by default.
  void SetPrintToConsole(bool on) { printToConsole_ = on; }

  // ---- state ----
  const PublisherConfig& Config() const { return config_; }
  const std::string& DataFolder() const { return dataFolder_; }
  // The promotion server's address; empty without one.
  std::string PromoServerUrl() const { return promo_ ? promo_->BaseUrl() : std::string(); }
  std::string AnalyticsPath() const { return analytics_.Path(); }
  std::string RemoteConfigPath() const;
  std::int64_t Frame() const { return thread_.Frame(); }
  bool HasCallback() const;
  bool ConsentRevoked() const;
  bool RateShown() const;
  bool LoggedIn() const;
  bool AdOpen() const;
  // The ad the card shows: the oldest open one, with the frames left until it closes.
  std::optional<AdCard::OpenAd> OpenAd() const;
  std::vector<std::string> ConsoleLines() const;

 protected:
  // Every call of the bridge class passes here first (on the caller's thread): a value answers the
  // call instead of the library, an exception fails it. The base answers nothing.
  virtual std::optional<engine::JavaValue> Intercept(const std::string& method, const engine::JavaArgs& args);
  // Whether the library's own callback of that name is delivered. The base delivers all.
  virtual bool Delivers(const std::string& callback) const;
  // Unregisters the class, unhooks the frame loop and stops the thread; idempotent. A derived class
  // calls it first in its destructor, so no call reaches it half-destroyed.
  void Shutdown();

 private:
  std::shared_ptr<engine::JavaClassDefinition> MakeDefinition();
  void Callback(const std::string& name, engine::JavaArgs args, bool scripted = false);
  void Schedule(int frames, std::string callback, engine::JavaArgs args);
  void Analytics(nlohmann::ordered_json line);
  void LoadState();
  void SaveStateLocked();
  // The remote configuration with the customization document of the offers in its game settings.
  std::string WithRiiUiConfig(const std::string& text) const;

  engine::JavaValue InitIfNeeded(const engine::JavaArgs& a);
  engine::JavaValue SetCallback(const engine::JavaArgs& a);
  engine::JavaValue ShowAd(const std::string& place, bool rewardedKind);

  engine::World* world_;
  PublisherConfig config_;
  std::string dataFolder_;
  AnalyticsLog analytics_;
  int frameHook_ = 0;
  bool shutDown_ = false;
  std::atomic<bool> printToConsole_{false};
  // The promotion server, when the configuration asks for one; its address goes into every delivered
  // remote configuration as ads_settings.cross_promo_base_url.
  std::unique_ptr<PromoServer> promo_;

  mutable std::mutex mutex_;
  std::shared_ptr<engine::JavaObject> callback_;
  int initCalls_ = 0;
  int adsOpen_ = 0;  // shows accepted and not closed yet
  // The open shows in the order they opened: placement and the library frame they close at.
  std::deque<std::pair<std::string, std::int64_t>> openAds_;
  bool consentRevoked_ = false;
  bool rateShown_ = false;
  bool loggedIn_ = false;
  std::vector<std::string> console_;

  std::unique_ptr<RiiPictureServer> pictures_;
  std::unique_ptr<RiiOffers> rii_;

  std::shared_ptr<engine::JavaClassDefinition> definition_;
  std::unique_ptr<AdCard> card_;
  NativeThread thread_;  // last: stopped first, while everything it uses still exists
};

}  // namespace native
