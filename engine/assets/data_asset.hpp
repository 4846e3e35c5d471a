#pragma once
// Base of the data assets that the editor would make (tuning values, collections, configurations): a
// JSON file of one registered record type (TypeRegistry::RegisterDataAsset), shared by everyone who
// loaded it. Run-time copies are made with InstantiateAsset. A data asset type may also derive from
// Asset directly, as long as it declares VisitFields.

#include "engine/core/asset.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class DataAsset : public Asset {
 public:
  // The serialised fields, declared once (see FieldVisitor).
  virtual void VisitFields(FieldVisitor& /*visitor*/) {}
};

}  // namespace engine
