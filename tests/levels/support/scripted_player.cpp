#include "tests/levels/support/scripted_player.hpp"

#include <cmath>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/core/default_text.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/picture/sliced_object_positions.hpp"

namespace levelplay {

using GameModes::Sliced::Core::ItemTriple;
using GameModes::Sliced::Core::SlicedObject;
using GameModes::Sliced::Core::SlicedObjectPositions;

ScriptedPlayer::ScriptedPlayer(engine::World& world, std::string level) : world_(world), level_(std::move(level)) {}

namespace {

// Where the part belongs, in world space, from the picture's positions (local to the part's parent).
bool Home(const SlicedObject& picture, const ItemTriple& part, engine::Vector3& home) {
  const auto* positions = picture.GetComponent<SlicedObjectPositions>();
  if (!positions) return false;
  for (const auto& entry : positions->ItemViews()) {
    if (entry.ItemView.Get() != part.View.Get()) continue;
    const engine::Transform* parent = part.View->GetTransform().Parent();
    home = parent ? parent->TransformPoint(entry.CompletePosition) : entry.CompletePosition;
    return true;
  }
  return false;
}

// Frames a dropped part gets to land on its place (the place move takes 0.15 s).
constexpr int kPlaceFrames = 30;
constexpr int kMaxCorrections = 6;
constexpr int kMaxFollowFrames = 120;

float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Holds the finger where it is, moving it by a pixel each frame (a finger at rest sends no moves,
// and the held part follows moves), until the part stops; false when it never does.
bool Follow(devtools::DragDriver& driver, engine::GameObject& object) {
  const engine::Vector2 finger = driver.FingerPosition();
  // The finger is back on the same pixel every second frame: compare with two frames before.
  engine::Vector3 before[2] = {object.GetTransform().Position(), object.GetTransform().Position()};
  int still = 0;
  for (int i = 0; i < kMaxFollowFrames; ++i) {
    if (!driver.MoveTo(finger + engine::Vector2{i % 2 ? 0.0f : 1.0f, 0.0f})) return false;
    const engine::Vector3 now = object.GetTransform().Position();
    still = PlaneDistance(now, before[i % 2]) < 1e-3f ? still + 1 : 0;
    before[i % 2] = now;
    if (still >= 4) return true;
  }
  return false;
}

// Presses the part, then moves the finger by what the part still lacks once it has caught up with
// the finger (the held part lags behind the finger and hangs a little above it), until it is within
// the tolerance of its home; then lifts the finger. Empty on success, else what went wrong.
std::string Drag(devtools::DragDriver& driver, engine::GameObject& object, engine::Vector3 home) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return "there is no main camera";
  auto screen = [camera](engine::Vector3 w) {
    const engine::Vector3 s = camera->WorldToScreenPoint(w);
    return engine::Vector2{s.x, s.y};
  };
  if (auto r = driver.PressObject(&object); !r) return r.failure;
  const float tolerance = driver.GetSettings().tolerance;
  for (int move = 0; move <= kMaxCorrections; ++move) {
    if (!Follow(driver, object)) {
      driver.Release();
      return "it does not come to rest under the finger";
    }
    const engine::Vector3 at = object.GetTransform().Position();
    if (PlaneDistance(at, home) <= tolerance) {
      auto r = driver.Release();
      return r ? std::string() : r.failure;
    }
    if (move == kMaxCorrections) break;
    const engine::Vector2 to = driver.FingerPosition() + (screen(home) - screen(at));
    if (auto r = driver.MoveTo(to); !r) {
      driver.Cancel();
      return "it rests at " + engine::DefaultText::Of(at) + " and the finger cannot follow: " + r.failure;
    }
  }
  const engine::Vector3 at = object.GetTransform().Position();
  driver.Release();
  return "it is still at " + engine::DefaultText::Of(at) + " after " + std::to_string(kMaxCorrections) + " corrective moves";
}

bool Playable(const ItemTriple& t) {
  return t.View && t.Model && t.View->GetGameObject().ActiveInHierarchy() && !t.Model->IsCompleted.Value();
}

}  // namespace

ScriptedPlayer::Outcome ScriptedPlayer::Play(const std::function<SlicedObject*()>& picture, const std::function<bool()>& won,
                                             int waitFrames) {
  Outcome outcome;
  // A part dropped within the mode's snapping reach of its home (a unit) lands on it; a small
  // tolerance would make the driver chase a part that the magnet already pulls.
  devtools::DragDriver::Settings settings;
  settings.tolerance = 0.25f;
  devtools::DragDriver driver(world_, settings);
  int waited = 0;  // frames stepped here rather than by the driver
  auto fail = [&](const std::string& what) {
    outcome.failure = "level " + level_ + ": " + what;
    outcome.frames = driver.Frames() + waited;
    return outcome;
  };
  int idle = 0;
  while (!won()) {
    SlicedObject* shown = picture();
    const ItemTriple* next = nullptr;
    if (shown && shown->ItemControllers()) {
      for (const ItemTriple& t : *shown->ItemControllers()) {
        if (Playable(t)) {
          next = &t;
          break;
        }
      }
    }
    if (!next) {
      if (idle++ >= waitFrames) {
        std::string waiting;
        if (shown && shown->ItemControllers()) {
          for (const ItemTriple& t : *shown->ItemControllers()) {
            if (t.View && t.Model && !t.Model->IsCompleted.Value()) waiting += (waiting.empty() ? "" : ", ") + t.View->Name();
          }
        }
        return fail(waiting.empty() ? "every part is placed but the level is not won after " + std::to_string(waitFrames) + " frames"
                                    : "no part can be played for " + std::to_string(waitFrames) +
                                          " frames (a stage or condition that never opens); not placed: " + waiting);
      }
      // Nothing to play yet (a stage opening, a part fading in, the end road): the world goes on.
      world_.Step(settings.frameSeconds);
      ++waited;
      continue;
    }
    idle = 0;
    engine::GameObject* object = &next->View->GetGameObject();
    const std::string name = object->Name();
    engine::Vector3 home;
    if (!Home(*shown, *next, home)) return fail("part " + name + " has no home in SlicedObjectPositions");
    if (auto r = driver.WaitUntilSettled(object); !r) return fail("part " + name + " never comes to rest in the tray: " + r.failure);
    if (auto r = Drag(driver, *object, home); !r.empty()) return fail("part " + name + " cannot reach its home " + engine::DefaultText::Of(home) + ": " + r);
    // The place move may be no move at all (a part dropped inside its drop zone stays where it is),
    // so resting is not yet placed: the placement lands when its move ends.
    for (int i = 0; i < kPlaceFrames && !next->Model->IsCompleted.Value(); ++i) {
      world_.Step(settings.frameSeconds);
      ++waited;
    }
    if (!next->Model->IsCompleted.Value()) {
      return fail("part " + name + " was dropped on its home " + engine::DefaultText::Of(home) + " but is not placed (it rests at " +
                  engine::DefaultText::Of(object->GetTransform().Position()) + ")");
    }
    outcome.order.push_back(name);
  }
  outcome.frames = driver.Frames() + waited;
  return outcome;
}

}  // namespace levelplay
