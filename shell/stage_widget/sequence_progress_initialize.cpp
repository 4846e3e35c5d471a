/*
 * Picks one of the prepared widgets for a level and drives it from the stage system's index event.
 * Init drops the old subscription and widget, searches for a fit, resets and shows it, and only
 * then listens. From there each event passes through OnSequenceChanged to MoveNext.
 */
#include "shell/stage_widget/sequence_progress_initialize.hpp"

#include <string>

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "puzzle/stages/sequence_system.hpp"

namespace GameModes::Sliced::Core::UI {

void SequenceProgressInitialize::VisitFields(engine::FieldVisitor& v) { v.Field("_progressElements", _progressElements); }

void SequenceProgressInitialize::OnDestroy() { StopListening(); }

void SequenceProgressInitialize::StopListening() {
  // The system is held weakly: if it is already gone, there is nothing left to remove the listener
  // from.
  if (auto system = _sequenceSystem.lock(); system && _listener) system->SequenceIndex().OnValueChanged.Remove(_listener);
  _sequenceSystem.reset();
  _listener = {};
}

void SequenceProgressInitialize::Init(const std::shared_ptr<SequenceSystem>& sequenceSystem,
                                      std::shared_ptr<SequenceProgressData> sequenceProgressData) {
  StopListening();
  if (auto* previous = _sequenceProgress.Get()) previous->Disable(true);
  _sequenceProgress = {};
  _sequenceSystem = sequenceSystem;
  if (!sequenceSystem) return;
  const bool additional = sequenceProgressData && sequenceProgressData->AdditionalProgressPart;
  // 4 stages need a widget of 4 circles, or of 5 with the additional part.
  const int wanted = sequenceSystem->SequenceLength() + (additional ? 1 : 0);

  SequenceProgress* chosen = nullptr;
  for (const auto& element : _progressElements) {
    SequenceProgress* widget = element.Get();
    if (!widget || widget->CirclesCount() != wanted) continue;
    if (widget->CirclesCount() == 0 || !widget->HasAllCircleImages()) {
      engine::Log::Warning("Not found circle images of the stage widget " + widget->Name() + ": it is never shown");
      continue;
    }
    chosen = widget;
    break;
  }
  if (!chosen) return;
  _sequenceProgress = engine::Handle<SequenceProgress>(chosen);
  // Reset comes before Enable, so the fade-in does not start on the colours and line of an earlier
  // level.
  chosen->Init(std::move(sequenceProgressData));
  chosen->Enable();
  _listener = engine::Event<int>::Handler([this](int index) { OnSequenceChanged(index); }).BoundTo(this);
  sequenceSystem->SequenceIndex().OnValueChanged.Add(_listener);
}

void SequenceProgressInitialize::Hide() {
  // The widget stays chosen, so the next Init can still switch it off at once, even in mid-fade.
  if (auto* widget = _sequenceProgress.Get()) widget->Disable(false);
}

void SequenceProgressInitialize::OnSequenceChanged(int /*index*/) {
  if (auto* widget = _sequenceProgress.Get()) widget->MoveNext();
}

}  // namespace GameModes::Sliced::Core::UI
