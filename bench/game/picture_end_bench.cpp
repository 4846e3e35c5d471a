// The end of a 200-part picture (each part a 1 x 0.8 sprite with one follower and its twin under the
// animation root, a LevelAnimator without clips), without compositing:
//   - the frame of the last placement (conditions, stages, the end view lined up, the root swap);
//   - a frame of the end pulse, and a frame of the idle bob that follows it;
// and the same picture from its file (read, parsed, checked, copied, built) to its first shown frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/storage/files.hpp"
#include "kit/kit_statics.hpp"
#include "puzzle/animation/level_animator.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"
#include "puzzle/puzzle_types.hpp"
#include "puzzle/touch/touch_controller.hpp"

namespace {

using namespace GameModes::Sliced::Core;
using engine::JsonValue;

// Generates a level file as JSON text, builds a picture from it and times frames around its
// victory, or the way from the file to the first shown frame. All benchmarks share one build path:
// parse, read as a template, validate, hand to the world, then step once. For a victory, all parts
// but the last are set complete directly, the world takes a step, and completing the last part
// makes the next step the winning one. A picture must be cleared before its stage builds another,
// as both live in the same world and command queue.
constexpr int kParts = 200;
constexpr float kDt = 1.0f / 60;

// One component entry in the form the object file reader expects; the sprite is given by its
// resource name and loaded from the content root set by the stage.
JsonValue Renderer(const std::string& sprite, const char* layer, int order) {
  return JsonValue{{"type", "SpriteRenderer"}, {"fields", {{"sprite", sprite}, {"sortingLayer", layer}, {"sortingOrder", order}}}};
}

// The picture as a level file: 200 parts on a 20 x 10 grid, their twins, the roots and the animator.
std::string PictureFile() {
  JsonValue parts = JsonValue::array(), positions = JsonValue::array(), game = JsonValue::array(), twins = JsonValue::array();
  for (int i = 0; i < kParts; ++i) {
    const std::string name = "part" + std::to_string(i);
    // Column is i % 20 and row is i / 20. Part 47 is in column 7, row 2, at x = -2.5 + 1.82 =
    // -0.68 and y = 0.5 + 0.8 = 1.3; the last part ends at (2.44, 4.1).
    const float x = -2.5f + 0.26f * static_cast<float>(i % 20), y = 0.5f + 0.4f * static_cast<float>(i / 20);
    parts.push_back({{"View", "GameRoot/" + name + "#ItemView"}});
    // References are written as an object path, then # and a component type. The same path is used
    // in the parts list, so both entries lead to one view. The start position is 5 units below the
    // final one, and its depth runs from 0 to -39.8 for part 199.
    positions.push_back({{"ItemView", "GameRoot/" + name + "#ItemView"},
                         {"CompletePosition", {x, y, 0}},
                         {"ZonePosition", {x, y - 5.0f, -0.1f * (2 * i)}}});
    game.push_back({{"name", name},
                    {"components",
                     {Renderer("Sprites/Fixtures/wall", "ZoneCell", 2 * i),
                      {{"type", "ItemView"},
                       {"fields", {{"_spriteRenderer", "GameRoot/" + name + "#SpriteRenderer"},
                                   {"_additionalRenders", {"GameRoot/" + name + "/spot" + std::to_string(i) + "#SpriteRenderer"}}}}},
                      {{"type", "BoxCollider"}, {"fields", {{"size", {1.0, 0.8, 0.05}}}}},
                      {{"type", "BoxCollider2D"}, {"fields", {{"size", {1.0, 0.8}}}}}}},
                    {"children", {{{"name", "spot" + std::to_string(i)}, {"components", {Renderer("Sprites/Fixtures/window", "ZoneCell", 2 * i + 1)}}}}}});
    // A twin has the name of its part and stands at that part's final position, so the picture
    // keeps its shape when the roots are swapped. Twins all use orders 0 and 1, unlike the parts,
    // which have a pair of their own each.
    twins.push_back({{"name", name},
                     {"transform", {{"position", {x, y, 0}}}},
                     {"components", {Renderer("Sprites/Fixtures/wall", "GameCell", 0)}},
                     {"children", {{{"name", "spot" + std::to_string(i)}, {"components", {Renderer("Sprites/Fixtures/window", "GameCell", 1)}}}}}});
  }
  // The animation root starts inactive, so the twins are not drawn on top of the parts during
  // play.
  JsonValue root{{"name", "Big"},
                 {"components",
                  {{{"type", "SlicedObject"}, {"fields", {{"_parts", parts}, {"_slicedObjectPositions", "#SlicedObjectPositions"}}}},
                   {{"type", "SlicedObjectRoot"},
                    {"fields", {{"_gameRoot", "GameRoot#Transform"}, {"_animationRoot", "AnimationRoot#Transform"}, {"_effectRoot", "EffectRoot#Transform"}}}},
                   {{"type", "SlicedObjectPositions"}, {"fields", {{"_itemViews", positions}}}},
                   {{"type", "LevelAnimator"}}}},
                 {"children",
                  {{{"name", "GameRoot"}, {"children", game}}, {{"name", "AnimationRoot"}, {"active", false}, {"children", twins}}, {{"name", "EffectRoot"}}}}};
  return engine::Json::Dump(root);
}

// The text is generated once per stage and parsed again for every build. The file benchmark
// replaces it with what it reads from disk.
struct Stage {
  engine::World world;
  std::string text = PictureFile();
  std::shared_ptr<SlicedModeData> mode = std::make_shared<SlicedModeData>();

  Stage() {
    engine::Log::SetConsoleOutput(false);
    YorvoKitInternal::ResetKitStatics();
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    engine::SortingLayers::Of(world).LoadFile(std::string(PUZZLE_SOURCE_DIR) + "/content/settings/sorting_layers.json");
    // Set before any build, because the generated file names its sprites relative to this folder.
    engine::ResourceStore::Current().SetContentRoot(std::string(PUZZLE_SOURCE_DIR) + "/content/resources");
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -33000});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // From z = -33000 this range reaches z = 37000, so the picture's depths, 0 to -39.8, are well
    // inside it.
    camera->SetFarClipPlane(70000);
    engine::GameObject::Create("Commands")->AddComponent<Core::CommandPattern::CommandManager>();
    engine::GameObject::Create("Touch")->AddComponent<GameModes::Touch::TouchController>();
  }

  // From the text to the built picture, shown after its one-frame wait; nullptr when refused.
  SlicedObject* Build() {
    // A failed parse leaves the root null, and the validation below is then not evaluated, so no
    // component is asked of a missing object.
    auto json = engine::Json::Parse(text);
    std::vector<std::string> errors;
    auto root = json ? engine::ObjectFile::ReadTemplate(world, *json, "Big.prefab", errors) : nullptr;
    if (!root || !SlicedObjectLoader::Validate(*root->GetComponent<SlicedObject>(), "Big.prefab").empty()) return nullptr;
    // Ownership passes to the world here. The pointers used from now on are borrowed and stay
    // usable until Clear destroys the object.
    engine::GameObject* copy = world.Adopt(std::move(root), nullptr);
    // Hidden before Init, which reveals the picture itself. The single step below covers that
    // wait, so the caller gets a picture already on show.
    copy->SetActive(false);
    auto* picture = copy->GetComponent<SlicedObject>();
    picture->Init(nullptr, mode).Forget();
    world.Step(kDt);
    return picture;
  }
  // Every part placed but the last (as their own placements would leave them).
  SlicedObject* BuildAllButOne() {
    SlicedObject* picture = Build();
    if (!picture) return nullptr;
    world.StepFrames(40, kDt);
    const auto& parts = *picture->ItemControllers();
    // Written as i + 1 < size so that an empty list does not wrap the unsigned subtraction. With
    // 200 parts the last index handled is 198.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      // Position and flag are set with no step between them, so no frame sees a part complete but
      // out of place.
      parts[i].View->GetTransform().SetLocalPosition(parts[i].Model->EndPosition);
      parts[i].Model->IsCompleted = true;
    }
    // Lets the world take in the 199 completions here, so that the later winning frame does not
    // carry their cost.
    world.Step(kDt);
    return picture;
  }
  // Needs at least one part. It changes data without stepping the world; the victory is noticed in
  // the caller's next step.
  void Complete(SlicedObject* picture) {
    const auto& last = picture->ItemControllers()->back();
    last.View->GetTransform().SetLocalPosition(last.Model->EndPosition);
    last.Model->IsCompleted = true;
  }
  // Accepts null, which the first round of the pulse benchmark passes. The queue is emptied
  // because commands could still refer to the destroyed picture, and the step finishes the
  // teardown before another build.
  void Clear(SlicedObject* picture) {
    if (picture) world.Destroy(&picture->GetGameObject());
    if (auto* commands = Core::CommandPattern::CommandManager::Instance()) commands->Clear();
    world.Step(kDt);
  }
};

void BM_LastPlacementFrame200Parts(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    state.PauseTiming();
    SlicedObject* picture = stage.BuildAllButOne();
    if (!picture) {
      state.SkipWithError("the picture was refused");
      break;
    }
    state.ResumeTiming();
    // The timed section is the last placement and the one step that reacts to it.
    stage.Complete(picture);
    stage.world.Step(kDt);
    state.PauseTiming();
    if (!picture->IsWon()) state.SkipWithError("the last placement did not win");
    stage.Clear(picture);
    state.ResumeTiming();
  }
}
// The count is fixed because one timed step needs dozens of untimed ones: a build with its step,
// 40 settling frames, one more step and the teardown.
BENCHMARK(BM_LastPlacementFrame200Parts)->Unit(benchmark::kMillisecond)->Iterations(40);

// One frame per iteration; a new victory is set up (untimed) whenever the pulse is over.
void BM_PulseFrame200Parts(benchmark::State& state) {
  Stage stage;
  SlicedObject* picture = nullptr;
  int frames = 0;
  for (auto _ : state) {
    // A victory serves 34 frames, about 0.57 s, after which a new one is prepared. The winning
    // frame is stepped before the timer resumes and is not counted.
    if (!picture || frames >= 34) {
      state.PauseTiming();
      stage.Clear(picture);
      picture = stage.BuildAllButOne();
      stage.Complete(picture);
      stage.world.Step(kDt);
      frames = 0;
      state.ResumeTiming();
    }
    stage.world.Step(kDt);
    ++frames;
  }
}
BENCHMARK(BM_PulseFrame200Parts)->Unit(benchmark::kMillisecond);

void BM_BobFrame200Parts(benchmark::State& state) {
  Stage stage;
  SlicedObject* picture = stage.BuildAllButOne();
  if (!picture) {
    state.SkipWithError("the picture was refused");
    return;
  }
  stage.Complete(picture);
  // The first of these 60 frames is the winning one. The rest go beyond the 34 that the pulse
  // benchmark takes from a victory.
  stage.world.StepFrames(60, kDt);  // past the pulse: the bob runs from here on
  for (auto _ : state) stage.world.Step(kDt);
}
BENCHMARK(BM_BobFrame200Parts)->Unit(benchmark::kMillisecond);

// From the level file's text on disk to the picture's first shown frame.
void BM_FileToFirstShownFrame200Parts(benchmark::State& state) {
  Stage stage;
  const auto file = std::filesystem::temp_directory_path() / "puzzle_bench_big.prefab";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loop reads it.
  std::ofstream(file) << stage.text;
  for (auto _ : state) {
    auto text = engine::Files::ReadAllText(file.string());
    stage.text = text ? *text : std::string();
    SlicedObject* picture = stage.Build();
    // Being active proves that the reveal happened within the build's single step, so the measured
    // time really ends at a shown picture.
    if (!picture || !picture->GetGameObject().ActiveSelf()) {
      state.SkipWithError("the picture was not shown");
      break;
    }
    state.PauseTiming();
    // Teardown is untimed, and leaves the stage empty for the next reading of the file.
    stage.Clear(picture);
    state.ResumeTiming();
  }
  // Placed after the loop, so the file is also removed when an iteration ends it early.
  std::filesystem::remove(file);
}
BENCHMARK(BM_FileToFirstShownFrame200Parts)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
