// The pagination example scene as shipped: 31 elements at 6 a page, paged by taps on its arrows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/data_layer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/engine_types.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/framework_types.hpp"
#include "framework/ui/pagination/page_arrows_controller_base.hpp"
#include "framework/ui/pagination/page_icons_controller_base.hpp"
#include "framework/ui/pagination/pagination.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/render/render_system.hpp"
#include "tests/engine/support/ui_touch_scene.hpp"
#include "tests/support/reference_image.hpp"

namespace {

// Loads the shipped scene into a test world, finds its pagination, arrows and icons by type, and
// pages it with simulated taps at positions read from the buttons' own rectangles. The types must
// be registered and the data layer installed before the scene loads, and a few frames must run
// before anything is read. A memory log sink catches both load errors and the page message.
TEST(PaginationExampleScene, PagesWithItsArrowsAndIcons) {
  enginetest::UiTouchScene scene;
  engine::Log::SetConsoleOutput(false);
  auto log = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(log);
  engine::RegisterEngineTypes();
  Quelvar::Core::RegisterFrameworkTypes();
  engine::InstallDataLayer(scene.world,
                           engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
  ASSERT_NE(scene.world.Scenes().LoadScene("PaginationExample", engine::LoadSceneMode::Additive), nullptr);
  scene.Frames(3);
  EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 0);

  auto* pagination = scene.world.FindObjectOfType<UI::Pagination::Pagination>();
  auto* arrows = scene.world.FindObjectOfType<UI::Pagination::PageArrowsControllerBase>();
  auto* icons = scene.world.FindObjectOfType<UI::Pagination::PageIconsControllerBase>();
  // Fatal, because the lines below dereference these pointers.
  ASSERT_TRUE(pagination && arrows && icons && arrows->_prevButton && arrows->_nextButton && icons->_root);
  engine::GameObject* prev = &arrows->_prevButton->GetGameObject();
  engine::GameObject* next = &arrows->_nextButton->GetGameObject();
  // 31 elements at 6 a page fill five pages and leave one over: six pages, indices 0 to 5, and an
  // icon for each.
  EXPECT_EQ(pagination->MaxPageIndex(), 5);
  EXPECT_EQ(icons->_root->GetTransform().ChildCount(), 6);
  EXPECT_FALSE(prev->ActiveSelf());
  auto centre = [](engine::GameObject* o) {
    const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };
  // One position serves both taps, since the next arrow stays in place while pages remain after
  // the current one.
  const engine::Vector2 nextAt = centre(next);
  scene.Tap(nextAt);
  scene.Tap(nextAt);
  EXPECT_EQ(pagination->CurrentPage(), 2);
  EXPECT_TRUE(log->Contains("current page is2"));
  // Page 2 as drawn (both arrows, the third icon lit), against the committed picture within 2 a
  // channel; PUZZLE_UPDATE_REFERENCE=1 rewrites it.
  scene.Frames(60);
  testsupport::ExpectMatchesReference(engine::RenderSystem::Of(scene.world).RenderScreen().ToImage(),
                                      std::string(PUZZLE_SOURCE_DIR) + "/tests/framework/ui/fixtures/pagination_page_2.png");
  // Fatal, because the tap below needs the arrow on screen; it was hidden on page 0.
  ASSERT_TRUE(prev->ActiveSelf());
  scene.Tap(centre(prev));
  EXPECT_EQ(pagination->CurrentPage(), 1);
  engine::Log::RemoveSink(log);
}

}  // namespace
