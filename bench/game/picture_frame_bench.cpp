// The puzzle's own cost per frame and per touch, on a picture of 200 parts built in code (each part a
// 1 x 0.8 sprite with one follower, a 3D and a 2D collider; 40 shared-cell groups of two, 10 unlimited
// groups of two), laid out over the whole 540 x 960 screen.
//   - a frame while one part is dragged (the finger moves every frame), without rendering, and the
//     same frame with the screen composited every frame;
//   - picking the part under the finger: the magnet mode's ray and the free mode's point test.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "kit/kit_statics.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/part/base_mode_item_controller.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/touch/input_mouse_on_collider_system.hpp"
#include "puzzle/touch/touch_controller.hpp"

namespace {

using namespace GameModes::Sliced::Core;
using engine::Vector3;

// The groups built below use the parts 0 to 99, so fewer than 100 parts would index past the end
// of the views.
constexpr int kParts = 200;

// The camera and picture pointers refer to objects living in the world member, so they are good
// for as long as this struct is. Each benchmark builds its own copy before its timed loop, which
// keeps the setup out of the figures.
struct BigPicture {
  engine::World world;
  engine::Camera* camera = nullptr;
  SlicedObject* picture = nullptr;
  // In part order, so back() belongs to the last part, the one with the highest sorting order.
  std::vector<Vector3> partCentres;

  BigPicture() {
    engine::Log::SetConsoleOutput(false);
    YorvoKitInternal::ResetKitStatics();
    engine::SortingLayers::Of(world).LoadFile(std::string(PUZZLE_SOURCE_DIR) + "/content/settings/sorting_layers.json");
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    // Far enough back for the deepest part: depth follows the sorting order (order x -0.1).
    cameraObject->GetTransform().SetPosition({0, 0, -50});
    camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject::Create("Commands")->AddComponent<Core::CommandPattern::CommandManager>();
    engine::GameObject::Create("Touch")->AddComponent<GameModes::Touch::TouchController>();

    auto body = engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color(0.8f, 0.5f, 0.3f, 1), 100, 80);
    auto spot = engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color(0.3f, 0.6f, 0.9f, 1), 30, 30);

    auto* root = engine::GameObject::Create("Picture");
    // Switched off before the components get their fields; this constructor does not switch it on
    // again itself, it only calls Init on the picture.
    root->SetActive(false);
    auto* gameRoot = engine::GameObject::Create("GameRoot", root->GetTransform());
    auto* animationRoot = engine::GameObject::Create("AnimationRoot", root->GetTransform());
    auto* effectRoot = engine::GameObject::Create("EffectRoot", root->GetTransform());
    auto* roots = root->AddComponent<SlicedObjectRoot>();
    roots->_gameRoot = engine::Handle<engine::Transform>(&gameRoot->GetTransform());
    roots->_animationRoot = engine::Handle<engine::Transform>(&animationRoot->GetTransform());
    roots->_effectRoot = engine::Handle<engine::Transform>(&effectRoot->GetTransform());
    auto* positions = root->AddComponent<SlicedObjectPositions>();
    picture = root->AddComponent<SlicedObject>();
    picture->_slicedObjectPositions = engine::Handle<SlicedObjectPositions>(positions);

    // A fixed seed gives the same layout in every run, so figures can be compared. Adding or
    // reordering draws moves every part that follows.
    engine::Random random(11);
    auto variant = std::make_shared<VersionedSlicedCommonSequence>();
    picture->_commonItemsVersioned.push_back(variant);
    std::vector<engine::Handle<ItemView>> views;
    for (int i = 0; i < kParts; ++i) {
      auto* part = engine::GameObject::Create("part" + std::to_string(i), gameRoot->GetTransform());
      auto* r = part->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(body);
      r->SetSortingLayerName("ZoneCell");
      // Each part takes two orders, an even one for its body and the next odd one for its spot.
      // Part 3 has 6 and 7, so its spot lies over its own body and under part 4, which starts at
      // 8.
      r->SetSortingOrder(2 * i);
      auto* follower = engine::GameObject::Create("spot", part->GetTransform());
      follower->GetTransform().SetLocalPosition({0.2f, 0.1f, 0});
      auto* f = follower->AddComponent<engine::SpriteRenderer>();
      f->SetSprite(spot);
      f->SetSortingLayerName("ZoneCell");
      f->SetSortingOrder(2 * i + 1);
      // Both colliders cover the 100 x 80 sprite, which is 1 x 0.8 in world units. The magnet pick
      // needs the 3D box and the free pick the 2D one, so one scene serves both benchmarks.
      part->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 0.8f, 0.05f});
      part->AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 0.8f});
      auto* view = part->AddComponent<ItemView>();
      view->_spriteRenderer = engine::Handle<engine::SpriteRenderer>(r);
      view->AdditionalRenderers()->emplace_back(f);
      views.emplace_back(view);
      auto data = std::make_shared<SlicedPartData>();
      data->View = views.back();
      picture->_parts.push_back(data);
      PartsPositionData entry;
      entry.ItemView = views.back();
      entry.CompletePosition = {random.Range(-2.3f, 2.3f), random.Range(0.5f, 4.5f), 0};
      // The depth follows the body's sorting order: part 0 lies at z 0 and part 199 at -0.1 * 398
      // = -39.8, still 10.2 in front of the camera at -50. A larger kParts needs the camera
      // further back.
      entry.ZonePosition = {random.Range(-2.3f, 2.3f), random.Range(-4.5f, 4.5f), -0.1f * (2 * i)};
      positions->_itemViews.push_back(entry);
      // The zone position is kept, not the complete one, because the fingers aim at the parts
      // where they lie in the zone.
      partCentres.push_back(entry.ZonePosition);
    }
    // Neighbours are paired: group 0 has the parts 0 and 1, group 39 the parts 78 and 79.
    for (int g = 0; g < 40; ++g) {
      auto group = std::make_shared<SlicedCommonSequence>();
      group->CommonItems = {views[2 * g], views[2 * g + 1]};
      group->HighestLayerMechanism = true;
      variant->SlicedCommonSequences.push_back(group);
    }
    // Goes on where the shared-cell groups end, with the parts 80 and 81 up to 98 and 99. The
    // parts from 100 on, the dragged one among them, are in no group.
    for (int g = 0; g < 10; ++g) {
      auto group = std::make_shared<SlicedCommonSequence>();
      group->CommonItems = {views[80 + 2 * g], views[81 + 2 * g]};
      picture->_unlimitedCommonItems.push_back(group);
    }
    // Nothing waits for Init's result, so the 60 frames after it, one second of game time, let the
    // picture settle before anything is measured.
    picture->Init(nullptr, std::make_shared<SlicedModeData>()).Forget();
    world.StepFrames(60, 1.0f / 60);
  }

  engine::Vector2 Screen(Vector3 p) const {
    Vector3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
};

// Holds the last part (the topmost) and drags it: one frame per iteration, the finger moving each time.
void DragFrames(benchmark::State& state, bool composite) {
  // The press is followed by one step so that the touch code handles it before the check below.
  BigPicture scene;
  auto& input = engine::InputSystem::Of(scene.world);
  Vector3 at = scene.partCentres.back();
  input.PointerDown(0, scene.Screen(at));
  scene.world.Step(1.0f / 60);
  // Relies on the controllers being in the order of the parts, so that the last one belongs to the
  // part under the finger. The cast is unchecked: the controller has to be a
  // BaseModeItemController.
  auto& held = static_cast<GameModes::BaseMode::BaseModeItemController&>(*scene.picture->ItemControllers()->back().Controller);
  // After SkipWithError the loop below runs no iterations, so a missed pick gives an error and not
  // the time of an idle frame.
  if (!held.IsHeld()) state.SkipWithError("the part under the finger was not picked");
  engine::RenderSystem::Of(scene.world).SetRenderEveryFrame(composite);
  int frame = 0;
  for (auto _ : state) {
    // Even frames go to -0.5 and odd ones to 0.5 around the part's centre, so the finger jumps a
    // whole unit between frames and no frame finds it at rest.
    float dx = (frame++ % 2) ? 0.5f : -0.5f;
    input.PointerMove(0, scene.Screen({at.x + dx, at.y + 0.3f, 0}));
    scene.world.Step(1.0f / 60);
  }
  // One item is one frame, so the reported items per second are frames per second.
  state.SetItemsProcessed(state.iterations());
}
void BM_DragFrame200Parts(benchmark::State& state) { DragFrames(state, false); }
void BM_DragFrame200PartsComposited(benchmark::State& state) { DragFrames(state, true); }
BENCHMARK(BM_DragFrame200Parts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrame200PartsComposited)->Unit(benchmark::kMicrosecond);

// The magnet pick: the camera's ray through the finger, the nearest box it enters, that object's input
// component. Fingers over the parts' centres, one after the other.
void BM_PickUnderFingerRay200Parts(benchmark::State& state) {
  BigPicture scene;
  std::vector<engine::Vector2> fingers;
  // Projected before the loop, so that the timed part holds the ray, the cast and the component
  // lookup alone.
  for (const Vector3& c : scene.partCentres) fingers.push_back(scene.Screen(c));
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    engine::Ray ray = scene.camera->ScreenPointToRay({fingers[i].x, fingers[i].y, 0});
    engine::RaycastHit hit;
    GameModes::Touch::InputMouseOnColliderSystem* input = nullptr;
    if (engine::Physics::Raycast(ray, hit)) input = hit.collider->GetComponent<GameModes::Touch::InputMouseOnColliderSystem>();
    // Counts a hit on any part that has the input component. Parts overlap, so the nearest box may
    // belong to another part than the one aimed at.
    found += input != nullptr;
    benchmark::DoNotOptimize(input);
    // Wraps from the last finger to the first, so the average covers parts from the whole screen
    // however many iterations run.
    i = (i + 1) % fingers.size();
  }
  // One miss is enough to fail the run, since a ray that hits nothing skips the lookup and would
  // make the average look cheaper.
  if (static_cast<benchmark::IterationCount>(found) != state.iterations()) state.SkipWithError("a finger found no part");
}
BENCHMARK(BM_PickUnderFingerRay200Parts)->Unit(benchmark::kMicrosecond);

// The free mode's pick: the point test in the x-y plane.
void BM_PickUnderFingerPoint200Parts(benchmark::State& state) {
  BigPicture scene;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    // The centre is projected to the screen and back within the loop, so these conversions are
    // part of the measured time. Only x and y of the result go into the test.
    Vector3 w = scene.camera->ScreenToWorldPoint({scene.Screen(scene.partCentres[i]).x, scene.Screen(scene.partCentres[i]).y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({w.x, w.y});
    auto* input = hit ? hit->GetComponent<GameModes::Touch::InputMouseOnColliderSystem>() : nullptr;
    found += input != nullptr;
    benchmark::DoNotOptimize(input);
    i = (i + 1) % scene.partCentres.size();
  }
  if (static_cast<benchmark::IterationCount>(found) != state.iterations()) state.SkipWithError("a finger found no part");
}
BENCHMARK(BM_PickUnderFingerPoint200Parts)->Unit(benchmark::kMicrosecond);

}  // namespace
