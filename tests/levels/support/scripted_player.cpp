#include "tests/levels/support/scripted_player.hpp"

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/core/default_text.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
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
    if (auto r = driver.DragTo(object, home); !r) return fail("part " + name + " cannot reach its home " + engine::DefaultText::Of(home) + ": " + r.failure);
    if (auto r = driver.WaitUntilSettled(object); !r) return fail("part " + name + " does not settle on its home: " + r.failure);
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
