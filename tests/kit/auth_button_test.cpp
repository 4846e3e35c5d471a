// The account button: hidden before the kit is Done and while runtime.yorvo_auth is not 1, the
// login or the profile button by the login state, taps that reach the native account screens, a
// login change from the native thread, and listeners removed from the configuration they were added to.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/selectables/button.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/prefabs/yorvo_kit_auth_button.hpp"
#include "tests/kit/support/kit_fixture.hpp"

namespace {

using YorvoKitInternal::YorvoKitAuthButton;

class AuthButtonTest : public kittest::KitFixture {
 public:
  native::PublisherConfig AuthConfig(int yorvoAuth) {
    auto c = kittest::FastConfig();
    auto remote = nlohmann::json::parse(*c.remoteConfigText);
    remote["runtime"]["yorvo_auth"] = yorvoAuth;
    c.remoteConfigText = remote.dump();
    return c;
  }
  void LoggedInAtStart(bool loggedIn) {
    std::ofstream(std::filesystem::path(folder_) / "yorvokit_native_state.json")
        << nlohmann::json{{"consent_revoked", false}, {"rate_shown", false}, {"logged_in", loggedIn}}.dump();
  }

  // "Auth" with the two buttons below it; a missing one is not made.
  YorvoKitAuthButton* MakeButton(bool withLogin = true, bool withProfile = true) {
    root_ = world_.CreateGameObject("Auth");
    root_->SetActive(false);
    auto child = [&](const char* name) {
      auto* go = world_.CreateGameObject(name);
      go->GetTransform().SetParent(&root_->GetTransform(), false);
      return go->AddComponent<engine::Button>();
    };
    auto* auth = root_->AddComponent<YorvoKitAuthButton>();
    if (withLogin) login_ = child("Login"), auth->loginButton = login_;
    if (withProfile) profile_ = child("Profile"), auth->profileButton = profile_;
    root_->SetActive(true);
    return auth;
  }

  engine::GameObject* root_ = nullptr;
  engine::Button* login_ = nullptr;
  engine::Button* profile_ = nullptr;
};

TEST_F(AuthButtonTest, WhatIsShownByTheSwitchAndTheLoginState) {
  struct Case {
    int yorvoAuth;
    bool loggedIn;
    bool shown, loginShown, profileShown;
  };
  const std::vector<Case> cases = {
      {0, false, false, true, true}, {0, true, false, true, true}, {2, true, false, true, true},
      {1, false, true, true, false}, {1, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("yorvo_auth " + std::to_string(c.yorvoAuth) + (c.loggedIn ? ", logged in" : ", logged out"));
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    LoggedInAtStart(c.loggedIn);
    Library(AuthConfig(c.yorvoAuth));
    StartKit();
    ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
    MakeButton();
    Step();  // Start
    EXPECT_EQ(root_->ActiveSelf(), c.shown);
    EXPECT_EQ(login_->GetGameObject().ActiveSelf(), c.loginShown);
    EXPECT_EQ(profile_->GetGameObject().ActiveSelf(), c.profileShown);
    world_.Destroy(root_);
    Step();
  }
}

TEST_F(AuthButtonTest, BeforeTheKitIsDoneItHidesAndALoginFromTheNativeThreadShowsIt) {
  LoggedInAtStart(false);
  Library(AuthConfig(1));
  StartKit();  // the configuration is handed over now; Done comes frames later
  MakeButton();
  Step();
  EXPECT_FALSE(YorvoKit::isInitialized());
  EXPECT_FALSE(root_->ActiveSelf());
  EXPECT_TRUE(log_.Contains("[YorvoAuth] YorvoKit is not initialized! Please initialize YorvoKit first."));
  ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
  // The remote configuration arrived before Done, so only the login change shows the button.
  EXPECT_FALSE(root_->ActiveSelf());
  login_->OnClick().Invoke();  // a hidden button takes no tap: nothing was bound while hidden
  EXPECT_EQ(Library().CountOf("yorvoLogin"), 0);
  YorvoKitInternal::QVManager::Instance().YorvoAuthLogin();  // the native side answers on its thread
  ASSERT_TRUE(StepUntil([&] { return root_->ActiveSelf(); }));
  EXPECT_FALSE(login_->GetGameObject().ActiveSelf());
  EXPECT_TRUE(profile_->GetGameObject().ActiveSelf());
  profile_->OnClick().Invoke();
  Step();
  EXPECT_EQ(Library().CountOf("openYorvoProfile"), 1);
}

TEST_F(AuthButtonTest, AMissingButtonIsNamedAndHidesTheComponent) {
  for (auto [withLogin, withProfile] : {std::pair{false, true}, std::pair{true, false}}) {
    log_.Sink().Clear();
    MakeButton(withLogin, withProfile);
    EXPECT_TRUE(log_.Contains("[YorvoKitAuthButton] Auth: the login button or the profile button is not assigned"));
    EXPECT_FALSE(root_->ActiveSelf());
    world_.Destroy(root_);
    Step();
  }
}

TEST_F(AuthButtonTest, ListenersLeaveTheConfigurationTheyWereAddedTo) {
  Library(AuthConfig(1));
  auto before = YorvoKitInternal::QVManager::Instance().Config();
  MakeButton();
  Step();
  EXPECT_EQ(before->onLogInStateChanged.Count(), 1);
  EXPECT_EQ(before->remoteConfigUpdated.Count(), 1);
  auto handed = StartKit();  // a configuration handed to init afterwards does not carry them
  ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
  ASSERT_NE(handed, before);
  EXPECT_EQ(handed->onLogInStateChanged.Count(), 0);
  world_.Destroy(root_);
  Step();
  EXPECT_EQ(before->onLogInStateChanged.Count(), 0);
  EXPECT_EQ(before->remoteConfigUpdated.Count(), 0);
}

}  // namespace
