/*
 * Answers bridge calls at once from the configuration and a little kept state, and queues the
 * callbacks that follow for a later frame. Calls run on the caller's thread through the lambdas
 * built in MakeDefinition; queued work runs on thread_, whose frame count is moved on by a hook in
 * the world's Input phase, and reaches the game through Callback. Both sides share the callback
 * object, the open shows, the kept flags and the console lines under mutex_. That mutex is not
 * recursive, so it must be released before the game is called. The kept flags are loaded before
 * the class is registered, and Shutdown unregisters it before the thread stops.
 */
#include "native/publisher_library.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/assets/json.hpp"
#include "engine/bridge/java_bridge.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/files.hpp"

namespace native {

namespace {

using engine::JavaArgs;
using engine::JavaException;
using engine::JavaValue;
using Json = nlohmann::ordered_json;

const char* kTag = "[YorvoKitBridge] ";
// Also the divisor of the progress sent with each state: a configuration that stops at state 3
// ends on 3/7, about 0.43, and never reports 1.
constexpr int kLastInitState = 7;
constexpr std::size_t kConsoleLines = 500;

// An empty folder gives an empty path instead of a bare file name, which would otherwise land in
// the working directory.
std::string JoinPath(const std::string& folder, const char* name) {
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / name).string();
}

// Writes through a temporary file and a rename, so a crash leaves the old file or the new one.
bool WriteAtomically(const std::string& path, const std::string& text) {
  // The error is not checked here: if the folder is still missing, opening the temporary file
  // below fails and reports it.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The temporary file sits beside its target, so the rename stays on one file system. Its name is
  // fixed, so two writers of one path must not overlap: state is saved with mutex_ held, and the
  // remote configuration is written on the native thread.
  std::string temp = path + ".tmp";
  {
    // The inner block closes the stream before the rename. The flush comes before the second check
    // so that a buffered write error, such as a full disk, is seen while the old file is still in
    // place.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) return false;
  }
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

// The initialisers follow the member order of the class: dataFolder_ must be settled before
// analytics_ builds its path from it. The body then prepares everything a bridge call may use and
// registers the class only after that.
PublisherLibrary::PublisherLibrary(engine::World& world, PublisherConfig config, std::string dataFolder)
    : world_(&world),
      config_(std::move(config)),
      dataFolder_(dataFolder.empty() ? world.App().info.persistentDataPath : std::move(dataFolder)),
      analytics_(JoinPath(dataFolder_, "analytics.jsonl")) {
  if (!dataFolder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
  }
  // No lock is needed here, because neither the bridge nor the native thread can reach this object
  // yet.
  LoadState();
  if (config_.promoServerFolder) {
    promo_ = std::make_unique<PromoServer>(*config_.promoServerFolder, dataFolder_);
    // A server that does not start is dropped, so a non-null promo_ means a running one and
    // delivered configurations are otherwise left without its address.
    if (!promo_->Start()) promo_.reset();
  }
  if (config_.rii.enabled && !config_.rii.picturesFolder.empty()) {
    pictures_ = std::make_unique<RiiPictureServer>(config_.rii.picturesFolder);
  }
  // Offers send their callbacks through Schedule, so they are timed like the library's own and
  // Delivers can silence them too.
  rii_ = std::make_unique<RiiOffers>(config_.rii, config_.adCloseFrames,
                                     [this](int frames, std::string callback, JavaArgs args) {
                                       Schedule(frames, std::move(callback), std::move(args));
                                     });
  definition_ = MakeDefinition();
  engine::JavaBridge::Register(definition_);
  // This hook is what makes time pass for the library: one world frame is one frame of every delay
  // given to thread_.
  frameHook_ = world.AddPhaseHook(engine::FramePhase::Input, [this] { thread_.AdvanceFrame(); });
  card_ = std::make_unique<AdCard>(world, [this] { return OpenAd(); });
}

PublisherLibrary::~PublisherLibrary() { Shutdown(); }

// The order matters. New calls are cut off first, then the frame hook and the card, which both
// reach into this object, and then the thread that runs the queued callbacks. The promotion server
// stops last, since queued work may still be running until the thread has stopped.
void PublisherLibrary::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  engine::JavaBridge::Unregister(kBridgeClassName, definition_.get());
  world_->RemovePhaseHook(frameHook_);
  card_.reset();
  thread_.Stop();
  if (promo_) promo_->Stop();
}

// A delivery hands the game a file path, so a file is needed even when no data folder is set; the
// system's temporary folder then takes it.
std::string PublisherLibrary::RemoteConfigPath() const {
  if (!dataFolder_.empty()) return JoinPath(dataFolder_, "yorvokit_remote_config.json");
  return (std::filesystem::temp_directory_path() / "yorvokit_remote_config.json").string();
}

std::optional<AdCard::OpenAd> PublisherLibrary::OpenAd() const {
  std::lock_guard lock(mutex_);
  if (openAds_.empty()) return std::nullopt;
  // The stored value is the closing frame, so the frames left are a difference: an ad closing at
  // frame 160 has 45 left at frame 115.
  return AdCard::OpenAd{openAds_.front().first, openAds_.front().second - thread_.Frame()};
}

bool PublisherLibrary::HasCallback() const {
  std::lock_guard lock(mutex_);
  return callback_ != nullptr;
}
bool PublisherLibrary::ConsentRevoked() const {
  std::lock_guard lock(mutex_);
  return consentRevoked_;
}
bool PublisherLibrary::RateShown() const {
  std::lock_guard lock(mutex_);
  return rateShown_;
}
bool PublisherLibrary::LoggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}
bool PublisherLibrary::AdOpen() const {
  std::lock_guard lock(mutex_);
  return adsOpen_ > 0;
}
std::vector<std::string> PublisherLibrary::ConsoleLines() const {
  std::lock_guard lock(mutex_);
  return console_;
}

std::optional<JavaValue> PublisherLibrary::Intercept(const std::string&, const JavaArgs&) { return std::nullopt; }
bool PublisherLibrary::Delivers(const std::string&) const { return true; }

bool PublisherLibrary::WaitIdle() { return thread_.WaitIdle(); }

void PublisherLibrary::Emit(std::string callback, JavaArgs args, int afterFrames) {
  // The final true marks the callback as scripted, which makes Callback skip the Delivers check.
  thread_.Schedule(afterFrames, [this, callback = std::move(callback), args = std::move(args)]() mutable {
    Callback(callback, std::move(args), true);
  });
}

void PublisherLibrary::DeliverRemoteConfig(std::string text, int afterFrames) {
  if (promo_) {
    // The promotion server's address is known only now; a text that is not an object is delivered as
    // it stands (scripted bad deliveries).
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_object()) {
      // Indexing a missing key creates it as null, so this one test covers both an absent section
      // and one of the wrong kind. Other keys of the section are kept.
      if (!parsed["ads_settings"].is_object()) parsed["ads_settings"] = nlohmann::ordered_json::object();
      parsed["ads_settings"]["cross_promo_base_url"] = promo_->BaseUrl();
      text = parsed.dump(2);
    }
  }
  // The file is written on the native thread in the same task as the callback, so the game is told
  // of the path only once the whole text is there. If the write fails, no callback is sent.
  thread_.Schedule(afterFrames, [this, text = std::move(text)] {
    std::string path = RemoteConfigPath();
    if (!WriteAtomically(path, text)) {
      engine::Log::Error(std::string(kTag) + "cannot write the remote configuration to " + path);
      return;
    }
    Callback("onRemoteConfigUpdated", JavaArgs::Of(path));
  });
}

void PublisherLibrary::Schedule(int frames, std::string callback, JavaArgs args) {
  thread_.Schedule(frames, [this, callback = std::move(callback), args = std::move(args)]() mutable {
    Callback(callback, std::move(args));
  });
}

// Runs on the native thread. With no callback registered at that moment the message is dropped,
// not kept for a later registration.
void PublisherLibrary::Callback(const std::string& name, JavaArgs args, bool scripted) {
  if (!scripted && !Delivers(name)) return;
  std::shared_ptr<engine::JavaObject> target;
  {
    // The shared pointer is copied under the lock and called outside it. The game may call the
    // bridge from inside its callback, which would deadlock on a held mutex_, and the copy keeps
    // the object alive if setCallback replaces it meanwhile.
    std::lock_guard lock(mutex_);
    target = callback_;
  }
  if (!target) {
    engine::Log::Warning(std::string(kTag) + "no callback registered; " + name + " dropped");
    return;
  }
  // A Java exception from the game's handler ends here as a warning, so it does not escape into
  // the native thread.
  try {
    target->CallWith(name, args);
  } catch (const JavaException& e) {
    engine::Log::Warning(std::string(kTag) + "callback " + name + " failed: " + e.what());
  }
}

void PublisherLibrary::Analytics(Json line) {
  line["frame"] = thread_.Frame();
  analytics_.Append(line);
}

void PublisherLibrary::LoadState() {
  if (dataFolder_.empty()) return;
  std::optional<std::string> text = engine::Files::ReadAllText(JoinPath(dataFolder_, "yorvokit_native_state.json"));
  if (!text) return;
  // The nesting depth is checked before parsing, so a damaged or hostile file cannot exhaust the
  // stack; a text that fails the check is treated like one that does not parse.
  auto json = engine::Json::CheckDepth(*text) ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
  if (!json.is_object()) {
    engine::Log::Error(std::string(kTag) + "the kept native state is broken; starting afresh");
    return;
  }
  // A key missing from the file reads as false, the same as on a first run.
  consentRevoked_ = json.value("consent_revoked", false);
  rateShown_ = json.value("rate_shown", false);
  loggedIn_ = json.value("logged_in", false);
}

// The caller must hold mutex_: the three flags are read here without locking, and the lock also
// keeps two saves from sharing the temporary file. A failed save is only logged, and the flags in
// memory stay changed.
void PublisherLibrary::SaveStateLocked() {
  if (dataFolder_.empty()) return;
  Json state = {{"consent_revoked", consentRevoked_}, {"rate_shown", rateShown_}, {"logged_in", loggedIn_}};
  if (!WriteAtomically(JoinPath(dataFolder_, "yorvokit_native_state.json"), state.dump(2))) {
    engine::Log::Error(std::string(kTag) + "cannot keep the native state in " + dataFolder_);
  }
}

JavaValue PublisherLibrary::SetCallback(const JavaArgs& a) {
  auto object = a.Get<std::shared_ptr<engine::JavaObject>>(0);
  auto* proxy = dynamic_cast<engine::JavaProxy*>(object.get());
  // A null object passes this test and clears the callback. Any other object must be a proxy that
  // implements the callback interface, and a refused one leaves the earlier callback in place.
  if (object && (!proxy || !proxy->Implements(kCallbackInterfaceName))) {
    throw JavaException("java.lang.IllegalArgumentException",
                        "the callback must implement " + std::string(kCallbackInterfaceName));
  }
  std::lock_guard lock(mutex_);
  callback_ = std::move(object);
  return {};
}

JavaValue PublisherLibrary::InitIfNeeded(const JavaArgs& a) {
  auto message = Json::parse(a.Get<std::string>(0), nullptr, false);
  if (!message.is_object()) throw JavaException("org.json.JSONException", "the start-up message is not a JSON object");
  (void)a.Get<std::string>(1);  // the platform defines: carried, not read by this library
  {
    std::lock_guard lock(mutex_);
    // The count rises only after the message has parsed, so a call with a broken message does not
    // use up the one real start-up. Later calls return without scheduling anything.
    if (initCalls_++ > 0) {
      engine::Log::Info(std::string(kTag) + "initIfNeeded: already initialised");
      return {};
    }
  }
  // The application key identifies the game to the publisher: checked, never written anywhere.
  const auto key = message.find("appKey");
  if (key == message.end() || !key->is_string() || key->get<std::string>().empty()) {
    engine::Log::Warning(std::string(kTag) + "initIfNeeded without an application key");
  }
  // Clamping keeps the progress between 0 and 1. A last state of 0 reports nothing, and below 2
  // the remote configuration is not delivered either.
  int last = std::clamp(config_.initLastState, 0, kLastInitState);
  int step = std::max(0, config_.initStepFrames);
  for (int n = 1; n <= last; ++n) {
    // With the default step of 2, state 1 is due after 2 frames with progress 1/7 and state 7
    // after 14 frames with progress 1. The remote configuration is due together with state 2,
    // after 4 frames.
    Schedule(n * step, "onInitStateChanged", JavaArgs::Of(n, static_cast<float>(n) / kLastInitState));
    if (n == 2 && config_.remoteConfigText) DeliverRemoteConfig(WithRiiUiConfig(*config_.remoteConfigText), n * step);
  }
  return {};
}

// Used for the start-up delivery only; a text passed straight to DeliverRemoteConfig does not get
// the offers' document.
std::string PublisherLibrary::WithRiiUiConfig(const std::string& text) const {
  if (!config_.rii.enabled || !config_.rii.uiConfigText) return text;
  auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return text;  // a broken delivery stays broken
  std::string document = *config_.rii.uiConfigText;
  const std::string placeholder = "http://pictures.invalid";
  std::string origin = pictures_ ? pictures_->Origin() : std::string();
  if (!origin.empty()) {
    // The search resumes after the inserted origin, so inserted text is not scanned again and the
    // loop ends even if the origin contained the placeholder. Without an origin the placeholder
    // stays in the document.
    for (std::size_t at = 0; (at = document.find(placeholder, at)) != std::string::npos; at += origin.size()) {
      document.replace(at, placeholder.size(), origin);
    }
  }
  // The document goes in as one string value, not as nested JSON, so the reader has to parse it a
  // second time.
  json["game_settings"]["rii_config_ui"] = document;
  return json.dump(2);
}

JavaValue PublisherLibrary::ShowAd(const std::string& place, bool rewardedKind) {
  {
    std::lock_guard lock(mutex_);
    // The test and the count share one lock, so two calls at the same time cannot both find the
    // screen free.
    const bool blocked = adsOpen_ > 0 && !config_.overlappingShows;
    if (blocked || !config_.Available(place, rewardedKind) || !config_.Shows(place)) return false;
    ++adsOpen_;
    // A show accepted at frame 100 with the default 60 frames is listed as closing at frame 160.
    // The minimum of 1 here must match the delay scheduled below, or the card's countdown would
    // disagree with the real closing.
    openAds_.emplace_back(place, thread_.Frame() + std::max(1, config_.adCloseFrames));
  }
  bool rewarded = config_.Rewarded(place);
  thread_.Schedule(std::max(1, config_.adCloseFrames), [this, rewardedKind, rewarded] {
    {
      std::lock_guard lock(mutex_);
      --adsOpen_;
      // Removing the front is right because every show has the same delay, so the oldest is the
      // first to close.
      if (!openAds_.empty()) openAds_.pop_front();
    }
    // The show is already taken off the books and the lock released, so the game can ask for or
    // open the next ad from within this callback.
    if (rewardedKind) {
      Callback("onRewardedClosed", JavaArgs::Of(rewarded));
    } else {
      Callback("onInterstitialClosed", {});
    }
  });
  return true;
}

std::shared_ptr<engine::JavaClassDefinition> PublisherLibrary::MakeDefinition() {
  auto c = std::make_shared<engine::JavaClassDefinition>(kBridgeClassName);
  // Wraps each body so that Intercept sees the call first and can answer in its place. The stored
  // lambdas hold a plain pointer to this library, which is why Shutdown must unregister the
  // definition before the object goes.
  auto method = [this, &c](const char* name, std::function<JavaValue(const JavaArgs&)> body) {
    c->StaticMethod(name, [this, name = std::string(name), body = std::move(body)](const JavaArgs& a) {
      if (auto answer = Intercept(name, a)) return *answer;
      return body(a);
    });
  };
  auto track = [this](Json line) { Analytics(std::move(line)); };

  method("initIfNeeded", [this](const JavaArgs& a) { return InitIfNeeded(a); });
  method("setCallback", [this](const JavaArgs& a) { return SetCallback(a); });
  method("showBanner", [this](const JavaArgs&) {
    Schedule(1, "onBannerShown", {});
    return JavaValue();
  });
  method("isInterstitialAvailable", [this](const JavaArgs& a) {
    std::string place = a.Get<std::string>(0);
    (void)a.Get<std::int32_t>(1);
    std::lock_guard lock(mutex_);
    // The same test as in ShowAd except for Shows, so a placement configured to refuse its shows
    // is still reported as available here.
    return JavaValue((adsOpen_ == 0 || config_.overlappingShows) && config_.Available(place, false));
  });
  method("showInterstitial", [this](const JavaArgs& a) {
    (void)a.Get<std::int32_t>(1);
    std::string place = a.Get<std::string>(0);
    // An accepted offer takes the place of the interstitial: the kit is told true, but no show is
    // opened and no interstitial close is scheduled from here.
    if (rii_->TryOffer(place, Frame())) return JavaValue(true);
    return ShowAd(place, false);
  });
  method("isRewardedAvailable", [this](const JavaArgs& a) {
    std::string place = a.Get<std::string>(0);
    std::lock_guard lock(mutex_);
    return JavaValue((adsOpen_ == 0 || config_.overlappingShows) && config_.Available(place, true));
  });
  method("showRewarded", [this](const JavaArgs& a) { return ShowAd(a.Get<std::string>(0), true); });
  // Offers are off unless the configuration's "rii" section switches them on.
  method("showRewardInsteadInterstitial", [this](const JavaArgs& a) {
    std::string place = a.Get<std::string>(0);
    (void)a.Get<std::int32_t>(1);
    return JavaValue(rii_->AnswerOffer(place, Frame()));
  });
  method("handleRewardInsteadInterstitialAction", [this](const JavaArgs& a) {
    rii_->OnAction(a.Get<std::int32_t>(0));
    return JavaValue();
  });
  method("trackEvent", [track](const JavaArgs& a) {
    track(Json{{"call", "trackEvent"},
               {"name", a.Get<std::string>(0)},
               {"param1", a.Get<std::int64_t>(1)},
               {"param2", a.Get<std::int64_t>(2)},
               {"param3", a.Get<std::int64_t>(3)},
               {"param4", a.Get<std::int64_t>(4)},
               {"extra1", a.Get<std::string>(5)},
               {"extra2", a.Get<std::string>(6)},
               {"tag", a.Get<std::string>(7)},
               {"context", a.Get<std::string>(8)}});
    return JavaValue();
  });
  // Both calls take the same arguments. The name is captured as a pointer, which stays valid after
  // the loop because it points to a string literal.
  for (const char* name : {"trackLevelStarted", "trackLevelCompleted"}) {
    method(name, [track, name](const JavaArgs& a) {
      track(Json{{"call", name},
                 {"level", a.Get<std::int32_t>(0)},
                 {"score", a.Get<std::int64_t>(1)},
                 {"number", a.Get<std::int32_t>(2)},
                 {"extra1", a.Get<std::string>(3)},
                 {"extra2", a.Get<std::string>(4)},
                 {"tag", a.Get<std::string>(5)},
                 {"context", a.Get<std::string>(6)}});
      return JavaValue();
    });
  }
  method("trackApplicationLoaded", [track](const JavaArgs&) {
    track(Json{{"call", "trackApplicationLoaded"}});
    return JavaValue();
  });
  method("showCustomRateAppPopup", [this](const JavaArgs& a) {
    (void)a.Get<std::int32_t>(0);
    std::lock_guard lock(mutex_);
    rateShown_ = true;
    // Saved while the lock is still held, as SaveStateLocked requires, so the flag is on disk
    // before the kit gets its answer.
    SaveStateLocked();
    return JavaValue(true);
  });
  method("getRateAppStatus", [this](const JavaArgs&) { return JavaValue(RateShown()); });
  method("revokeGdprConsent", [this](const JavaArgs&) {
    std::lock_guard lock(mutex_);
    consentRevoked_ = true;
    SaveStateLocked();
    return JavaValue();
  });
  method("isGdprApplicable", [this](const JavaArgs&) { return JavaValue(config_.gdprApplicable); });
  method("openSupportPage", [this](const JavaArgs& a) {
    const std::string extra = a.Get<std::string>(0);
    if (printToConsole_) {
      std::cout << "Support request: extra \"" << extra << "\"; answer \"" << config_.supportAnswer << "\"" << std::endl;
    }
    const bool result = config_.supportResult;
    // The answer text is returned at once and the result follows later, at least one frame on. The
    // console flag is read again at that time, on the native thread, which is why it is atomic.
    thread_.Schedule(std::max(1, config_.supportResultFrames), [this, result] {
      if (printToConsole_) std::cout << "Support result: " << (result ? "true" : "false") << std::endl;
      Callback("onSupportResult", JavaArgs::Of(result));
    });
    return JavaValue(config_.supportAnswer);
  });
  method("setExternalData", [](const JavaArgs& a) {
    (void)a.Get<std::string>(0);
    (void)a.Get<std::string>(1);
    return JavaValue();
  });
  method("isAdsDisabled", [this](const JavaArgs&) { return JavaValue(config_.adsDisabled); });
  method("showYorvoCatalogue", [this](const JavaArgs& a) {
    Schedule(1, "onYorvoCatalogueShown", JavaArgs::Of(a.Get<std::string>(0)));
    return JavaValue();
  });
  method("trackYorvoCatalogueOffer", [track](const JavaArgs& a) {
    track(Json{{"call", "trackYorvoCatalogueOffer"}, {"source", a.Get<std::string>(0)}});
    return JavaValue();
  });
  method("isInPlayAvailable", [this](const JavaArgs&) { return JavaValue(config_.inPlayAvailable); });
  method("showInPlay", [this](const JavaArgs& a) {
    // The four numbers are read as integers but do not affect the answer.
    for (std::size_t i = 0; i < 4; ++i) (void)a.Get<std::int32_t>(i);
    return JavaValue(config_.inPlayAvailable);
  });
  method("hideInPlay", [](const JavaArgs&) { return JavaValue(); });
  method("getBestLoadedInPlayAd", [this](const JavaArgs&) { return JavaValue(config_.bestInPlayAd.dump()); });
  method("isUserLoggedIn", [this](const JavaArgs&) { return JavaValue(LoggedIn()); });
  method("yorvoLogin", [this](const JavaArgs&) {
    {
      std::lock_guard lock(mutex_);
      loggedIn_ = true;
      // The flag is set and saved before the callback is queued, so a game that asks
      // isUserLoggedIn from within it gets true.
      SaveStateLocked();
    }
    Schedule(1, "onLogInStateChanged", JavaArgs::Of(true));
    return JavaValue();
  });
  method("openYorvoProfile", [](const JavaArgs&) { return JavaValue(); });
  method("getRuntimeInfo", [this](const JavaArgs&) { return JavaValue(config_.runtimeInfo.dump()); });
  // The library's debug console: it keeps the kit's lines, as the phone's log would.
  method("debugConsoleLog", [this](const JavaArgs& a) {
    // The second argument is put in front of the first: a call with "ready" and "Ads" keeps the
    // line "Ads: ready".
    std::string line = a.Get<std::string>(1) + ": " + a.Get<std::string>(0);
    std::lock_guard lock(mutex_);
    // Room is made before adding, so the list never exceeds 500 lines; the 501st pushes out the
    // oldest.
    if (console_.size() >= kConsoleLines) console_.erase(console_.begin());
    console_.push_back(std::move(line));
    return JavaValue();
  });
  return c;
}

}  // namespace native
