#pragma once
// One numbered variant of a picture's shared-cell groups; the remote configuration picks the variant.

#include <memory>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "puzzle/placement/sliced_common_sequence.hpp"

namespace GameModes::Sliced::Core {

struct VersionedSlicedCommonSequence {
  int Index = 0;
  std::vector<std::shared_ptr<SlicedCommonSequence>> SlicedCommonSequences;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("Index", Index);
    v.Field("SlicedCommonSequences", SlicedCommonSequences);
  }
};

}  // namespace GameModes::Sliced::Core
