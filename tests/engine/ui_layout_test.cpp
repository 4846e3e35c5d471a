// Layout: horizontal and vertical groups (spacing, padding, alignment, child control, force expand),
// layout elements, content size fitters, the rebuild marked dirty and run once before drawing, the
// immediate rebuild, and refused input (negative spacing or padding, a cycle of fitters).

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "tests/engine/support/ui_scene.hpp"

namespace {

using engine::LayoutElement;
using engine::LayoutGroup;
using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using testsupport::UiScene;

struct ChildSpec {
  float minW = -1, prefW = -1, flexW = -1;
  float minH = -1, prefH = -1, flexH = -1;
  float sizeW = 0, sizeH = 0;  // the child's own size (kept when the group does not control it)
  bool ignore = false;
};

// Expected place of a child inside the group: x from the group's left, y from its top.
struct Place {
  float x, yFromTop, w, h;
};

struct LayoutCase {
  const char* rule;
  bool vertical;
  engine::RectOffset padding;
  float spacing;
  TextAnchor alignment;
  bool controlW, controlH, expandW, expandH;
  std::vector<ChildSpec> children;
  std::vector<Place> expected;  // one per child that takes part
};

// A group of 100 x 40 at the canvas's lower-left corner (canvas units = pixels).
struct GroupBench {
  UiScene scene{200, 200};
  RectTransform* group = nullptr;
  std::vector<RectTransform*> children;

  LayoutGroup& Make(const LayoutCase& c) {
    auto* canvas = scene.MakeCanvas("canvas", 0);
    group = UiScene::MakeRect(canvas->GetTransform(), "group", 0, 0, 100, 40);
    LayoutGroup* g = c.vertical ? static_cast<LayoutGroup*>(group->GetGameObject().AddComponent<engine::VerticalLayoutGroup>())
                                : group->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    g->SetPadding(c.padding);
    g->SetSpacing(c.spacing);
    g->SetChildAlignment(c.alignment);
    g->SetChildControlWidth(c.controlW);
    g->SetChildControlHeight(c.controlH);
    g->SetChildForceExpandWidth(c.expandW);
    g->SetChildForceExpandHeight(c.expandH);
    int i = 0;
    for (const ChildSpec& s : c.children) {
      auto* child = UiScene::MakeRect(group->GetTransform(), "child" + std::to_string(i++), 0, 0, s.sizeW, s.sizeH);
      auto* e = child->GetGameObject().AddComponent<LayoutElement>();
      e->SetMinWidth(s.minW);
      e->SetPreferredWidth(s.prefW);
      e->SetFlexibleWidth(s.flexW);
      e->SetMinHeight(s.minH);
      e->SetPreferredHeight(s.prefH);
      e->SetFlexibleHeight(s.flexH);
      e->SetIgnoreLayout(s.ignore);
      children.push_back(child);
    }
    return *g;
  }

  // A child's rectangle as the group placed it: x from the group's left, y from its top.
  Place PlaceOf(RectTransform& child) const {
    Rect g = group->ScreenRect(), r = child.ScreenRect();
    return {r.x - g.x, g.YMax() - r.YMax(), r.width, r.height};
  }
};

const LayoutCase kCases[] = {
    {"force expand shares the surplus among the children", false, {}, 10, TextAnchor::UpperLeft, true, true, true, true,
     {{.prefW = 20, .prefH = 10}, {.prefW = 30, .prefH = 10}},
     {{0, 0, 40, 40}, {50, 0, 50, 40}}},
    {"without expansion: preferred sizes, the block aligned in the middle inside the padding", false, {5, 5, 2, 2}, 10,
     TextAnchor::MiddleCenter, true, true, false, false,
     {{.prefW = 20, .prefH = 10}, {.prefW = 30, .prefH = 16}},
     {{20, 15, 20, 10}, {50, 12, 30, 16}}},
    {"flexible weights split the surplus", false, {}, 0, TextAnchor::UpperLeft, true, true, false, false,
     {{.prefW = 10, .flexW = 1, .prefH = 5}, {.prefW = 10, .flexW = 3, .prefH = 5}},
     {{0, 0, 30, 5}, {30, 0, 70, 5}}},
    {"too little room: sizes between min and preferred", false, {}, 0, TextAnchor::UpperLeft, true, true, false, false,
     {{.minW = 30, .prefW = 60, .prefH = 5}, {.minW = 30, .prefW = 60, .prefH = 5}},
     {{0, 0, 50, 5}, {50, 0, 50, 5}}},
    {"without child control sizes are kept and only places follow the alignment", false, {}, 5,
     TextAnchor::LowerRight, false, false, false, false,
     {{.sizeW = 20, .sizeH = 10}, {.sizeW = 30, .sizeH = 20}},
     {{45, 30, 20, 10}, {70, 20, 30, 20}}},
    {"vertical: top to bottom, widths expanded across", true, {0, 0, 4, 0}, 2, TextAnchor::UpperLeft, true, true, true,
     false,
     {{.prefW = 10, .prefH = 10}, {.prefW = 10, .prefH = 12}},
     {{0, 4, 100, 10}, {0, 16, 100, 12}}},
    {"a child ignoring layout takes no place", true, {}, 0, TextAnchor::UpperLeft, true, true, false, false,
     {{.prefW = 10, .prefH = 10}, {.sizeW = 7, .sizeH = 7, .ignore = true}, {.prefW = 10, .prefH = 12}},
     {{0, 0, 10, 10}, {0, 10, 10, 12}}},
};

TEST(LayoutGroups, PlaceAndSizeChildrenAsTheTableSays) {
  for (const LayoutCase& c : kCases) {
    GroupBench bench;
    bench.Make(c);
    engine::LayoutRebuilder::RebuildImmediate(*bench.group);
    std::size_t k = 0;
    for (std::size_t i = 0; i < c.children.size(); ++i) {
      if (c.children[i].ignore) continue;
      Place got = bench.PlaceOf(*bench.children[i]);
      const Place& want = c.expected[k++];
      EXPECT_NEAR(got.x, want.x, 1e-3) << c.rule << ", child " << i;
      EXPECT_NEAR(got.yFromTop, want.yFromTop, 1e-3) << c.rule << ", child " << i;
      EXPECT_NEAR(got.w, want.w, 1e-3) << c.rule << ", child " << i;
      EXPECT_NEAR(got.h, want.h, 1e-3) << c.rule << ", child " << i;
    }
  }
}

// A size source that counts how often the layout asks it.
class CountingSource final : public engine::Component, public engine::LayoutSizeSource {
 public:
  int asked = 0;
  float width = 10;
  void ComputeLayoutInput(int) override { ++asked; }
  float PreferredSize(int axis) const override { return axis == 0 ? width : 10.0f; }
};

TEST(LayoutRebuild, ChangesWaitForTheFrameAndAreBuiltOnceWhateverTheirNumber) {
  UiScene scene(200, 200);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* group = UiScene::MakeRect(canvas->GetTransform(), "group", 0, 0, 100, 40);
  auto* layout = group->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  layout->SetChildForceExpandWidth(false);
  auto* child = UiScene::MakeRect(group->GetTransform(), "child", 0, 0, 1, 1);
  auto* source = child->GetGameObject().AddComponent<CountingSource>();
  auto* element = UiScene::MakeRect(group->GetTransform(), "element", 0, 0, 1, 1)->GetGameObject().AddComponent<LayoutElement>();
  scene.world.Step(0.016f);
  EXPECT_FLOAT_EQ(child->GetRect().width, 10.0f);
  source->asked = 0;

  // Three changes in one frame: nothing moves until the frame's render phase, then one rebuild
  // (one question per axis).
  source->width = 25;
  element->SetPreferredWidth(30);
  layout->SetSpacing(5);
  element->SetMinHeight(3);
  EXPECT_FLOAT_EQ(child->GetRect().width, 10.0f);
  scene.world.Step(0.016f);
  EXPECT_EQ(source->asked, 2);
  EXPECT_FLOAT_EQ(child->GetRect().width, 25.0f);
  EXPECT_FLOAT_EQ(element->GetComponent<RectTransform>()->ScreenRect().x, 30.0f);  // 25 + spacing 5

  // A frame without changes asks nothing.
  scene.world.Step(0.016f);
  EXPECT_EQ(source->asked, 2);

  // The immediate rebuild applies at once.
  element->SetPreferredWidth(40);
  engine::LayoutRebuilder::RebuildImmediate(*child);
  EXPECT_FLOAT_EQ(element->GetComponent<RectTransform>()->GetRect().width, 40.0f);

  // A new child appears in the next rebuild; so does a group stretched over a resized screen.
  auto* late = UiScene::MakeRect(group->GetTransform(), "late", 0, 0, 1, 1);
  late->GetGameObject().AddComponent<LayoutElement>()->SetPreferredWidth(7);
  scene.Render();  // drawing rebuilds first
  EXPECT_FLOAT_EQ(late->ScreenRect().x, 25 + 5 + 40 + 5.0f);
  group->SetAnchorMax({1, 0});
  group->SetSizeDelta({0, 40});
  layout->SetChildAlignment(TextAnchor::UpperRight);
  scene.world.Step(0.016f);
  EXPECT_FLOAT_EQ(late->ScreenRect().XMax(), 200.0f);
  scene.world.ScreenData().width = 300;
  scene.world.Step(0.016f);
  EXPECT_FLOAT_EQ(late->ScreenRect().XMax(), 300.0f);
}

TEST(ContentSizeFitters, SizeTheirRectangleFromTheContentThroughNestedGroups) {
  UiScene scene(200, 200);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* column = UiScene::MakeRect(canvas->GetTransform(), "column", 0, 0, 5, 5);
  auto* vertical = column->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  vertical->SetPadding({3, 3, 4, 4});
  vertical->SetSpacing(2);
  vertical->SetChildForceExpandHeight(false);
  auto* fitter = column->GetGameObject().AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
  // A row of two elements, and an image whose sprite is 30 x 12 texels.
  auto* row = UiScene::MakeRect(column->GetTransform(), "row", 0, 0, 1, 1);
  row->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(1);
  for (float w : {20.0f, 30.0f}) {
    auto* e = UiScene::MakeRect(row->GetTransform(), "cell", 0, 0, 1, 1)->GetGameObject().AddComponent<LayoutElement>();
    e->SetPreferredWidth(w);
    e->SetPreferredHeight(16);
  }
  auto* image = UiScene::MakeRect(column->GetTransform(), "icon", 0, 0, 1, 1)->GetGameObject().AddComponent<engine::Image>();
  image->SetSprite(engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color::White(), 30, 12));
  scene.world.Step(0.016f);
  // Width: padding 6 + the row's 20 + 1 + 30; height: padding 8 + 16 + spacing 2 + 12.
  EXPECT_FLOAT_EQ(column->GetRect().width, 57.0f);
  EXPECT_FLOAT_EQ(column->GetRect().height, 38.0f);

  // Min fit: nothing in the column has a minimum beyond the padding.
  fitter->SetVerticalFit(engine::FitMode::MinSize);
  scene.world.Step(0.016f);
  EXPECT_FLOAT_EQ(column->GetRect().height, 10.0f);  // padding 8 + spacing 2
}

TEST(LayoutBadInput, NegativeSpacingPaddingAndSizesAreClampedWithAnErrorNamingThem) {
  engine::ScopedLogCapture log;
  UiScene scene(200, 200);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* group = UiScene::MakeRect(canvas->GetTransform(), "menuRow", 0, 0, 100, 40);
  auto* layout = group->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  layout->SetSpacing(-8);
  layout->SetPadding({-3, 2, 0, 0});
  auto* element = UiScene::MakeRect(group->GetTransform(), "cell", 0, 0, 1, 1)->GetGameObject().AddComponent<LayoutElement>();
  element->SetPreferredWidth(-5);
  EXPECT_EQ(layout->Spacing(), 0.0f);
  EXPECT_EQ(layout->Padding().left, 0);
  EXPECT_EQ(layout->Padding().right, 2);
  EXPECT_EQ(element->PreferredWidth(), 0.0f);
  EXPECT_TRUE(log.Contains("Layout group \"menuRow\": spacing -8"));
  EXPECT_TRUE(log.Contains("Layout group \"menuRow\": padding left -3"));
  EXPECT_TRUE(log.Contains("Layout element \"cell\": preferredWidth -5"));
  element->SetPreferredWidth(-1);  // "no override" is not an error
  EXPECT_EQ(log.Errors(), 3);
}

// Content that grows with the rectangle it is in: a fitter on it never settles.
class GrowingSource final : public engine::Component, public engine::LayoutSizeSource {
 public:
  float PreferredSize(int axis) const override {
    auto* rect = GetComponent<RectTransform>();
    return axis == 0 && rect ? rect->GetRect().width + 10 : -1;
  }
};

TEST(LayoutBadInput, FittersThatDependOnEachOtherSettleOrAreCutOffWithAnErrorAndTheFrameGoesOn) {
  engine::ScopedLogCapture log;
  UiScene scene(200, 200);
  auto* canvas = scene.MakeCanvas("canvas", 0);
  // A fitter over a group that leaves its child's height alone, and a fitter on that child: the
  // outer one reads the inner one's size of the pass before, so a second pass settles both.
  auto* outer = UiScene::MakeRect(canvas->GetTransform(), "outer", 0, 0, 100, 50);
  auto* column = outer->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->SetChildControlHeight(false);
  column->SetChildForceExpandHeight(false);
  outer->GetGameObject().AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
  auto* inner = UiScene::MakeRect(outer->GetTransform(), "inner", 0, 0, 100, 20);
  inner->GetGameObject().AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
  inner->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(30);
  // A fitter on a child whose width the parent's group sets.
  auto* row = UiScene::MakeRect(canvas->GetTransform(), "row", 0, 100, 100, 20);
  row->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  auto* cell = UiScene::MakeRect(row->GetTransform(), "cell", 0, 0, 10, 10);
  cell->GetGameObject().AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(engine::FitMode::PreferredSize);
  // A fitter whose content grows with it.
  auto* balloon = UiScene::MakeRect(canvas->GetTransform(), "balloon", 0, 150, 10, 10);
  balloon->GetGameObject().AddComponent<GrowingSource>();
  balloon->GetGameObject().AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(engine::FitMode::PreferredSize);

  scene.world.Step(0.016f);
  EXPECT_FLOAT_EQ(outer->GetRect().height, 30.0f);
  EXPECT_EQ(log.Count("Layout of \"outer\""), 0);
  EXPECT_EQ(log.Count("Content size fitter on \"cell\": width not fitted, its parent's layout group sets that size"), 1);
  EXPECT_FLOAT_EQ(cell->GetRect().width, 100.0f);  // the group's size (force expand), not the fitter's
  EXPECT_EQ(log.Count("Layout of \"balloon\" does not settle after 4 passes"), 1);
  EXPECT_FLOAT_EQ(balloon->GetRect().width, 50.0f);  // four passes of +10 each

  // Nothing marks the balloon again, so later frames neither grow it nor log again.
  for (int i = 0; i < 3; ++i) {
    scene.world.Step(0.016f);
    scene.Render();
  }
  EXPECT_EQ(log.Count("does not settle"), 1);
  EXPECT_EQ(log.Count("Content size fitter on \"cell\""), 1);
}

}  // namespace

#include <filesystem>

#include "engine/ui/canvas_scaler.hpp"
#include "tests/support/reference_image.hpp"

namespace {

// A small screen laid out by groups: a header row of three cells spread by flexible widths, under it
// a column of rows with fixed heights, scaled from a reference of twice the size. Compared with the
// committed picture (every channel within 2).
TEST(LayoutGroups, ALaidOutScreenMatchesTheReferencePicture) {
  UiScene scene(80, 96);
  scene.camera->SetBackgroundColor(engine::Color(0.1f, 0.1f, 0.1f));
  auto* canvas = scene.MakeCanvas("canvas", 0);
  auto* scaler = canvas->GetGameObject().AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({160, 192});
  auto* column = UiScene::MakeRect(canvas->GetTransform(), "column", 0, 0, 0, 0);
  column->SetAnchorMax({1, 1});
  auto* vertical = column->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  vertical->SetPadding({8, 8, 8, 8});
  vertical->SetSpacing(6);
  vertical->SetChildForceExpandHeight(false);
  auto* header = UiScene::MakePanel(column->GetTransform(), "header", 0, 0, 1, 1, engine::Color(0.2f, 0.3f, 0.6f));
  header->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(4);
  header->GetComponent<engine::HorizontalLayoutGroup>()->SetPadding({4, 4, 4, 4});
  header->GetComponent<engine::HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
  auto* headerSize = header->GetGameObject().AddComponent<LayoutElement>();
  headerSize->SetPreferredHeight(40);
  headerSize->SetFlexibleHeight(0);  // its cells expand; the header itself takes no surplus
  const engine::Color cells[3] = {{0.9f, 0.3f, 0.2f}, {0.95f, 0.8f, 0.2f}, {0.3f, 0.8f, 0.4f}};
  const float flexible[3] = {1, 2, 1};
  for (int i = 0; i < 3; ++i) {
    auto* cell = UiScene::MakePanel(header->GetTransform(), "cell", 0, 0, 1, 1, cells[i]);
    auto* e = cell->GetGameObject().AddComponent<LayoutElement>();
    e->SetPreferredWidth(10);
    e->SetFlexibleWidth(flexible[i]);
  }
  for (int i = 0; i < 4; ++i) {
    auto* row = UiScene::MakePanel(column->GetTransform(), "row", 0, 0, 1, 1, engine::Color(0.8f, 0.8f, 0.85f, 0.4f + 0.15f * i));
    row->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(20 + 4 * i);
  }
  scene.world.Step(0.016f);
  scene.Render();
  testsupport::ExpectMatchesReference(
      engine::RenderSystem::Of(scene.world).Screen().ToImage(),
      (std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/engine/fixtures/ui_layout_reference.png").string());
  // The rules behind the picture: half scale, the header 8 units in and 40 high; the middle cell
  // twice as wide as its neighbours' surplus share.
  EXPECT_FLOAT_EQ(header->GetComponent<RectTransform>()->ScreenRect().height, 20.0f);
  EXPECT_FLOAT_EQ(header->GetComponent<RectTransform>()->ScreenRect().x, 4.0f);
  Rect first = header->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>()->GetRect();
  Rect middle = header->GetTransform().GetChild(1)->GetGameObject().GetComponent<RectTransform>()->GetRect();
  EXPECT_NEAR(middle.width - 10, 2 * (first.width - 10), 1e-3);
}

}  // namespace
