#pragma once
// The publisher's player account on a screen: a login button while the player is logged out, a
// profile button while logged in, the whole component shown only while runtime.yorvo_auth is 1. It
// follows the login state and remote configuration updates through the kit configuration's
// listeners. A component owned by its object (placed in a scene file); main thread only.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Button;
}

namespace YorvoKitInternal {

class YorvoKitConfig;

class YorvoKitAuthButton final : public engine::Component {
 public:
  engine::Handle<engine::Button> loginButton;
  engine::Handle<engine::Button> profileButton;

  // The kit manager's current configuration.
  const std::shared_ptr<YorvoKitConfig>& Config() const;

  void OnLogInStateChanged(bool loggedIn);
  void OnRemoteConfigUpdated();
  void OnLogInClicked();
  void OnProfileClicked();
  void RefreshState();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The configuration the listeners were added to: they are removed from it, whichever configuration
  // is current by then.
  std::weak_ptr<YorvoKitConfig> _listenedConfig;
};

}  // namespace YorvoKitInternal
