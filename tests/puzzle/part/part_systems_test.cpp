// The per-part pieces: the view's sorting orders and renderer binding, its fade-out, the sorting-layer
// switch, the drag smoothing, and the one-time bounce-in of a part, timed on the manual clock.

#include <gtest/gtest.h>

#include "engine/core/task.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "puzzle/placement/movement_system.hpp"
#include "puzzle/sorting/sorting_layer_system.hpp"
#include "puzzle/part/start_scale_system.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using engine::SpriteRenderer;
using engine::Vector3;
using GameModes::Sliced::Core::MovementSystem;
using GameModes::Sliced::Core::SortingLayerSystem;

class PartSystems : public GameWorldTest {
 protected:
  SpriteRenderer* Renderer(engine::GameObject* go, int order) {
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color::White(), 10, 10));
    r->SetSortingOrder(order);
    return r;
  }
  // A part object with a main renderer and followers on direct children, bound by Init before the
  // view wakes (as a view loaded from a file is bound).
  ItemView* ViewWith(int main, std::vector<int> followers) {
    auto* go = engine::GameObject::Create("part");
    go->SetActive(false);
    Renderer(go, main);
    for (int order : followers) Renderer(engine::GameObject::Create("follower", go->GetTransform()), order);
    auto* view = go->AddComponent<ItemView>();
    view->Init();
    go->SetActive(true);
    return view;
  }
  static std::vector<int> Orders(const ItemView& view) {
    std::vector<int> out{view.SortingOrder()};
    for (auto& f : *view.AdditionalRenderers()) out.push_back(f->SortingOrder());
    return out;
  }
};

TEST_F(PartSystems, WritingTheOrderMovesTheFollowersAlong) {
  ItemView* view = ViewWith(10, {12, 9});
  struct Write {
    int order;
    std::vector<int> expected;  // main, then followers
  };
  for (const Write& w : std::vector<Write>{{20, {20, 22, 19}}, {-3, {-3, -1, -4}}, {0, {0, 2, -1}}, {20, {20, 22, 19}}}) {
    view->SetSortingOrder(w.order);
    EXPECT_EQ(Orders(*view), w.expected) << "after writing " << w.order;
  }
  // The order at wake-up comes back on request, followers included.
  view->SetDefaultSortingOrder();
  EXPECT_EQ(Orders(*view), (std::vector<int>{10, 12, 9}));
}

TEST_F(PartSystems, InitBindsTheOwnRendererAndThoseOfDirectChildrenOnly) {
  auto* go = engine::GameObject::Create("part");
  auto* main = Renderer(go, 1);
  auto* child = engine::GameObject::Create("child", go->GetTransform());
  auto* childRenderer = Renderer(child, 2);
  Renderer(engine::GameObject::Create("grandchild", child->GetTransform()), 3);
  engine::GameObject::Create("bare", go->GetTransform());
  auto* view = go->AddComponent<ItemView>();
  // A view without a main renderer binds itself before it takes a sprite.
  auto sprite = engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color::Red(), 8, 8);
  view->SetSprite(sprite);
  EXPECT_EQ(view->SpriteRenderer(), main);
  EXPECT_EQ(main->GetSprite(), sprite);
  ASSERT_EQ(view->AdditionalRenderers()->size(), 1u);
  EXPECT_EQ(view->AdditionalRenderers()->front().Get(), childRenderer);
}

TEST_F(PartSystems, HideFadesEveryRendererOutOverThreeTenthsOfASecond) {
  for (bool withFollowers : {true, false}) {
    ItemView* view = ViewWith(1, withFollowers ? std::vector<int>{2, 3} : std::vector<int>{});
    engine::Task<void> hiding = view->Hide();
    Step(12);  // 0.2 s
    EXPECT_FALSE(hiding.IsCompleted());
    EXPECT_GT(view->SpriteRenderer()->GetColor().a, 0.0f);
    Step(8);
    EXPECT_TRUE(hiding.IsCompleted());
    EXPECT_FLOAT_EQ(view->SpriteRenderer()->GetColor().a, 0.0f);
    for (auto& f : *view->AdditionalRenderers()) EXPECT_FLOAT_EQ(f->GetColor().a, 0.0f);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
  }
}

// The part's layer system holds the view's own follower list: a follower bound later moves too.
TEST_F(PartSystems, TheLayerSystemSwitchesTheViewsFollowersAsTheyAreNow) {
  ItemView* view = ViewWith(1, {2});
  SortingLayerSystem layers(view->_spriteRenderer, view->AdditionalRenderers());
  auto* late = Renderer(engine::GameObject::Create("late", view->GetTransform()), 5);
  view->AdditionalRenderers()->emplace_back(late);
  layers.SetMovingOrder();
  EXPECT_EQ(view->SpriteRenderer()->SortingLayerID(), LayerId("GameCell"));
  EXPECT_EQ(late->SortingLayerID(), LayerId("GameCell"));
  layers.SetZoneOrder();
  for (auto& f : *view->AdditionalRenderers()) EXPECT_EQ(f->SortingLayerID(), LayerId("ZoneCell"));
  layers.SetGameOrder();
  EXPECT_EQ(late->SortingLayerID(), LayerId("GameCell"));
}

// One drag step covers deltaTime x speed of the way (all of it from 1 on); within 0.1 of the target
// it lands there exactly.
TEST_F(PartSystems, TheDragStepSmoothsByFrameTimeAndSpeed) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  struct Row {
    float speed, dt;
    Vector3 finger;
    float share;  // of the way from the start to the target
  };
  for (const Row& r : std::vector<Row>{{10, 1.0f / 60, {3, 0, 0}, 1.0f / 6},
                                       {30, 1.0f / 60, {3, 0, 0}, 0.5f},
                                       {10, 0.1f, {3, 0, 0}, 1.0f},
                                       {10, 0.25f, {3, 0, 0}, 1.0f},
                                       {10, 1.0f / 60, {0.05f, -0.45f, 0}, 1.0f}}) {
    auto* part = engine::GameObject::Create("part");
    MovementSystem movement(part->GetTransform(), camera, {0, 0.5f, 0}, r.speed);
    auto screen = [&](Vector3 w) {
      Vector3 s = camera->WorldToScreenPoint(w);
      return engine::Vector2{s.x, s.y};
    };
    auto& input = engine::InputSystem::Of(world);
    input.PointerDown(0, screen({0, 0, 0}));
    Step();
    movement.OnMouseDown();
    input.PointerMove(0, screen(r.finger));
    Step(1, r.dt);
    movement.OnMouseDrag();
    Vector3 target = r.finger + Vector3{0, 0.5f, 0};
    Vector3 got = part->GetTransform().Position();
    EXPECT_NEAR(got.x, target.x * r.share, 1e-3f) << "speed " << r.speed << " dt " << r.dt;
    EXPECT_NEAR(got.y, target.y * r.share, 1e-3f) << "speed " << r.speed << " dt " << r.dt;
    EXPECT_NEAR(got.z, 0.0f, 1e-4f) << "the drag keeps the part's depth";
    input.PointerUp(0, screen(r.finger));
    Step();
    world.Destroy(part);
  }
}

class Bounce : public PictureTest {};

// A part bounces in on its first active frame: 0 at once, zone scale + 0.1 after the up time, its
// zone scale after the down time. A part activated long after the build bounces at that moment.
TEST_F(Bounce, APartBouncesInOnItsFirstActiveFrame) {
  const float dt = 1.0f / 16;  // exact in binary: the up time is 8 frames, the down time 1.6
  auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/ThreeParts");
  ASSERT_TRUE(prefab);
  engine::GameObject* copy = engine::Instantiate(*prefab);
  copy->SetActive(false);
  picture = copy->GetComponent<SlicedObject>();
  picture->Init(effects, mode).Forget();
  View("plankA").DisableObject();
  EXPECT_FALSE(copy->ActiveSelf()) << "built hidden";
  Step(1, dt);
  EXPECT_TRUE(copy->ActiveSelf()) << "shown one frame later";
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 0.0f);
  EXPECT_FALSE(touch->Selection());
  Step(1, dt);  // the bounce starts: scale 0 at once
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 0.0f);
  Step(4, dt);
  EXPECT_GT(ScaleOf("wall"), 0.0f);
  EXPECT_LT(ScaleOf("wall"), 0.9f);
  Step(4, dt);
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 0.9f);
  Step(1, dt);
  EXPECT_LT(ScaleOf("wall"), 0.9f);
  EXPECT_GT(ScaleOf("wall"), 0.8f);
  Step(1, dt);
  EXPECT_FLOAT_EQ(ScaleOf("wall"), 0.8f);
  EXPECT_FALSE(View("wall").GetComponent<GameModes::Sliced::Core::StartScaleSystem>()) << "it removes itself";

  Step(30, dt);
  EXPECT_FLOAT_EQ(ScaleOf("plankA"), 0.0f);
  View("plankA").EnableObject();
  Step(1, dt);
  Step(8, dt);
  EXPECT_FLOAT_EQ(ScaleOf("plankA"), 0.9f);
  Step(2, dt);
  EXPECT_FLOAT_EQ(ScaleOf("plankA"), 0.8f);
  // Every bounce went through the command queue, after the mask's fade-in.
  EXPECT_EQ(commands->Commands().size(), 4u);
}

}  // namespace
}  // namespace gametest
