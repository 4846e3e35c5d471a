#pragma once
// The first level's tutorial: the hand shows the first unfinished part of the list and its place;
// after each placement it moves on, one frame later, to the next unfinished part. Every part counts
// once when it is placed, in any order; when all are counted the player's tutorial flag is saved and
// the hand stops. A component of the in-level screen, which starts it on the current picture's parts.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/part/item_triple.hpp"

namespace GameModes::Sliced::Tutorial {

class TutorialStage;

class TutorialManager : public engine::Component {
 public:
  // Raised after every counted part.
  engine::Event<> StepCompleted;

  // Starts the tutorial at step 0 over `itemControllers`, leaving the previous list (its counters
  // and its step) first. An empty or missing list starts nothing, with a warning.
  void InitTutorial(const Core::SharedItemControllers& itemControllers);

  // Parts counted so far.
  int TutorialStepIndex() const { return _tutorialStepIndex; }
  bool IsFinished() const { return !_itemControllers.empty() && _tutorialStepIndex >= static_cast<int>(_itemControllers.size()); }

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<TutorialStage> _tutorialStage;

 protected:
  void OnDestroy() override;

 private:
  using Handler = engine::Event<bool>::Handler;
  // One part of the list, held weakly (the picture owns it), with the handler that counts it.
  struct Part {
    std::weak_ptr<Core::ItemModel> Model;
    engine::Handle<Core::ItemView> View;
    Handler Counter;
  };

  // Shows the part at `index` (checked) and listens for its completion.
  void InitStep(int index);
  // The part's completion value changed: placed, the step moves on a frame later.
  void CompleteStep(int index, bool isCompleted);
  engine::Routine NextStepAfterFrame(int generation);
  void OnPartCompleted(int index, bool isCompleted);
  // Every part is counted: the flag is saved and the hand stops.
  void Finish();
  void LeaveList();
  void LeaveStep();
  // The first part of the list not placed yet; -1 when every part is.
  int FirstUnfinished() const;

  std::vector<Part> _itemControllers;
  int _tutorialStepIndex = 0;
  // The shown step's part and its completion handler.
  int _stepIndex = -1;
  Handler _stepHandler;
  // Counts the lists given: a step change waiting for its frame belongs to one list only.
  int _generation = 0;
};

}  // namespace GameModes::Sliced::Tutorial
