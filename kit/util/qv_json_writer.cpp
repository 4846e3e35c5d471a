/*
 * Builds an ordered JSON tree in place: a stack of pointers, with the root object at its bottom,
 * decides which open object or list takes the next value.
 */
#include "kit/util/qv_json_writer.hpp"

namespace YorvoKitInternal {

QVJsonWriter::QVJsonWriter() { stack_.push_back(&root_); }

nlohmann::ordered_json& QVJsonWriter::Slot(std::string_view name) {
  nlohmann::ordered_json& top = *stack_.back();
  if (top.is_array()) {
    top.push_back(nullptr);
    return top.back();
  }
  return top[std::string(name)];
}

bool QVJsonWriter::BeginRecord(std::string_view name) {
  nlohmann::ordered_json& slot = Slot(name);
  slot = nlohmann::ordered_json::object();
  // This pointer stays valid because the parent takes no new element until the record is ended and
  // popped.
  stack_.push_back(&slot);
  return true;
}

bool QVJsonWriter::BeginList(std::string_view name, std::size_t&) {
  nlohmann::ordered_json& slot = Slot(name);
  slot = nlohmann::ordered_json::array();
  stack_.push_back(&slot);
  return true;
}

}  // namespace YorvoKitInternal
