#pragma once
// The hints bought with the skip button: the hand shows the first unfinished part of the list and
// where it should go (the first free cell of its shared-cell group, else its own place), and moves on
// a frame after every completion until no part is left. Each InitHints starts over on the parts that
// are unfinished then. A component of the in-level screen.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_triple.hpp"

namespace GameModes::Sliced::Core {
class AvailablePositionsSystem;
}

namespace GameModes::Sliced::Tutorial {

class TutorialStage;

class HintManager : public engine::Component {
 public:
  // Raised after every completion of a listened part.
  engine::Event<> StepCompleted;

  // Leaves the previous hints (their subscriptions and markers) and shows the first unfinished part
  // of `itemControllers`. A missing list shows nothing.
  void InitHints(const Core::SharedItemControllers& itemControllers,
                 std::shared_ptr<Core::AvailablePositionsSystem> availablePositionsSystem);

  // A part as the hints hold it: weakly, the picture owns it.
  struct Pair {
    std::weak_ptr<Core::ItemModel> Model;
    engine::Handle<Core::ItemView> View;
  };

  // The part the hand shows now; empty when none.
  const Pair& CurrentPair() const { return _currentPair; }
  // The markers of the targets shown so far.
  const std::vector<engine::Handle<engine::GameObject>>& TempObjects() const { return _tempObjects; }

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<TutorialStage> _tutorialStage;

 protected:
  void OnDestroy() override;

 private:
  using Handler = engine::Event<bool>::Handler;
  struct Subscription {
    std::weak_ptr<Core::ItemModel> Model;
    Handler Listener;
  };

  // Removes every subscription the last InitHints made and destroys the markers.
  void Clear();
  void InitStep();
  void CompleteStep(bool isCompleted);
  engine::Routine NextStepAfterFrame(int generation);

  std::weak_ptr<Core::AvailablePositionsSystem> _availablePositionsSystem;
  // The parts that were unfinished when the hints started, in their order.
  std::vector<Pair> _itemControllers;
  Pair _currentPair;
  std::vector<engine::Handle<engine::GameObject>> _tempObjects;
  std::vector<Subscription> _subscriptions;
  int _generation = 0;
};

}  // namespace GameModes::Sliced::Tutorial
