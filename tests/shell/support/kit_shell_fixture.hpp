#pragma once
// The shell fixture with the publisher kit started on the scriptable native library, whose files
// (analytics.jsonl among them) land in the test's data folder. The kit's ad clock moves with the
// stepped frames, so its half-second answer cache expires as game time passes. Tests that need a library configured
// otherwise call StartKit themselves before anything else.

#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "kit/kit_statics.hpp"
#include "kit/managers/ads_manager.hpp"
#include "tests/shell/support/shell_fixture.hpp"
#include "tests/support/kit_session.hpp"

namespace shelltest {

class KitShellFixture : public ShellFixture {
 protected:
  KitShellFixture() { YorvoKitInternal::ResetKitStatics(); }
  ~KitShellFixture() override {
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
  }

  void StartKit(native::PublisherConfig config = testsupport::KitSession::FastConfig()) {
    kit = std::make_unique<testsupport::KitSession>(World(), std::move(config), Dir());
    UseSteppedAdsClock();
    kit->Start([this] { Step(); });
  }
  // The kit's ads answer cache on the clock that moves with the stepped frames.
  void UseSteppedAdsClock() { YorvoKitInternal::AdsManager::Instance().SetClock(adsClock_); }
  void Step(int frames = 1) override {
    for (int i = 0; i < frames; ++i) {
      adsClock_->Advance(kDt);
      ShellFixture::Step();
    }
  }
  native::ScriptablePublisherLibrary& Library() { return kit->Library(); }

  std::unique_ptr<testsupport::KitSession> kit;

 private:
  std::shared_ptr<engine::ManualClock> adsClock_ = std::make_shared<engine::ManualClock>();
};

}  // namespace shelltest
