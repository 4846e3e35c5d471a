#pragma once
// Chooses the stage progress widget of the current level: of the prepared widgets, the first whose
// circle count fits the picture's number of stages (one more with AdditionalProgressPart) fades in
// and moves one circle on at every stage change. A widget without circles, or with a circle image
// missing, is never chosen. A component of the in-level screen, which calls it at every level start
// and hides it when the level is complete.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "shell/stage_widget/sequence_progress.hpp"
#include "shell/stage_widget/sequence_progress_data.hpp"

namespace GameModes::Sliced::Core {
class SequenceSystem;
}

namespace GameModes::Sliced::Core::UI {

class SequenceProgressInitialize : public engine::Component {
 public:
  // Hides the widget chosen before at once and stops listening to its stages, then chooses anew.
  // A missing system (a level without stages, or a picture gone) shows nothing.
  void Init(const std::shared_ptr<SequenceSystem>& sequenceSystem, std::shared_ptr<SequenceProgressData> sequenceProgressData);
  // Fades the chosen widget out.
  void Hide();
  // A stage change: the chosen widget moves one circle on; the value is not used.
  void OnSequenceChanged(int index);

  // The widget chosen last, or none.
  SequenceProgress* Chosen() const { return _sequenceProgress.Get(); }

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<engine::Handle<SequenceProgress>> _progressElements;

 protected:
  void OnDestroy() override;

 private:
  void StopListening();

  engine::Handle<SequenceProgress> _sequenceProgress;
  std::weak_ptr<SequenceSystem> _sequenceSystem;
  engine::Event<int>::Handler _listener;
};

}  // namespace GameModes::Sliced::Core::UI
