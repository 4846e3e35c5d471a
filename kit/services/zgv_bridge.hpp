#pragma once
// Hands named pieces of the game's data to the native library as JSON text. The kit manager makes one
// when it is created and the facade offers it; this game never uses it. SetExternalData may be
// called from any thread (the native call is made on the main thread by the bridge manager); the
// handler list of OnSetExternalData changes by compare-and-swap, so adds and removes on several
// threads never lose one another.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace YorvoKitInternal {

class ZGVBridge {
 public:
  using Value = nlohmann::ordered_json;
  using SetHandler = std::function<void(const std::string& name, const Value& value)>;
  using HandlerId = std::uint64_t;

  ZGVBridge();

  // Handlers of OnSetExternalData (the bridge itself never raises it). Any thread.
  HandlerId AddOnSetExternalData(SetHandler handler);
  bool RemoveOnSetExternalData(HandlerId id);
  // The handlers as they stand now (a snapshot).
  std::vector<SetHandler> OnSetExternalDataHandlers() const;

  // A name-to-value function for the native side to ask; the bridge never calls it.
  std::function<Value(const std::string& name)> OnGetExternalData;

  // A missing name is sent as the empty text; data that cannot be written is sent as the empty text.
  void SetExternalData(const std::optional<std::string>& name, const Value& data);
  // Not supported: logs so and answers nothing.
  std::optional<Value> GetData(const std::string& name);

  // The value as JSON text, the same on every locale; the empty text (and a kit error) on failure.
  static std::string SerializeData(const std::string& name, const Value& data);
  // Nothing for an empty text; a text that does not parse comes back unchanged (as a JSON string),
  // with a kit error.
  static std::optional<Value> DeserializeData(const std::string& name, const std::string& json);

 private:
  struct Entry {
    HandlerId id;
    SetHandler handler;
  };
  using List = std::vector<Entry>;

  // Replaced whole, never changed in place; read and swapped only through the atomic shared_ptr
  // operations (their lock pool is visible to ThreadSanitizer, unlike std::atomic<shared_ptr>'s
  // embedded lock bit in this standard library).
  std::shared_ptr<const List> handlers_;
  std::atomic<HandlerId> nextId_{1};
};

}  // namespace YorvoKitInternal
