// The safe-area fitter (weighted insets, applied once per change, nothing on a screen without size)
// and the pagination (page counts, the icon rule, stepping at the ends, the example paged by taps).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/engine_types.hpp"
#include "framework/framework_types.hpp"
#include "framework/ui/pagination/example/page_icon.hpp"
#include "framework/ui/pagination/example/page_icons_controller.hpp"
#include "framework/ui/pagination/example/pagination_example.hpp"
#include "framework/ui/pagination/page_arrows_controller_base.hpp"
#include "framework/ui/pagination/pagination.hpp"
#include "framework/ui/safe_area.hpp"
#include "tests/engine/support/ui_touch_scene.hpp"

namespace {

using Quelvar::Core::Ui::SafeArea;
using namespace UI::Pagination;

// Checks two UI components in small worlds built in code. The safe-area tests set the screen size
// and safe rectangle first, then enable the fitter's object and read the anchors that enabling
// left behind. The pagination tests wire the pagination, its icons, its arrows and the example on
// one inactive object, enable it, and then move through the pages by taps or direct calls, reading
// the page index, the icon colours and the arrows' visibility. The two anchors here are the design
// values, which show when a fitter has left its rectangle alone.
const engine::Vector2 kDesignedMin{0.1f, 0.2f};
const engine::Vector2 kDesignedMax{0.9f, 0.8f};

// Handles to one built object. The world is held by reference, so it must outlive this struct.
struct Fitter {
  engine::World& world;
  engine::GameObject* object;
  engine::RectTransform* rect;
  SafeArea* fitter;
};

// Returns the object still inactive, so that the designed anchors and the multipliers are in place
// before the fitter first runs. The caller sets the screen data and then activates it.
Fitter MakeFitter(engine::World& world, SafeArea::Multipliers m) {
  engine::GameObject* object = world.CreateGameObject("top bar");
  object->SetActive(false);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin(kDesignedMin);
  rect->SetAnchorMax(kDesignedMax);
  auto* fitter = object->AddComponent<SafeArea>();
  fitter->m_leftNotSafeAreaMultiplier = m.left;
  fitter->m_rightNotSafeAreaMultiplier = m.right;
  fitter->m_topNotSafeAreaMultiplier = m.top;
  fitter->m_bottomNotSafeAreaMultiplier = m.bottom;
  return {world, object, rect, fitter};
}

// The safe rectangle is in pixels with y counted from the bottom, the anchors are fractions of the
// screen, and the multipliers stand in the order left, right, top, bottom.
struct FitCase {
  const char* name;
  int width, height;
  engine::Rect safe;
  SafeArea::Multipliers multipliers;
  engine::Vector2 anchorMin, anchorMax;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class SafeAreaFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SafeAreaFit, SetsTheAnchorsToTheWeightedSafeArea) {
  const FitCase& c = GetParam();
  engine::World world;
  world.ScreenData().width = c.width;
  world.ScreenData().height = c.height;
  world.ScreenData().safeArea = c.safe;
  Fitter f = MakeFitter(world, c.multipliers);
  // Enabling is what triggers the fit, so the screen data must be complete by this line.
  f.object->SetActive(true);
  EXPECT_NEAR(f.rect->AnchorMin().x, c.anchorMin.x, 1e-5f);
  EXPECT_NEAR(f.rect->AnchorMin().y, c.anchorMin.y, 1e-5f);
  EXPECT_NEAR(f.rect->AnchorMax().x, c.anchorMax.x, 1e-5f);
  EXPECT_NEAR(f.rect->AnchorMax().y, c.anchorMax.y, 1e-5f);
}

// A safe height of 1800 on 1920 leaves 120 at the top; at weight 0.5 that is 60, so the top anchor
// is 1860 / 1920 = 0.96875. With every side weighed, the left keeps its 20 in full, the top gives
// 90 * 0.5 = 45, and the weights of 0 let the right and bottom reach the screen's edges. The first
// and last cases expect the designed anchors back: one has no insets to apply, the other has no
// size to divide by.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeAreaFit,
    ::testing::Values(FitCase{"NoInsetsKeepsTheDesign", 1080, 1920, {0, 0, 1080, 1920}, {}, kDesignedMin, kDesignedMax},
                      FitCase{"NotchOnTopAtHalf", 1080, 1920, {0, 0, 1080, 1800}, {1, 1, 0.5f, 1}, {0, 0}, {1, (1920 - 60) / 1920.0f}},
                      // Insets: left 20, bottom 30, right 60, top 90.
                      FitCase{"EverySideWeighed",
                              1080,
                              1920,
                              {20, 30, 1000, 1800},
                              {1, 0, 0.5f, 0},
                              {20 / 1080.0f, 0},
                              {1, (1920 - 45) / 1920.0f}},
                      FitCase{"ZeroSizeScreenAppliesNothing", 0, 0, {0, 0, 0, 0}, {}, kDesignedMin, kDesignedMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeAreaChanges, AreAppliedOncePerEnableAndOnlyWhenTheAreaDiffers) {
  engine::World world;
  world.ScreenData().width = 1080;
  world.ScreenData().height = 1920;
  world.ScreenData().safeArea = engine::Rect(0, 0, 1080, 1800);
  Fitter f = MakeFitter(world, {});
  f.object->SetActive(true);
  // Empty multipliers weigh the top inset in full: the anchor lands at 1800 / 1920, not part of
  // the way.
  EXPECT_FLOAT_EQ(f.rect->AnchorMax().y, 1800 / 1920.0f);

  // Any fit here would write 0 to the left anchor, so a marker of 0.25 that survives proves that
  // none ran.
  const engine::Vector2 marker{0.25f, 0.25f};
  f.rect->SetAnchorMin(marker);
  f.object->SetActive(false);
  f.object->SetActive(true);
  EXPECT_FLOAT_EQ(f.rect->AnchorMin().x, marker.x) << "the same area is not applied again";

  // The safe area now covers the whole screen. In the table a first enable with such an area keeps
  // the design, but here a notched area was applied before, so the next enable has to write the
  // full anchors.
  world.ScreenData().safeArea = engine::Rect(0, 0, 1080, 1920);
  EXPECT_FLOAT_EQ(f.rect->AnchorMin().x, marker.x) << "a change while enabled is not followed";
  f.object->SetActive(false);
  f.object->SetActive(true);
  EXPECT_FLOAT_EQ(f.rect->AnchorMin().x, 0.0f) << "the whole screen is applied after a notched one";
  EXPECT_FLOAT_EQ(f.rect->AnchorMax().y, 1.0f);
}

// ---- pagination ----

// A pagination on a 540 x 960 canvas: arrows at the bottom corners, an icon row between them, and
// the example's component handing over the counts when it starts.
struct PaginationScene : enginetest::UiTouchScene {
  // The centres of the two arrow buttons: 0 + 80 / 2 = 40 and 460 + 80 / 2 = 500. Move them
  // together with the rectangles in the constructor.
  static constexpr engine::Vector2 kPrevAt{40, 40};
  static constexpr engine::Vector2 kNextAt{500, 40};

  PaginationScene(int items, int elements, bool showSingle = false) {
    engine::Log::SetConsoleOutput(false);
    engine::Log::AddSink(log);
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    engine::GameObject* canvas = Canvas("canvas");
    // The row spans x from 100 to 440, clear of the arrows, which end at 80 and begin at 460.
    engine::GameObject* row = Element(canvas, "row", 100, 0, 340, 80, false);
    // The template hangs under the canvas and not under the row, so the row's child count covers
    // only the icons made for pages.
    engine::GameObject* templateIcon = Element(canvas, "icon template", 0, 900, 20, 20, false);
    auto* iconImage = templateIcon->AddComponent<engine::Image>();
    iconTemplate = templateIcon->AddComponent<Example::PageIcon>();
    iconTemplate->_icon = iconImage;
    templateIcon->SetActive(false);
    prev = Element(canvas, "prev", 0, 0, 80, 80)->AddComponent<engine::Button>();
    next = Element(canvas, "next", 460, 0, 80, 80)->AddComponent<engine::Button>();

    holder = engine::GameObject::Create("pagination", canvas->GetTransform());
    // Held inactive while the references, colours and counts are set, so that the components find
    // them complete when the object is enabled below.
    holder->SetActive(false);
    pagination = holder->AddComponent<Pagination>();
    icons = holder->AddComponent<Example::PageIconsController>();
    icons->_pageIconPrefab = iconTemplate;
    icons->_root = row->GetComponent<engine::RectTransform>();
    icons->_showPageIconIfSinglePage = showSingle;
    icons->_activeColor = {1, 0, 0, 1};
    icons->_nonActiveColor = {0, 0, 1, 1};
    arrows = holder->AddComponent<PageArrowsControllerBase>();
    arrows->_prevButton = prev;
    arrows->_nextButton = next;
    pagination->_pageIconsController = icons;
    pagination->_pageArrowsControllerBase = arrows;
    example = holder->AddComponent<Example::PaginationExample>();
    example->_pagination = pagination;
    example->_itemsOnPage = items;
    example->_elementsAmount = elements;
    // Enabling starts the components; the two frames after it let the example hand over its counts
    // before a test reads anything.
    holder->SetActive(true);
    Frames(2);
  }
  // The log's sinks are shared by the whole process, so this one is taken out before the next test
  // writes messages.
  ~PaginationScene() { engine::Log::RemoveSink(log); }

  // The page whose icon shows the active colour, once the colour tweens are over; -1 when none or many.
  int SelectedIcon() {
    // Enough frames for the tweens to finish. The active colour is pure red and the other pure
    // blue, so red above 0.99 marks a fully lit icon, and one caught halfway would not count.
    Frames(15);
    int selected = -1;
    for (const auto& icon : icons->PageIcons) {
      auto* image = static_cast<Example::PageIcon*>(icon.Get())->_icon.Get();
      if (image->GetColor().r > 0.99f) {
        if (selected != -1) return -1;
        selected = icon->PageIndex();
      }
    }
    return selected;
  }
  bool PrevShown() const { return prev->GetGameObject().ActiveSelf(); }
  bool NextShown() const { return next->GetGameObject().ActiveSelf(); }

  // Initialised before the constructor body runs, which already registers it as a sink.
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  Example::PageIcon* iconTemplate = nullptr;
  engine::Button* prev = nullptr;
  engine::Button* next = nullptr;
  engine::GameObject* holder = nullptr;
  Pagination* pagination = nullptr;
  Example::PageIconsController* icons = nullptr;
  PageArrowsControllerBase* arrows = nullptr;
  Example::PaginationExample* example = nullptr;
};

struct PagesCase {
  const char* name;
  int items, elements;
  bool showSingle;
  int maxPageIndex;
  int icons;
  bool error;
};
void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class PaginationPages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PaginationPages, CountThePagesAndShowTheIconsAndArrowsForThem) {
  const PagesCase& c = GetParam();
  PaginationScene scene(c.items, c.elements, c.showSingle);
  EXPECT_EQ(scene.pagination->MaxPageIndex(), c.maxPageIndex);
  EXPECT_EQ(static_cast<int>(scene.icons->PageIcons.size()), c.icons);
  // Counted in the list and again in the row, so an icon left behind in only one of them is
  // noticed.
  EXPECT_EQ(static_cast<int>(scene.icons->_root->GetTransform().ChildCount()), c.icons);
  // Asked only when there are icons, since SelectedIcon gives -1 for an empty row.
  if (c.icons > 0) EXPECT_EQ(scene.SelectedIcon(), 0);
  EXPECT_FALSE(scene.PrevShown());
  EXPECT_EQ(scene.NextShown(), c.maxPageIndex > 0);
  EXPECT_EQ(scene.log->CountLevel(engine::LogLevel::Error) > 0, c.error);

}

// Page counts round up: 31 by 6 gives six pages and a last index of 5, 30 by 6 exactly five and 4,
// 7 by 6 two and 1. No elements and a single page both give index 0; the single page gets an icon
// only with the switch on. Zero items a page logs an error and counts as one, so 3 elements make
// three pages.
INSTANTIATE_TEST_SUITE_P(Table, PaginationPages,
                         ::testing::Values(PagesCase{"ThirtyOneBySix", 6, 31, false, 5, 6, false},
                                           PagesCase{"ThirtyBySix", 6, 30, false, 4, 5, false},
                                           PagesCase{"NoElements", 6, 0, false, 0, 0, false},
                                           PagesCase{"OnePageWithoutTheSwitch", 6, 6, false, 0, 0, false},
                                           PagesCase{"OnePageWithTheSwitch", 6, 6, true, 0, 1, false},
                                           PagesCase{"TwoPagesWithoutTheSwitch", 6, 7, false, 1, 2, false},
                                           PagesCase{"NoItemsOnAPageCountsOne", 0, 3, false, 2, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaginationSteps, TapsOnTheArrowsPageThroughAndStopAtBothEnds) {
  PaginationScene scene(6, 31);
  int changes = 0;
  // The handler calls UpdateElements itself, so the example reacts to each change that the counter
  // sees.
  scene.pagination->_onPageChanged = [&] {
    ++changes;
    scene.example->UpdateElements();
  };
  scene.pagination->SetPreviousPage();
  EXPECT_EQ(changes, 0) << "page 0 has no previous page";

  scene.Tap(PaginationScene::kNextAt);
  EXPECT_EQ(scene.pagination->CurrentPage(), 1);
  EXPECT_TRUE(scene.log->Contains("current page is1"));
  EXPECT_EQ(scene.SelectedIcon(), 1);
  EXPECT_TRUE(scene.PrevShown());
  // The first tap led to page 1, so four more reach page 5, the last one for 31 elements, with
  // five changes in all.
  for (int i = 0; i < 4; ++i) scene.Tap(PaginationScene::kNextAt);
  EXPECT_EQ(scene.pagination->CurrentPage(), 5);
  EXPECT_FALSE(scene.NextShown());
  EXPECT_EQ(changes, 5);
  // Tried both by a direct call and by a tap where the hidden arrow was; neither may move the page
  // or raise the callback.
  scene.pagination->SetNextPage();
  scene.Tap(PaginationScene::kNextAt);
  EXPECT_EQ(changes, 5) << "the last page has no next page";
  EXPECT_EQ(scene.SelectedIcon(), 5);

  scene.Tap(PaginationScene::kPrevAt);
  EXPECT_EQ(scene.pagination->CurrentPage(), 4);
  EXPECT_TRUE(scene.NextShown());
  EXPECT_EQ(scene.SelectedIcon(), 4);

  // The count of 6 is five steps forward and one back. This direct jump adds none, yet the icons
  // must still follow it.
  scene.pagination->SetCurrentPage(2);
  EXPECT_EQ(changes, 6) << "setting the page calls nothing back";
  EXPECT_EQ(scene.SelectedIcon(), 2);
  // Takes a zero-based element index: 30 is the last of the 31, and 30 / 6 = 5.
  EXPECT_EQ(scene.pagination->GetPage(30), 5);
}

}  // namespace
