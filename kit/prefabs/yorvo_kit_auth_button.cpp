/*
 * Shows a login or a profile button and passes their taps on to QVManager. Taps are listened to
 * only between OnEnable and OnDisable, while the configuration's two events are followed from
 * Start until OnDestroy, so an update can show the object again after RefreshState has hidden it.
 * Both events end in RefreshState, which asks the managers for the current state and does not use
 * the event's argument.
 */
#include "kit/prefabs/yorvo_kit_auth_button.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/selectables/button.hpp"
#include "kit/config/remote_config.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"

namespace YorvoKitInternal {

namespace {
using Tap = engine::SerializedEvent<>::Handler;
}

const std::shared_ptr<YorvoKitConfig>& YorvoKitAuthButton::Config() const { return QVManager::Instance().Config(); }

void YorvoKitAuthButton::VisitFields(engine::FieldVisitor& v) {
  v.Field("loginButton", loginButton);
  v.Field("profileButton", profileButton);
}

void YorvoKitAuthButton::OnEnable() {
  if (!loginButton.IsAlive() || !profileButton.IsAlive()) {
    engine::Log::Error("[YorvoKitAuthButton] " + Name() + ": the login button or the profile button is not assigned");
    GetGameObject().SetActive(false);
    return;
  }
  // The handler is bound to this component and method, and OnDisable builds the same binding again
  // to remove it. Change both places together, or taps stay connected after a disable.
  loginButton->OnClick().AddListener(Tap::Bind(this, &YorvoKitAuthButton::OnLogInClicked));
  profileButton->OnClick().AddListener(Tap::Bind(this, &YorvoKitAuthButton::OnProfileClicked));
}

void YorvoKitAuthButton::OnDisable() {
  // Each handle is checked by itself, so a button that is already gone does not stop the other
  // from losing its listener.
  if (auto* login = loginButton.Get()) login->OnClick().RemoveListener(Tap::Bind(this, &YorvoKitAuthButton::OnLogInClicked));
  if (auto* profile = profileButton.Get()) {
    profile->OnClick().RemoveListener(Tap::Bind(this, &YorvoKitAuthButton::OnProfileClicked));
  }
}

void YorvoKitAuthButton::Start() {
  const std::shared_ptr<YorvoKitConfig>& config = Config();
  // Bound to this component: a handler outliving it is skipped and dropped by the event.
  config->onLogInStateChanged.Add(this, &YorvoKitAuthButton::OnLogInStateChanged);
  config->remoteConfigUpdated.Add(this, &YorvoKitAuthButton::OnRemoteConfigUpdated);
  // Held weakly, so this component does not keep an old configuration alive; OnDestroy has nothing
  // to remove once it is gone.
  _listenedConfig = config;
  RefreshState();
}

void YorvoKitAuthButton::OnDestroy() {
  if (auto config = _listenedConfig.lock()) {
    config->onLogInStateChanged.Remove(this, &YorvoKitAuthButton::OnLogInStateChanged);
    config->remoteConfigUpdated.Remove(this, &YorvoKitAuthButton::OnRemoteConfigUpdated);
  }
  _listenedConfig.reset();
}

void YorvoKitAuthButton::OnLogInStateChanged(bool) { RefreshState(); }
void YorvoKitAuthButton::OnRemoteConfigUpdated() { RefreshState(); }
void YorvoKitAuthButton::OnLogInClicked() { QVManager::Instance().YorvoAuthLogin(); }
void YorvoKitAuthButton::OnProfileClicked() { QVManager::Instance().YorvoAuthProfile(); }

void YorvoKitAuthButton::RefreshState() {
  if (!QVManager::Instance().IsInitialized()) {
    GetGameObject().SetActive(false);
    engine::Log::Error("[YorvoAuth] YorvoKit is not initialized! Please initialize YorvoKit first.");
    return;
  }
  const bool visible = RemoteConfigManager::Instance().Config()->runtime.yorvo_auth == 1;
  const bool loggedIn = QVManager::Instance().IsYorvoAuthLoggedIn();
  // This switches the component's own object. With yorvo_auth at 0 everything is hidden and the
  // two buttons keep their last state; at 1 with a logged-in player, profile is on and login is
  // off.
  GetGameObject().SetActive(visible);
  if (!visible) return;
  if (auto* login = loginButton.Get()) login->GetGameObject().SetActive(!loggedIn);
  if (auto* profile = profileButton.Get()) profile->GetGameObject().SetActive(loggedIn);
}

}  // namespace YorvoKitInternal
