#pragma once
// The stages of a staged picture: only the current stage's parts are on the playfield; when all of
// them are placed they are locked, SequenceIndex rises, the stage interstitial is asked for, and the
// next stage's parts bounce in while its mask replaces the old one (at once, or when the ad closes).
// The picture owns it (shared: the in-level screen carries it too); the picture disposes it when it
// goes, so an ad that closes later opens nothing.

#include <memory>
#include <vector>

#include "engine/core/math/color.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/util/notified_property.hpp"
#include "puzzle/part/item_triple.hpp"
#include "puzzle/picture/sliced_sequence_conditions.hpp"

namespace GameModes::Sliced::Core {

class SequenceSystem : public std::enable_shared_from_this<SequenceSystem> {
 public:
  using Stages = std::vector<std::shared_ptr<SlicedSequenceConditions>>;

  SequenceSystem(Stages sequences, WeakItemControllers itemControllers, float upScaleTime, float downScaleTime);

  // The current stage, from 0 up to the number of stages; every rise notifies.
  Quelvar::Core::NotifiedProperty<int>& SequenceIndex() { return _sequenceIndex; }
  int SequenceLength() const { return static_cast<int>(_sequences.size()); }

  // Hides every part outside stage 0 and every stage's mask (coloured `maskColor`), and hands the
  // in-level screen stage 0's parts. Nothing without stages.
  void Init(engine::Color maskColor);
  // After every completion of a part: a finished current stage is closed and the next one opened.
  void CheckSequenceConditions();
  // The main renderer of the current stage's mask view; nullptr without stages, past the last one,
  // or when the stage has no mask (or one without an ItemView).
  engine::SpriteRenderer* GetActiveMask();
  // The picture is gone: a stage opening still waiting for its ad is dropped.
  void Dispose() { _disposed = true; }

 private:
  void OpenNextStage(std::shared_ptr<engine::Sprite> previousMaskSprite, engine::Handle<ItemView> previousMaskView);

  Quelvar::Core::NotifiedProperty<int> _sequenceIndex;
  Stages _sequences;
  WeakItemControllers _itemControllers;
  float _upScaleTime;
  float _downScaleTime;
  bool _disposed = false;
};

}  // namespace GameModes::Sliced::Core
