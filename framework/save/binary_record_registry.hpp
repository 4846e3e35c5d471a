#pragma once
// The record types that may be written to and read from the binary object format, each with its
// class name, library name and layout. A type is registered once (at start-up or in a test) before
// the first save or load of it; its layout is taken from VisitFields on a default-constructed value.
// A field holding a nested record names that record's C++ type, which must be registered first.
// Process-wide; main thread; Clear resets it for tests.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "framework/save/binary_record_layout.hpp"

namespace Quelvar::Core {

class BinaryRecordRegistry {
 public:
  // (field name, nested record type) for each field of T that holds a nested record.
  using NestedTypes = std::vector<std::pair<std::string, std::type_index>>;

  // False, with the reason logged, when a field lies outside the format's subset or a nested record
  // is undeclared, unregistered or declared with a type of another shape. Registering again replaces.
  template <class T>
  static bool Register(std::string className, std::string libraryName, NestedTypes nestedTypes = {}) {
    return RegisterImpl(typeid(T), std::move(className), std::move(libraryName), std::move(nestedTypes),
                        [](engine::FieldVisitor& v) {
                          T scratch{};
                          scratch.VisitFields(v);
                        });
  }

  template <class T>
  static std::shared_ptr<const BinaryRecordLayout> Find() {
    return Find(typeid(T));
  }
  static std::shared_ptr<const BinaryRecordLayout> Find(std::type_index type);

  template <class T>
  static void Unregister() {
    Unregister(typeid(T));
  }
  static void Unregister(std::type_index type);
  static void Clear();

  // Same class and library names and the same members (names, binary types, nested layouts).
  static bool SameLayout(const BinaryRecordLayout& a, const BinaryRecordLayout& b);

 private:
  static bool RegisterImpl(std::type_index type, std::string className, std::string libraryName, NestedTypes nested,
                           const std::function<void(engine::FieldVisitor&)>& visitScratch);
};

}  // namespace Quelvar::Core
