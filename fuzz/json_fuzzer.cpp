// The engine's JSON: the parser, the field reader over records of every field kind (a record that
// holds lists of itself among them), the description of values in error messages, and writing back.

#include "engine/assets/json.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using namespace engine;

struct Inner {
  int count = 0;
  std::string label;
  std::vector<float> weights;
  void VisitFields(FieldVisitor& v) {
    v.Field("count", count);
    v.Field("label", label);
    v.Field("weights", weights);
  }
};

struct Node {
  std::string name;
  std::vector<Node> children;
  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("children", children);
  }
};

struct Record {
  bool flag = false;
  int level = 0;
  std::int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Quaternion rotation;
  Color color;
  std::vector<int> queue;
  std::vector<std::string> names;
  std::vector<std::vector<int>> grid;
  Inner inner;
  std::vector<Inner> inners;
  std::shared_ptr<Inner> shared;
  Node tree;
  void VisitFields(FieldVisitor& v) {
    v.Field("flag", flag);
    v.Field("level", level);
    v.Field("big", big);
    v.Field("ratio", ratio);
    v.Field("precise", precise);
    v.Field("text", text);
    v.Field("v2", v2);
    v.Field("v3", v3);
    v.Field("v4", v4);
    v.Field("rotation", rotation);
    v.Field("color", color);
    v.Field("queue", queue);
    v.Field("names", names);
    v.Field("grid", grid);
    v.Field("inner", inner);
    v.Field("inners", inners);
    v.Field("shared", shared);
    v.Field("tree", tree);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  std::string_view text = fuzzsupport::Text(data, size);
  std::string error;
  std::optional<JsonValue> value = Json::Parse(text, &error);
  if (value) {
    (void)JsonDescribe(*value);
    (void)Json::Dump(*value);
    Record record;
    if (Json::FromJson(*value, record)) (void)Json::Serialize(record);
    // As an object file reads components: unknown members are errors, with the paths in messages.
    JsonReadOptions options;
    options.file = "fuzz.prefab";
    options.objectPath = "Root/child";
    options.component = "Record";
    JsonReader reader(*value, options);
    Record strict;
    strict.VisitFields(reader);
    reader.Finish();
  }
  Record record;
  (void)Json::TryDeserialize(text, record);
  return 0;
}
