// The screenshot tools' safe-area fitter against the framework's: the same anchors in every case of
// the table (no insets, a notch weighed by half, every side its own weight, a notch with every weight
// 0, a landscape notch, a screen without size), an area applied once per change, and an object
// without a rectangle.

#include <gtest/gtest.h>

#include <string>

#include "devtools/screenshot_maker/safe_area_applier.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/ui/safe_area.hpp"

namespace {

using Quelvar::Core::Ui::SafeArea;
using Quelvar::ScreenshotMaker::SafeAreaApplier;

// Fits the same rectangle with SafeAreaApplier and with the framework's SafeArea and checks the
// resulting anchors. MakeFitter builds either one on an inactive object, so that anchors and
// weights are in place before SetActive(true) triggers the fit; the screen data must be set by
// then too. The two separate tests cover switching off and on again, and an object with no
// RectTransform. The designed anchors differ from 0 and 1, which makes an untouched rectangle
// distinguishable from a fitted one.
const engine::Vector2 kDesignedMin{0.1f, 0.2f};
const engine::Vector2 kDesignedMax{0.9f, 0.8f};

// Works for any component that has these four multiplier fields under the same names. The world
// owns the object; the returned rectangle is also the way back to it through GetGameObject.
template <class Fitter>
engine::RectTransform* MakeFitter(engine::World& world, const char* name, SafeArea::Multipliers m) {
  engine::GameObject* object = world.CreateGameObject(name);
  // Without this, AddComponent would enable the fitter at once, and it would fit with its default
  // weights before the lines below set them.
  object->SetActive(false);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin(kDesignedMin);
  rect->SetAnchorMax(kDesignedMax);
  auto* fitter = object->AddComponent<Fitter>();
  fitter->m_leftNotSafeAreaMultiplier = m.left;
  fitter->m_rightNotSafeAreaMultiplier = m.right;
  fitter->m_topNotSafeAreaMultiplier = m.top;
  fitter->m_bottomNotSafeAreaMultiplier = m.bottom;
  return rect;
}

struct ApplierCase {
  const char* name;
  int width, height;
  engine::Rect safe;
  SafeArea::Multipliers multipliers;
  engine::Vector2 anchorMin, anchorMax;
};
// GoogleTest picks this up for its messages and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ApplierCase& c, std::ostream* os) { *os << c.name; }

class SafeAreaApplierFit : public ::testing::TestWithParam<ApplierCase> {};

TEST_P(SafeAreaApplierFit, SetsTheSameAnchorsAsTheFrameworkFitter) {
  const ApplierCase& c = GetParam();
  engine::World world;
  world.ScreenData().width = c.width;
  world.ScreenData().height = c.height;
  world.ScreenData().safeArea = c.safe;
  engine::RectTransform* applier = MakeFitter<SafeAreaApplier>(world, "applier", c.multipliers);
  engine::RectTransform* framework = MakeFitter<SafeArea>(world, "framework", c.multipliers);
  applier->GetGameObject().SetActive(true);
  framework->GetGameObject().SetActive(true);
  // Both fitters are held against the numbers in the table and not against each other, so a
  // mistake they shared would still fail.
  for (engine::RectTransform* rect : {applier, framework}) {
    SCOPED_TRACE(rect->GetGameObject().Name());
    EXPECT_NEAR(rect->AnchorMin().x, c.anchorMin.x, 1e-5f);
    EXPECT_NEAR(rect->AnchorMin().y, c.anchorMin.y, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().x, c.anchorMax.x, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().y, c.anchorMax.y, 1e-5f);
  }
}

// A worked row, NotchOnTopAtHalf: the inset is 1920 - 1800 = 120, weighed by 0.5 it is 60, so the
// upper anchor is 1860 / 1920 = 0.96875. Once an inset counts, the designed anchors are replaced
// and not scaled: the other sides go to 0 and 1. Empty braces for the multipliers weigh fully, as
// the landscape row's 88 / 1920 shows. The names become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeAreaApplierFit,
    ::testing::Values(
        ApplierCase{"NoInsetsKeepsTheDesign", 1080, 1920, {0, 0, 1080, 1920}, {}, kDesignedMin, kDesignedMax},
        ApplierCase{"NotchOnTopAtHalf", 1080, 1920, {0, 0, 1080, 1800}, {1, 1, 0.5f, 1}, {0, 0}, {1, (1920 - 60) / 1920.0f}},
        // Insets: left 20, bottom 30, right 60, top 90; weights left 1, right 0.5, top 0, bottom 0.
        ApplierCase{"EverySideWeighed", 1080, 1920, {20, 30, 1000, 1800}, {1, 0.5f, 0, 0}, {20 / 1080.0f, 0}, {1 - 30 / 1080.0f, 1}},
        // Weighed away entirely, the notch leaves the whole screen: the design stays.
        ApplierCase{"NotchWithEveryWeightZero", 1080, 1920, {0, 0, 1080, 1800}, {0, 0, 0, 0}, kDesignedMin, kDesignedMax},
        ApplierCase{"LandscapeNotchOnTheLeft", 1920, 1080, {88, 0, 1832, 1080}, {}, {88 / 1920.0f, 0}, {1, 1}},
        ApplierCase{"ZeroSizeScreenAppliesNothing", 0, 0, {0, 0, 0, 0}, {}, kDesignedMin, kDesignedMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeAreaApplierChanges, AreAppliedOncePerEnableAndOnlyWhenTheAreaDiffers) {
  engine::World world;
  world.ScreenData().width = 1080;
  world.ScreenData().height = 1920;
  world.ScreenData().safeArea = engine::Rect(0, 0, 1080, 1800);
  engine::RectTransform* rect = MakeFitter<SafeAreaApplier>(world, "applier", {});
  engine::GameObject& object = rect->GetGameObject();
  object.SetActive(true);
  EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1800 / 1920.0f);

  // A value the fitter would not produce here: a second fit would set the lower anchor back to 0,
  // so a surviving 0.25 proves that none took place.
  const engine::Vector2 marker{0.25f, 0.25f};
  rect->SetAnchorMin(marker);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_FLOAT_EQ(rect->AnchorMin().x, marker.x) << "the same area is not applied again";

  world.ScreenData().safeArea = engine::Rect(0, 0, 1080, 1920);
  EXPECT_FLOAT_EQ(rect->AnchorMin().x, marker.x) << "a change while enabled is not followed";
  // The new area is picked up on the next enable, so the object has to go off and on again.
  object.SetActive(false);
  object.SetActive(true);
  // After a notched area the full screen gives 0 and 1, not the designed anchors, which stay only
  // where no fit has happened before.
  EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.0f) << "the whole screen is applied after a notched one";
  EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1.0f);
  ASSERT_TRUE(object.GetComponent<SafeAreaApplier>()->m_lastAppliedSafeArea.has_value());
}

TEST(SafeAreaApplierChanges, AnObjectWithoutARectangleIsLeftAlone) {
  // The capture opens before AddComponent, because the object is active and the fitter is
  // therefore enabled within that call.
  engine::ScopedLogCapture log;
  engine::World world;
  world.ScreenData().width = 1080;
  world.ScreenData().height = 1920;
  world.ScreenData().safeArea = engine::Rect(0, 0, 1080, 1800);
  auto* applier = world.CreateGameObject("no rectangle")->AddComponent<SafeAreaApplier>();
  EXPECT_TRUE(applier->IsActiveAndEnabled());
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
