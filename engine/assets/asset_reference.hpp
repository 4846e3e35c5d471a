#pragma once
// A reference to an asset by its address, as data assets hold them (a level collection's levels, a
// playlist's tracks). Loaded and released through Addressables. A reference is one object: code that
// must know whether two references are the same compares their addresses in memory, not their
// address texts (two references may name one asset).

#include <string>

#include "engine/core/field_visitor.hpp"

namespace engine {

class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string address) : address_(std::move(address)) {}

  const std::string& Address() const { return address_; }
  // False for a reference that names nothing.
  bool RuntimeKeyIsValid() const { return !address_.empty(); }

  // In files: {"address": "Levels/Level_001"}.
  void VisitFields(FieldVisitor& v) { v.Field("address", address_); }

 private:
  std::string address_;
};

}  // namespace engine
