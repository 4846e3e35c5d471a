// UI elements: rectangles against anchors and inside the parent (or the screen), and the tweens of
// rectangles, graphics and canvas groups.

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

TEST(RectTransform, OffsetsMoveOneCornerAndTheRectFollowsTheParent) {
  engine::World world;  // 540 x 960 screen
  auto* parent = world.CreateGameObject("canvas")->AddComponent<engine::RectTransform>();
  parent->SetAnchorMin({0, 0});
  parent->SetAnchorMax({1, 1});
  // With the anchors on opposite corners, a size delta of zero makes the rectangle exactly as
  // large as the screen.
  parent->SetSizeDelta({0, 0});
  EXPECT_EQ(parent->GetRect().width, 540.0f);
  EXPECT_EQ(parent->GetRect().height, 960.0f);

  auto* child = engine::GameObject::Create("bar", parent->GetTransform())->AddComponent<engine::RectTransform>();
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({1, 1});  // stretched across the top
  // The pivot lies on the top edge, so the rectangle hangs down from its anchors and its own y
  // runs from -100 to 0.
  child->SetPivot({0.5f, 1});
  child->SetSizeDelta({-40, 100});  // 20 in from each side, 100 high
  // Both offsets follow from the size delta and the pivot: half of -40 moves each side in by 20,
  // while the whole height of 100 lies below the top anchor.
  EXPECT_EQ(child->OffsetMin(), (engine::Vector2{20, -100}));
  EXPECT_EQ(child->OffsetMax(), (engine::Vector2{-20, 0}));
  engine::Rect r = child->GetRect();
  EXPECT_FLOAT_EQ(r.width, 500.0f);
  EXPECT_FLOAT_EQ(r.height, 100.0f);
  EXPECT_FLOAT_EQ(r.y, -100.0f);

  // Moving one corner has to change both the size delta, to (-50, 90), and the anchored position,
  // to (-5, -10). Changing one alone would move the lower-left corner too.
  child->SetOffsetMax({-30, -10});  // the upper-right corner only
  EXPECT_EQ(child->OffsetMin(), (engine::Vector2{20, -100}));
  EXPECT_EQ(child->OffsetMax(), (engine::Vector2{-30, -10}));
  EXPECT_FLOAT_EQ(child->GetRect().width, 490.0f);
  EXPECT_FLOAT_EQ(child->GetRect().height, 90.0f);

  // On the screen: from x 20 to 510, and from 960 - 100 up to 960 - 10.
  engine::Rect screen = child->ScreenRect();
  EXPECT_FLOAT_EQ(screen.x, 20.0f);
  EXPECT_FLOAT_EQ(screen.y, 860.0f);
  EXPECT_FLOAT_EQ(screen.width, 490.0f);
  EXPECT_FLOAT_EQ(screen.height, 90.0f);
}

}  // namespace

#include "engine/ui/ui_tweens.hpp"

namespace {

TEST(UiTweens, AnchoredPositionAndSizeReachTheirEndsAndDieWithTheRectangle) {
  engine::World world;
  auto* rect = world.CreateGameObject("panel")->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({100, 100});
  engine::UiTweens::AnchorPosTo(*rect, {40, -20}, 0.5f);
  engine::UiTweens::SizeTo(*rect, {300, 50}, 0.5f);
  // 40 frames are about 0.67 s, enough for both half-second tweens. They move different properties
  // and run side by side.
  world.StepFrames(40, 1.0f / 60.0f);
  // Compared exactly: the last step has to set the end value itself and not a sum of small steps
  // near it.
  EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{40, -20}));
  EXPECT_EQ(rect->SizeDelta(), (engine::Vector2{300, 50}));

  engine::UiTweens::SizeTo(*rect, {0, 0}, 1.0f);
  // Three frames are 0.05 s of a one-second tween, so it is still running when its rectangle is
  // destroyed.
  world.StepFrames(3, 1.0f / 60.0f);
  world.Destroy(&rect->GetGameObject());
  world.StepFrames(3, 1.0f / 60.0f);  // under ASan: the tween never touches the freed rectangle
  // The runner is shared by all worlds, so this count also includes a tween that an earlier test
  // had left running.
  EXPECT_EQ(engine::Tweens::Runner().ActiveCount(), 0);
}

// Colour, graphic alpha and group alpha reach their ends; an overshooting ease never pushes a
// group's alpha out of 0..1; a tween on a destroyed element dies without touching it.
TEST(UiTweens, GraphicColourAndGroupAlphaReachTheirEndsAndStayInRange) {
  engine::World world;
  engine::GameObject* panel = world.CreateGameObject("panel");
  auto* graphic = panel->AddComponent<engine::Graphic>();
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  auto* label = world.CreateGameObject("label")->AddComponent<engine::Graphic>();
  label->SetColor({0.2f, 0.4f, 0.6f, 1});

  engine::UiTweens::ColorTo(*graphic, {1, 0, 0, 0.5f}, 0.25f);
  engine::UiTweens::FadeTo(*label, 0.25f, 0.25f);
  // This ease first moves backwards, so on the way from 1 to 0 it would lift the alpha above 1 if
  // the value were not held in range.
  engine::UiTweens::FadeTo(*group, 0.0f, 0.25f).SetEase(engine::Ease::InBack);
  bool groupWentOutOfRange = false;
  for (int i = 0; i < 30; ++i) {
    world.Step(1.0f / 60.0f);
    // Looked at after each step and remembered, because a value outside the range in the middle
    // would not show at the end.
    groupWentOutOfRange |= group->Alpha() < 0.0f || group->Alpha() > 1.0f;
  }
  EXPECT_EQ(graphic->GetColor(), (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(label->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));  // only the alpha moved
  EXPECT_EQ(group->Alpha(), 0.0f);
  EXPECT_FALSE(groupWentOutOfRange);

  // Both tweens last a second and are hardly begun when the panel goes, so each has to notice that
  // its own component is gone.
  engine::UiTweens::FadeTo(*group, 1.0f, 1.0f);
  engine::UiTweens::ColorTo(*graphic, {0, 0, 1, 1}, 1.0f);
  world.StepFrames(3, 1.0f / 60.0f);
  world.Destroy(panel);
  world.StepFrames(3, 1.0f / 60.0f);  // under ASan: neither tween touches the freed components
  EXPECT_EQ(engine::Tweens::Runner().ActiveCount(), 0);
}

}  // namespace

#include "engine/anim/anim_property_registry.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/clip_animator.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_types.hpp"

namespace {

TEST(UiTweens, RectSizeTweensReachTheDrawnSizeWhateverTheAnchors) {
  engine::World world;  // 540 x 960
  auto* rect = world.CreateGameObject("line")->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0, 0.5f});
  rect->SetAnchorMax({1, 0.5f});  // stretched across: the size delta is not the width
  // The width is now 540 - 40 = 500. To reach 250 the tween has to bring the size delta to -290,
  // not to 250.
  rect->SetSizeDelta({-40, 12});
  engine::UiTweens::WidthTo(*rect, 250, 0.25f);
  world.StepFrames(20, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(rect->GetRect().width, 250.0f);
  EXPECT_FLOAT_EQ(rect->GetRect().height, 12.0f);  // kept
  engine::UiTweens::RectSizeTo(*rect, {100, 30}, 0.25f);
  // This tween and the one above both drive the height, to the same 30, so it does not matter
  // which of them writes last.
  engine::UiTweens::HeightTo(*rect, 30, 0.25f);
  world.StepFrames(20, 1.0f / 60.0f);
  EXPECT_EQ(rect->GetRect().Size(), (engine::Vector2{100, 30}));
}

TEST(CanvasScalers, TheScaleFollowsTheScreenAgainstTheReferenceByTheMatch) {
  // `factor` sets the scale under constant pixel size. `match` weighs the width (0) against the
  // height (1) when scaling with the screen.
  struct Case {
    const char* rule;
    engine::ScaleMode mode;
    float factor, match;
    int width, height;
    float expected;
  } cases[] = {
      {"constant pixel size", engine::ScaleMode::ConstantPixelSize, 2.0f, 0, 540, 960, 2.0f},
      {"match width", engine::ScaleMode::ScaleWithScreenSize, 1, 0, 540, 960, 0.5f},
      {"match height", engine::ScaleMode::ScaleWithScreenSize, 1, 1, 540, 1280, 1280.0f / 1920.0f},
      // Twice as wide and half as tall as 1080 x 1920 at match 0.5: the logarithmic blend gives 1.
      {"half way, logarithmically", engine::ScaleMode::ScaleWithScreenSize, 1, 0.5f, 2160, 960, 1.0f},
  };
  for (const Case& c : cases) {
    engine::World world;
    // The screen gets its size before the canvas is made, so no scale is worked out from the
    // default 540 x 960.
    world.ScreenData().width = c.width;
    world.ScreenData().height = c.height;
    auto* go = world.CreateGameObject("canvas");
    auto* rect = go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(c.mode);
    scaler->SetScaleFactor(c.factor);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(c.match);
    // Matching the width gives 540 / 1080 = 0.5. In the last case the ratios are 2 and 0.5: the
    // square root of each, multiplied, gives 1, where a plain average would give 1.25.
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f) << c.rule;
    // The root's rectangle is the screen in canvas units; a child's place in pixels scales with it.
    EXPECT_NEAR(rect->GetRect().width, c.width / c.expected, 1e-2f) << c.rule;
    auto* child = engine::GameObject::Create("child", go->GetTransform())->AddComponent<engine::RectTransform>();
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0, 0});
    // With anchors and pivot in the lower-left corner, the child's anchored position is also the
    // place of its own corner.
    child->SetPivot({0, 0});
    child->SetAnchoredPosition({100, 50});
    EXPECT_NEAR(child->ScreenRect().x, 100 * c.expected, 1e-3f) << c.rule;
    // The child's size was never set, so this also relies on a new rectangle being 100 units wide.
    EXPECT_NEAR(child->ScreenRect().width, 100 * c.expected, 1e-3f) << c.rule;
  }
}

// Panel clips address UI elements by their rectangle's, image's and group's type names.
TEST(UiClips, ClipsAnimateRectanglesImagesAndGroups) {
  engine::World world;
  // The registry is shared by all tests, so it is emptied before the types go in and again at the
  // end. The animator needs those types to find a property by its name.
  engine::AnimPropertyRegistry::Reset();
  engine::RegisterUiTypes();
  auto* root = world.CreateGameObject("panel");
  root->AddComponent<engine::RectTransform>();
  auto* group = root->AddComponent<engine::CanvasGroup>();
  auto* button = engine::GameObject::Create("button", root->GetTransform());
  auto* rect = button->AddComponent<engine::RectTransform>();
  auto* image = button->AddComponent<engine::Image>();
  auto* animator = root->AddComponent<engine::ClipAnimator>();
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->SetName("show");
  clip->SetLength(1.0f);
  using engine::KeyframeCurve;
  // The numbers are start time, start value, end time, end value. Half way through, -100 to 0
  // gives -50.
  clip->AddCurve({"button", "RectTransform", "anchoredPosition.y", KeyframeCurve::Linear(0, -100, 1, 0)});
  clip->AddCurve({"button", "RectTransform", "sizeDelta.x", KeyframeCurve::Linear(0, 0, 1, 200)});
  // Scale and rotation belong to the transform, yet a clip can address them under the rectangle's
  // type name as well.
  clip->AddCurve({"button", "RectTransform", "localScale.x", KeyframeCurve::Linear(0, 0.5f, 1, 1)});
  clip->AddCurve({"button", "RectTransform", "localEulerAngles.z", KeyframeCurve::Linear(0, 0, 1, 30)});
  clip->AddCurve({"button", "Image", "color.a", KeyframeCurve::Linear(0, 0, 1, 1)});
  // An empty path means the object that carries the animator, which is where the group sits.
  clip->AddCurve({"", "CanvasGroup", "alpha", KeyframeCurve::Linear(0, 0, 1, 1)});
  animator->AddClip(clip);
  ASSERT_TRUE(animator->Play("show"));
  // 30 frames are half of the one-second clip. The curves are straight, so each property must be
  // midway: the scale between 0.5 and 1 is 0.75.
  world.StepFrames(30, 1.0f / 60.0f);
  EXPECT_NEAR(rect->AnchoredPosition().y, -50.0f, 1e-3f);
  EXPECT_NEAR(rect->SizeDelta().x, 100.0f, 1e-3f);
  EXPECT_NEAR(button->GetTransform().LocalScale().x, 0.75f, 1e-4f);
  EXPECT_NEAR(button->GetTransform().LocalEulerAngles().z, 15.0f, 1e-2f);
  EXPECT_NEAR(image->GetColor().a, 0.5f, 1e-4f);
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
  engine::AnimPropertyRegistry::Reset();
}

}  // namespace
