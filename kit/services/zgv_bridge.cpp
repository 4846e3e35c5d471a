/*
 * Turns values into JSON text for the bridge manager and back, with failures logged and replaced
 * by a fallback result instead of thrown. Separately it keeps a list of handlers that is copied,
 * changed and swapped in whole, so a reader sees either the old list or the new one.
 */
#include "kit/services/zgv_bridge.hpp"

#include <fmt/format.h>

#include <exception>

#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

// Starts with an empty list rather than a null pointer, because the other methods dereference what
// they load without a check.
ZGVBridge::ZGVBridge() : handlers_(std::make_shared<const List>()) {}

ZGVBridge::HandlerId ZGVBridge::AddOnSetExternalData(SetHandler handler) {
  const HandlerId id = nextId_.fetch_add(1);
  std::shared_ptr<const List> current = std::atomic_load(&handlers_);
  for (;;) {
    auto next = std::make_shared<List>(*current);
    // The handler is copied, not moved, since a lost swap repeats the loop and needs it again. A
    // failed exchange also reloads current, so the next try builds on the other thread's list.
    next->push_back({id, handler});
    if (std::atomic_compare_exchange_weak(&handlers_, &current, std::shared_ptr<const List>(std::move(next)))) return id;
  }
}

bool ZGVBridge::RemoveOnSetExternalData(HandlerId id) {
  std::shared_ptr<const List> current = std::atomic_load(&handlers_);
  for (;;) {
    auto next = std::make_shared<List>();
    for (const auto& e : *current) {
      if (e.id != id) next->push_back(e);
    }
    // Equal sizes mean the id was not found, so nothing is swapped. Ids are handed out once each,
    // so a removal drops a single entry.
    if (next->size() == current->size()) return false;
    if (std::atomic_compare_exchange_weak(&handlers_, &current, std::shared_ptr<const List>(std::move(next)))) return true;
  }
}

std::vector<ZGVBridge::SetHandler> ZGVBridge::OnSetExternalDataHandlers() const {
  std::vector<SetHandler> out;
  for (const auto& e : *std::atomic_load(&handlers_)) out.push_back(e.handler);
  return out;
}

void ZGVBridge::SetExternalData(const std::optional<std::string>& name, const Value& data) {
  const std::string key = name.value_or(std::string());
  QVBridgeManager::Instance().SetExternalData(key, SerializeData(key, data));
}

std::optional<ZGVBridge::Value> ZGVBridge::GetData(const std::string&) {
  YorvoKitDebug::Log("[ZGVBridge][GetData] Getting native data is not supported yet.");
  return std::nullopt;
}

std::string ZGVBridge::SerializeData(const std::string& name, const Value& data) {
  // dump throws on strings that are not valid UTF-8.
  try {
    // nlohmann writes numbers in the "C" form whatever the global or stream locale.
    return data.dump();
  } catch (...) {
    const auto error = std::current_exception();
    YorvoKitDebug::LogError(fmt::format("[ZGVBridge][SerializeData] name: {0}, message: {1}, stacktrace: {2}", name,
                                        QVUtils::ExceptionMessage(error), QVUtils::StackTrace(error)));
    // The empty text stands apart from real output: even an empty string is written as two quote
    // marks.
    return {};
  }
}

std::optional<ZGVBridge::Value> ZGVBridge::DeserializeData(const std::string& name, const std::string& json) {
  if (json.empty()) return std::nullopt;
  try {
    return QVUtils::ParseJson(json);
  } catch (...) {
    const auto error = std::current_exception();
    YorvoKitDebug::LogError(fmt::format("[ZGVBridge][DeserializeData] name: {0}, message: {1}, stacktrace: {2}", name,
                                        QVUtils::ExceptionMessage(error), QVUtils::StackTrace(error)));
    // The caller cannot tell this fallback from a valid JSON string with the same content; the
    // logged error is the sole sign.
    return Value(json);
  }
}

}  // namespace YorvoKitInternal
