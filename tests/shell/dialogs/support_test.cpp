// The support dialog from its shipped panel scene and the in-level support button, driven by taps:
// its fades, the withdraw-consent button by the kit's answer, each control's haptic and what it
// reaches (the native library, the URL opener), the cross-promotion slot around the dialog, and the
// privacy host setting.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectables/button.hpp"
#include "kit/managers/qv_manager.hpp"
#include "shell/dialogs/privacy_policy.hpp"
#include "shell/dialogs/support_button.hpp"
#include "shell/dialogs/support_panel.hpp"
#include "tests/shell/support/screen_fixture.hpp"

namespace {

// The tests open the dialog, tap its controls and check what leaves it: recorded library calls,
// opened URLs, haptics and the group alpha that the fades move. Start brings up the kit, the sound
// and the listener that fills submitted, so it comes before a dialog opens and again after each
// Restart. MakeHud builds a small in-level screen whose support button and promotion slot share
// one wrapper, which lets a test watch the slot while the dialog opens and closes. The privacy
// host test needs no dialog: it works on PrivacyPolicy's static state and resets it before each
// case.
class Support : public shelltest::ScreenFixture {
 protected:
  void Start(native::PublisherConfig config = testsupport::KitSession::FastConfig()) {
    StartKit(std::move(config));
    StartSoundAndHaptics();
    // Keeps the answers in order of arrival; one can come some steps after its request, so a test
    // steps before it reads them.
    YorvoKitInternal::QVManager::Instance().Config()->onSupportRequestSubmitted.Add([this](bool ok) { submitted.push_back(ok); });
  }
  engine::GameObject* Control(const std::string& name) { return Find("Support", "Support/Dummy/Window/" + name); }
  engine::CanvasGroup* Group() { return Find("Support", "Support/Dummy")->GetComponent<engine::CanvasGroup>(); }

  // The in-level screen's part: a canvas with the support button and the promotion slot's holder.
  SupportButton* MakeHud(bool promoShowing) {
    auto* hud = World().CreateGameObject("Hud");
    auto* rect = hud->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    hud->AddComponent<engine::Canvas>();
    hud->AddComponent<engine::GraphicRaycaster>();
    promo = hud->AddComponent<GameModes::Sliced::Core::YorvoPromoWrapper>();
    // The slot's state before the tap is what the button has to remember and bring back later.
    if (promoShowing) promo->ShowYorvoPromo();
    auto* buttonObject = engine::GameObject::Create("SupportButton", hud->GetTransform());
    auto* buttonRect = buttonObject->AddComponent<engine::RectTransform>();
    // Both anchors are at one point, so the size delta is the button's whole size, 80 by 80.
    buttonRect->SetAnchorMin({0, 0});
    buttonRect->SetAnchorMax({0, 0});
    buttonRect->SetAnchoredPosition({60, 60});
    buttonRect->SetSizeDelta({80, 80});
    // Taps are found by ray casting against graphics, so the button needs an Image to be hit.
    buttonObject->AddComponent<engine::Image>();
    auto* button = buttonObject->AddComponent<engine::Button>();
    auto* support = buttonObject->AddComponent<SupportButton>();
    // Set by hand because this button is built in code and has no scene to fill the reference.
    support->_yorvoPromoWrapper = promo;
    button->OnClick().AddListener([support] { support->OpenSupportScreen(); });
    Step();
    return support;
  }

  std::vector<bool> submitted;
  // Belongs to the hud object, not to the fixture. MakeHud sets it anew after each Restart; it
  // stays null in tests without a hud.
  GameModes::Sliced::Core::YorvoPromoWrapper* promo = nullptr;
};

TEST_F(Support, TheDialogFadesInAndShowsWithdrawConsentOnlyWhenTheKitSaysConsentRulesApply) {
  struct Case {
    const char* name;
    bool applicable;
    bool fails;
    bool shown;
  };
  // The last row keeps the rules applicable but makes the question itself fail, so it shows that a
  // missing answer hides the button just as a no does.
  for (const Case& c : std::vector<Case>{{"applies", true, false, true}, {"does not apply", false, false, false},
                                         {"no answer", true, true, false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    native::PublisherConfig config = testsupport::KitSession::FastConfig();
    config.gdprApplicable = c.applicable;
    Start(config);
    // Set after the kit has started and before the dialog opens, so that the failure meets the
    // dialog's question.
    if (c.fails) Library().Fail("isGdprApplicable");
    ui->ShowUiPanel(SupportPanel::kPanelName, false);
    // Stops at the step where the dialog's root appears, so the start of the 0.2 s fade can still
    // be seen.
    for (int i = 0; i < 120 && !Find("Support", "Support"); ++i) Step();
    ASSERT_NE(Find("Support", "Support"), nullptr);
    Step();
    EXPECT_LT(Group()->Alpha(), 0.2f) << "the fade has just begun";
    // About half of the 0.2 s fade. The wide limits, 0.3 to 1, leave room for the length of a
    // step.
    Seconds(0.1f);
    EXPECT_GT(Group()->Alpha(), 0.3f);
    EXPECT_LT(Group()->Alpha(), 1.0f) << "0.2 s in all";
    // 0.1 and 0.15 s make 0.25 s, past the end of the fade, so the alpha must be exactly 1.
    Seconds(0.15f);
    EXPECT_EQ(Group()->Alpha(), 1.0f);
    EXPECT_EQ(Control("WithdrawConsent")->ActiveSelf(), c.shown);
  }
}

TEST_F(Support, EachControlGivesALightImpactAndReachesWhatItNames) {
  native::PublisherConfig config = testsupport::KitSession::FastConfig();
  config.gdprApplicable = true;
  Start(config);
  ASSERT_TRUE(PrivacyPolicy::SetHost("help.example.org"));
  ASSERT_TRUE(ShowPanel(SupportPanel::kPanelName));
  Seconds(0.3f);

  Library().ClearCalls();
  // Cleared again before each control, so every check for one light impact speaks of a single tap
  // and not of a running total.
  device->ClearRecords();
  ASSERT_TRUE(Tap(Control("SupportButton")));
  EXPECT_EQ(LightImpacts(), 1);
  ASSERT_EQ(Library().CountOf("openSupportPage"), 1);
  EXPECT_EQ(Library().CallsOf("openSupportPage")[0].args.Get<std::string>(0), "");
  Step(3);
  EXPECT_EQ(submitted, std::vector<bool>{true}) << "the library's answer reaches the kit's listeners";

  device->ClearRecords();
  ASSERT_TRUE(Tap(Control("PrivacyButton")));
  EXPECT_EQ(LightImpacts(), 1);
  // The host set above, placed between the scheme and the fixed path; the list also shows that one
  // tap opens one page.
  EXPECT_EQ(urls->Opened(), std::vector<std::string>{"https://help.example.org/privacy-policy"});

  device->ClearRecords();
  ASSERT_TRUE(Tap(Control("WithdrawConsent")));
  EXPECT_EQ(LightImpacts(), 1);
  EXPECT_EQ(Library().CountOf("revokeGdprConsent"), 1);
  EXPECT_TRUE(Library().ConsentRevoked());

  device->ClearRecords();
  ASSERT_TRUE(Tap(Control("Close")));
  EXPECT_EQ(LightImpacts(), 1);
  EXPECT_TRUE(ui->IsShowed(SupportPanel::kPanelName)) << "it fades out first";
  // Halfway through the closing fade the group is still partly visible; the further 0.4 s leave
  // ample time for the hiding and the unloading of the scene.
  Seconds(0.1f);
  EXPECT_GT(Group()->Alpha(), 0.0f);
  Seconds(0.4f);
  EXPECT_FALSE(ui->IsShowed(SupportPanel::kPanelName));
  EXPECT_EQ(World().Scenes().GetSceneByName(SupportPanel::kPanelName), nullptr) << "the panel scene is unloaded";
}

TEST_F(Support, TheButtonHidesThePromotionSlotWhileTheDialogIsOpenAndRestoresItByTheRule) {
  struct Case {
    const char* name;
    bool showingBefore;
    bool doubleTap;        // a second tap while the dialog loads
    bool otherPanelOnTop;  // another panel shown over it while it is open
    bool restored;
  };
  // The slot comes back only if it was showing before the tap and no other panel is open when the
  // dialog closes. Each row changes one condition of the first, and the double tap must change
  // nothing.
  for (const Case& c : std::vector<Case>{{"shown before", true, false, false, true},
                                         {"hidden before (during play)", false, false, false, false},
                                         {"a second tap while it loads", true, true, false, true},
                                         {"another panel on top at the close", true, false, true, false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Start();
    SupportButton* button = MakeHud(c.showingBefore);
    engine::GameObject* buttonObject = &button->GetGameObject();
    device->ClearRecords();
    ASSERT_TRUE(Tap(buttonObject));
    EXPECT_FALSE(promo->IsShowing()) << "the slot hides while the dialog is open";
    // The slot is already hidden at this point. If a second tap noted its state again, it would
    // remember "hidden" and the slot would not return at the close.
    if (c.doubleTap) ASSERT_TRUE(Tap(buttonObject));
    EXPECT_EQ(LightImpacts(), 1) << "a tap while the dialog loads or shows does nothing";
    for (int i = 0; i < 120 && !ui->IsShowed(SupportPanel::kPanelName); ++i) Step();
    ASSERT_TRUE(ui->IsShowed(SupportPanel::kPanelName));
    Seconds(0.3f);
    if (c.doubleTap) {
      ASSERT_TRUE(Tap(buttonObject));  // the button lies under the dialog's shade: the shade takes it
      EXPECT_EQ(LightImpacts(), 1);
    }
    // The rate dialog is still open when the support dialog closes, so the slot must not return
    // beneath it.
    if (c.otherPanelOnTop) ASSERT_TRUE(ShowPanel("RateUs"));
    ASSERT_TRUE(Tap(Control("Close")));
    Seconds(0.5f);
    ASSERT_FALSE(ui->IsShowed(SupportPanel::kPanelName));
    EXPECT_EQ(promo->IsShowing(), c.restored);
  }
}

TEST_F(Support, APrivacyHostThatIsNotAPlainHostNameIsRefusedWithAnErrorAndTheDefaultStays) {
  struct Case {
    std::string host;
    bool accepted;
  };
  // The host is put into a URL, where a slash, a colon or an at sign would give the rest another
  // meaning. A single label such as localhost is enough, but a label may not be empty or begin or
  // end with a hyphen. The last row's label has 64 letters, one more than the 63 that DNS allows.
  const std::vector<Case> cases = {
      {"example.com", true},        {"help-desk.example.org", true}, {"localhost", true},
      {"", false},                  {"evil.com/path", false},        {"user@example.com", false},
      {"example.com:8080", false},  {"-bad.example.com", false},     {"bad-.example.com", false},
      {"a..b", false},              {"exa mple.com", false},         {"https://example.com", false},
      {std::string(64, 'a') + ".com", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    // Without this a refused host would leave the one accepted in an earlier row, not the default.
    PrivacyPolicy::Reset();
    // The log keeps growing over the rows, so only the difference counts: one error for a refused
    // host, none for an accepted one.
    const int errors = log.Errors();
    EXPECT_EQ(PrivacyPolicy::SetHost(c.host), c.accepted);
    EXPECT_EQ(PrivacyPolicy::Host(), c.accepted ? c.host : std::string(PrivacyPolicy::kDefaultHost));
    EXPECT_EQ(log.Errors() - errors, c.accepted ? 0 : 1);
    if (!c.accepted) EXPECT_TRUE(log.Contains("\"" + c.host + "\""));
  }
  // The settings file: its host, a bad one, and a broken file.
  struct FileCase {
    const char* text;
    std::string host;
  };
  // After the good file come a host that breaks the rule, a number in place of a string, and text
  // that is not JSON; each leaves the default host in force.
  for (const FileCase& f : std::vector<FileCase>{{R"({"host": "policy.example.net"})", "policy.example.net"},
                                                 {R"({"host": "x/y"})", PrivacyPolicy::kDefaultHost},
                                                 {R"({"host": 7})", PrivacyPolicy::kDefaultHost},
                                                 {"{broken", PrivacyPolicy::kDefaultHost}}) {
    SCOPED_TRACE(f.text);
    PrivacyPolicy::Reset();
    Write("privacy.json", f.text);
    PrivacyPolicy::LoadFile(Dir() + "/privacy.json");
    EXPECT_EQ(PrivacyPolicy::Host(), f.host);
  }
  // The shipped setting.
  PrivacyPolicy::Reset();
  // The error count is compared as well as the URL, since a file that does not load still leaves a
  // default host to build a URL from.
  const int errors = log.Errors();
  PrivacyPolicy::LoadFile(std::string(PUZZLE_SOURCE_DIR) + "/content/settings/privacy.json");
  EXPECT_EQ(log.Errors(), errors);
  EXPECT_EQ(PrivacyPolicy::Url(), "https://privacy.example.com/privacy-policy");
}

TEST_F(Support, TheOpenDialogMatchesItsReferencePicture) {
  native::PublisherConfig config = testsupport::KitSession::FastConfig();
  // Consent rules apply here so that the withdraw-consent button is part of the picture.
  config.gdprApplicable = true;
  Start(config);
  ASSERT_TRUE(ShowPanel(SupportPanel::kPanelName));
  // Longer than the 0.2 s fade, so the dialog is compared at full opacity.
  Seconds(0.3f);
  testsupport::ExpectMatchesReference(Screenshot(), std::string(PUZZLE_SOURCE_DIR) + "/tests/shell/fixtures/support_reference.png");
}

}  // namespace
