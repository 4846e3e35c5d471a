/*
 * Copies fields in two passes over one tape of typed values: the first visitor appends what the
 * source declares, the second takes the entries in the same order and assigns them to the target.
 * Matching goes by position and type, so both visits must declare the same sequence; field names
 * serve only the failure message. Object references are swapped for their copies during the second
 * pass.
 */
#include "engine/assets/field_cloner.hpp"

namespace engine {

namespace {

using Entry = FieldCloner::Entry;

// Only reads through the references it is given, so the source stays unchanged. A list whose visit
// passes the ints 7 and 9 leaves three entries: the count 2, then 7, then 9.
class Recorder final : public FieldVisitor {
 public:
  explicit Recorder(std::vector<Entry>& tape) : tape_(tape) {}
  Mode GetMode() const override { return Mode::Clone; }

  void Value(std::string_view, bool& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, int& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, std::int64_t& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, float& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, double& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, std::string& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, Vector2& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, Vector3& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, Vector4& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, Quaternion& v) override { tape_.emplace_back(v); }
  void Value(std::string_view, Color& v) override { tape_.emplace_back(v); }
  void EnumValue(std::string_view, int& value, const EnumNames&) override { tape_.emplace_back(value); }
  // A slot without a getter still records a null, which keeps the later entries in step.
  void Reference(std::string_view, ReferenceSlot& slot) override { tape_.emplace_back(slot.get ? slot.get() : nullptr); }
  void AssetReference(std::string_view, AssetSlot& slot) override {
    tape_.emplace_back(slot.get ? slot.get() : std::shared_ptr<Asset>());
  }
  void EventField(std::string_view, SerializedEventBase& event) override { tape_.emplace_back(event.WiredListeners()); }
  // The mark holds no data; it makes the replay fail where a record meets some other kind of
  // field.
  bool BeginRecord(std::string_view) override {
    tape_.emplace_back(FieldCloner::RecordMark{});
    return true;
  }
  void EndRecord() override {}
  bool BeginList(std::string_view, std::size_t& count) override {
    tape_.emplace_back(count);
    return true;
  }
  void EndList() override {}

 private:
  std::vector<Entry>& tape_;
};

// Consumes the tape from the front. The first mismatch stops it for good: later fields are left
// untouched and `failure` keeps naming the first.
class Player final : public FieldVisitor {
 public:
  Player(std::vector<Entry>& tape, const FieldCloner& cloner) : tape_(tape), cloner_(cloner) {}
  Mode GetMode() const override { return Mode::Clone; }
  bool Failed() const { return failed_; }

  void Value(std::string_view name, bool& v) override { Take(name, v); }
  void Value(std::string_view name, int& v) override { Take(name, v); }
  void Value(std::string_view name, std::int64_t& v) override { Take(name, v); }
  void Value(std::string_view name, float& v) override { Take(name, v); }
  void Value(std::string_view name, double& v) override { Take(name, v); }
  void Value(std::string_view name, std::string& v) override { Take(name, v); }
  void Value(std::string_view name, Vector2& v) override { Take(name, v); }
  void Value(std::string_view name, Vector3& v) override { Take(name, v); }
  void Value(std::string_view name, Vector4& v) override { Take(name, v); }
  void Value(std::string_view name, Quaternion& v) override { Take(name, v); }
  void Value(std::string_view name, Color& v) override { Take(name, v); }
  void EnumValue(std::string_view name, int& value, const EnumNames&) override { Take(name, value); }
  void Reference(std::string_view name, ReferenceSlot& slot) override {
    Object* source = nullptr;
    if (!Take(name, source)) return;
    // A slot may refuse the mapped object; it is then cleared rather than left with its former
    // value.
    if (!slot.set(source ? cloner_.Map(source) : nullptr)) slot.set(nullptr);
  }
  void AssetReference(std::string_view name, AssetSlot& slot) override {
    std::shared_ptr<Asset> asset;
    if (Take(name, asset)) slot.set(std::move(asset));
  }
  void EventField(std::string_view name, SerializedEventBase& event) override {
    std::vector<SerializedEventBase::Listener> listeners;
    if (!Take(name, listeners)) return;
    for (auto& l : listeners) {
      // A target outside the copied tree keeps pointing at the original, as any other reference.
      Component* original = l.target.Get();
      // The map deals in Object, hence the cast back; a listener whose target is gone or unset
      // gets an empty handle.
      l.target = original ? Handle<Component>(dynamic_cast<Component*>(cloner_.Map(original))) : Handle<Component>();
    }
    event.SetWiredListeners(std::move(listeners));
  }
  bool BeginRecord(std::string_view name) override {
    FieldCloner::RecordMark mark;
    return Take(name, mark);
  }
  void EndRecord() override {}
  // Hands the recorded length back through `count`, so the visit can go on with the source's
  // number of elements.
  bool BeginList(std::string_view name, std::size_t& count) override { return Take(name, count); }
  void EndList() override {}

  std::string failure;

 private:
  // Assigns only when the next entry holds exactly type T: an int entry does not satisfy a float
  // field. The entry is moved out, as the replay reads it just once.
  template <class T>
  bool Take(std::string_view name, T& out) {
    if (failed_) return false;
    if (next_ >= tape_.size()) return Fail(name);
    T* value = std::get_if<T>(&tape_[next_]);
    if (!value) return Fail(name);
    ++next_;
    out = std::move(*value);
    return true;
  }
  bool Fail(std::string_view name) {
    failed_ = true;
    failure = "the fields of the copy differ from the original's at '" + std::string(name) + "'";
    return false;
  }

  std::vector<Entry>& tape_;
  const FieldCloner& cloner_;
  std::size_t next_ = 0;
  bool failed_ = false;
};

}  // namespace

// Without a map each object maps to itself; null stays null.
Object* FieldCloner::Map(Object* object) const {
  if (!map_ || !object) return object;
  auto it = map_->find(object);
  return it == map_->end() ? object : it->second;
}

// Clearing the tape lets one cloner serve several copies. The source is recorded whole before the
// target is touched. On failure, fields assigned before the mismatch keep their new values in the
// target.
bool FieldCloner::Copy(const std::function<void(FieldVisitor&)>& visitSource, const std::function<void(FieldVisitor&)>& visitTarget,
                       std::string* error) {
  tape_.clear();
  Recorder recorder(tape_);
  visitSource(recorder);
  Player player(tape_, *this);
  visitTarget(player);
  if (player.Failed()) {
    if (error) *error = player.failure;
    return false;
  }
  return true;
}

}  // namespace engine
