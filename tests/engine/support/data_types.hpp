/*
 * Gives the data-layer tests types that are filled and called by name. VisitFields hands each
 * serialised field to a visitor together with its name, so the visitor passed in decides what
 * happens to it, and a field left out there cannot be reached that way. RegisterDataTestTypes
 * binds the type names and the callable methods, and has to run before anything looks them up.
 * Piece also writes to a static journal, which the running test sets and later clears.
 */
#pragma once
// Component and data-asset types for the data-layer tests: they declare a field of every kind, log
// their wake-ups into a journal, and expose methods for serialised events.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_reference.hpp"
#include "engine/assets/asset_types.hpp"
#include "engine/assets/data_asset.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/serialized_event.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace enginetest {

// The gap before Star shows up code that takes a position in the list for the value: Star is third
// but has the value 7.
enum class Shape { Circle = 0, Square = 1, Star = 7 };

// Slot holds a handle to Piece and comes before it, so the name has to be declared first.
class Piece;
class Tuning;

// A record nested in a component, with a reference into the file.
struct Slot {
  engine::Handle<Piece> View;
  std::string VFXName;
  // The strings are the names the visitor sees. Renaming a member changes nothing for it, while
  // changing a string does.
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("View", View);
    v.Field("VFXName", VFXName);
  }
};

class Tuning : public engine::DataAsset {
 public:
  float _distanceToPlaceCell = 1.0f;
  engine::Vector3 _distanceOffset{0.0f, 0.5f, 0.0f};
  engine::Color _maskColor{0.0f, 0.0f, 0.0f, 0.0f};
  int _levelToShowSkip = 0;
  Shape shape = Shape::Circle;
  std::shared_ptr<engine::TextAsset> notes;
  // A reference to its own type, so assets can form a chain. A ring of them would keep itself
  // alive, since shared_ptr does not free cycles.
  std::shared_ptr<Tuning> fallback;
  std::vector<engine::AssetReference> levels;
  std::vector<int> counts;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_distanceToPlaceCell", _distanceToPlaceCell);
    v.Field("_distanceOffset", _distanceOffset);
    v.Field("_maskColor", _maskColor);
    v.Field("_levelToShowSkip", _levelToShowSkip);
    v.Field("shape", shape);
    v.Field("notes", notes);
    v.Field("fallback", fallback);
    v.Field("levels", levels);
    v.Field("counts", counts);
  }
};

// Like a call-event configuration: one per file of a folder.
class Config : public engine::DataAsset {
 public:
  std::string Name;
  std::string CodeName;
  bool IsActive = true;
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("Name", Name);
    v.Field("CodeName", CodeName);
    v.Field("IsActive", IsActive);
  }
};

// A level: a data asset holding an object template.
class LevelData : public engine::DataAsset {
 public:
  std::shared_ptr<engine::Prefab> picture;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("picture", picture); }
};

class Piece : public engine::Component {
 public:
  // ---- serialised ----
  int order = 0;
  float weight = 1.0f;
  bool flag = false;
  std::string label;
  engine::Vector2 size;
  engine::Vector3 offset;
  engine::Vector4 extra;
  engine::Quaternion turn;
  engine::Color tint = engine::Color::White();
  Shape shape = Shape::Circle;
  std::int64_t big = 0;
  double precise = 0.0;
  engine::Handle<engine::GameObject> target;
  engine::Handle<Piece> partner;
  engine::Handle<engine::Transform> anchor;
  std::shared_ptr<engine::TextAsset> note;
  std::shared_ptr<Tuning> tuning;
  std::vector<int> numbers;
  std::vector<Slot> slots;
  engine::SerializedEvent<int> onHit;

  // ---- run time ----
  engine::Event<int> changed;
  // The members of this group are absent from VisitFields, so visiting a piece neither reads nor
  // changes them.
  std::vector<std::string> calls;
  int updates = 0;
  // One pointer for every Piece, not owned. The vector behind it has to live as long as pieces can
  // wake, or the pointer must be null, which turns the journal off.
  inline static std::vector<std::string>* journal = nullptr;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("order", order);
    v.Field("weight", weight);
    v.Field("flag", flag);
    v.Field("label", label);
    v.Field("size", size);
    v.Field("offset", offset);
    v.Field("extra", extra);
    v.Field("turn", turn);
    v.Field("tint", tint);
    v.Field("shape", shape);
    v.Field("big", big);
    v.Field("precise", precise);
    v.Field("target", target);
    v.Field("partner", partner);
    v.Field("anchor", anchor);
    v.Field("note", note);
    v.Field("tuning", tuning);
    v.Field("numbers", numbers);
    v.Field("slots", slots);
    v.Field("onHit", onHit);
  }

  void Awake() override {
    // Names the partner at the moment of waking, which shows whether the reference was already set
    // by then. A piece "A" without one writes "A.Awake partner=none".
    if (journal) journal->push_back(Name() + ".Awake partner=" + (partner ? partner->Name() : std::string("none")));
  }
  void Update() override { ++updates; }

  // Callable from serialised events.
  void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
  // The text and the number both go into the line, so swapped or lost arguments show: "hi" and 3
  // give "Say hi 3".
  void Say(std::string text, int n) { calls.push_back("Say " + text + " " + std::to_string(n)); }
  // The line is written before the callback runs, so it is there even if the callback throws. Star
  // with a callback gives "Report 7 with callback" and then calls it with 7.
  void Report(Shape s, std::function<void(int)> done) {
    calls.push_back(std::string("Report ") + std::to_string(static_cast<int>(s)) + (done ? " with callback" : " without callback"));
    // Calling an empty std::function throws, so a report without a callback stops at the recorded
    // line.
    if (done) done(static_cast<int>(s));
  }
  // Throws on every call, to stand for a listener that fails while an event is being raised.
  void Boom(int) { throw std::runtime_error("boom"); }
};

// Points at the pieces of its file.
class Board : public engine::Component {
 public:
  engine::Handle<Piece> first;
  std::vector<engine::Handle<Piece>> pieces;
  engine::SerializedEvent<> onDone;
  // The argument types are those of Piece::Report, so the values given when the event is raised
  // can be passed straight to that method.
  engine::SerializedEvent<Shape, std::function<void(int)>> onReport;
  int done = 0;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("first", first);
    v.Field("pieces", pieces);
    v.Field("onDone", onDone);
    v.Field("onReport", onReport);
  }
  void Done() { ++done; }
};

// Registers the types above (and the asset layer's); may be called by every test.
inline void RegisterDataTestTypes() {
  using engine::TypeRegistry;
  engine::RegisterAssetTypes();
  // A method can be named in an event only if it is listed here; the string is the name that is
  // looked up, and the pointer is what gets called.
  TypeRegistry::RegisterComponent<Piece>("Piece")
      .Method("Hit", &Piece::Hit)
      .Method("Say", &Piece::Say)
      .Method("Report", &Piece::Report)
      .Method("Boom", &Piece::Boom);
  TypeRegistry::RegisterComponent<Board>("Board").Method("Done", &Board::Done);
  TypeRegistry::RegisterDataAsset<Tuning>("Tuning");
  TypeRegistry::RegisterDataAsset<Config>("Config");
  TypeRegistry::RegisterDataAsset<LevelData>("LevelData");
}

// PUZZLE_SOURCE_DIR must be defined by the build as a string literal. The path starts from the
// source folder, so the tests find their fixtures from any working directory.
inline std::string FixtureRoot() { return std::string(PUZZLE_SOURCE_DIR) + "/tests/engine/fixtures/resources"; }

}  // namespace enginetest

// The specialisation belongs to a template of the engine namespace, so it has to stand outside
// enginetest.
template <>
struct engine::EnumTraits<enginetest::Shape> {
  // Each name is paired with its value and not with a position, which is how "Star" comes out as 7
  // and not as 2.
  static engine::EnumNames Names() { return {{0, "Circle"}, {1, "Square"}, {7, "Star"}}; }
};
