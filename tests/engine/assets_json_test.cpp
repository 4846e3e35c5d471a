// JSON helpers: indented output by default, floats written as they were given, records mapped by
// their field names (tolerating missing and unknown members), and TryDeserialize, which answers
// false instead of throwing.

#include <gtest/gtest.h>

#include <map>

#include "engine/assets/json.hpp"
#include "engine/core/log.hpp"
#include "support/data_types.hpp"

using namespace engine;
using enginetest::Shape;

namespace {

// A saved record as the game keeps them: field names are the JSON keys.
struct PlayerRecord {
  int _level = 0;
  bool _tutorial = true;
  float _volume = 1.0f;
  std::string _name = "player";
  Shape _shape = Shape::Circle;
  std::vector<int> _queue;
  // Reading and writing both pass through this list, so a field not named here is neither saved
  // nor loaded, and the order of the calls is the order of the members in the written text.
  void VisitFields(FieldVisitor& v) {
    v.Field("_level", _level);
    v.Field("_tutorial", _tutorial);
    v.Field("_volume", _volume);
    v.Field("_name", _name);
    v.Field("_shape", _shape);
    v.Field("_queue", _queue);
  }
};

class JsonTest : public ::testing::Test {
 protected:
  // One test switches to compact output through Json::SetDefaults, which holds for the calls after
  // it. Without the reset that choice would carry over into the next test of the process.
  ~JsonTest() override { Json::ResetDefaults(); }
  ScopedLogCapture log;
};

TEST_F(JsonTest, RecordsAreWrittenIndentedInDeclarationOrder) {
  PlayerRecord r;
  r._level = 3;
  // 0.1f widened to a double would print as 0.10000000149, so the expected 0.1 shows that the
  // digits come from the float's own precision.
  r._volume = 0.1f;
  // Json writes an enum as its number, 7 for Star, where an object file writes the name.
  r._shape = Shape::Star;
  r._queue = {-1, 4};
  EXPECT_EQ(Json::Serialize(r),
            "{\n  \"_level\": 3,\n  \"_tutorial\": true,\n  \"_volume\": 0.1,\n  \"_name\": \"player\",\n  \"_shape\": 7,\n"
            "  \"_queue\": [\n    -1,\n    4\n  ]\n}");
  // An indent of -1 turns line breaks and spaces off, so the expectations from here on compare
  // compact text.
  Json::SetDefaults(JsonSettings{-1});
  EXPECT_EQ(Json::Serialize(std::vector<int>{1, 2}), "[1,2]");
  EXPECT_EQ(Json::Serialize(5), "5");
  EXPECT_EQ(Json::Serialize(true), "true");
  // The .0 stays, so a whole float can still be told from an int in the text.
  EXPECT_EQ(Json::Serialize(2.0f), "2.0");
  EXPECT_EQ(Json::Serialize(std::string("a\"b")), "\"a\\\"b\"");
}

TEST_F(JsonTest, FloatsKeepTheDigitsTheyWereGiven) {
  // Short decimals stand beside a rounded third, which needs many more digits, and beside values
  // far from 1 in both directions, where a digit too few would bring back a neighbouring float.
  for (float f : {0.1f, 0.33f, 1.0f / 3.0f, 1e-7f, 123456.79f, -0.5f, 3.4e38f}) {
    float back = 0;
    ASSERT_TRUE(Json::TryDeserialize(Json::Serialize(f), back)) << f;
    EXPECT_EQ(back, f);
  }
  // Reading back an equal value would also work for a longer text such as 0.330000013, so the
  // short form is checked separately.
  EXPECT_EQ(Json::Serialize(0.33f), "0.33");
}

TEST_F(JsonTest, RecordsReadToleratingMissingAndUnknownMembers) {
  PlayerRecord r;
  // The reader takes the enum by name although Serialize writes a number, and it passes over the
  // unknown member together with the object inside it.
  ASSERT_TRUE(Json::TryDeserialize(R"({"_level": 9, "_removedField": {"x": 1}, "_shape": "Square"})", r));
  EXPECT_EQ(r._level, 9);
  EXPECT_TRUE(r._tutorial);  // missing: the default
  EXPECT_EQ(r._name, "player");
  EXPECT_EQ(r._shape, Shape::Square);
  EXPECT_EQ(log.Entries().size(), 0u);
}

struct DeserializeCase {
  const char* name;
  std::optional<std::string> text;
  bool result;
  // Separates text that holds no record, which is answered quietly, from broken text, which logs
  // one error; result is false for both.
  int errorLines;
};

class DeserializeTable : public JsonTest, public ::testing::WithParamInterface<DeserializeCase> {};

TEST_P(DeserializeTable, AnswersWithoutThrowing) {
  PlayerRecord r;
  // 42 is neither the default 0 nor the 5 of the good case, so the checks at the end can tell a
  // record left alone from one that was reset or filled.
  r._level = 42;
  bool ok = false;
  EXPECT_NO_THROW(ok = Json::TryDeserialize(GetParam().text, r));
  EXPECT_EQ(ok, GetParam().result);
  EXPECT_EQ(log.Errors(), GetParam().errorLines);
  if (!ok) EXPECT_EQ(r._level, 42);  // untouched on failure
  if (ok) EXPECT_EQ(r._level, 5);
}

// Malformed fails in the parser, WrongShape is valid JSON but no record, and WrongMemberKind fails
// inside a member. The three stages end alike, in one error line and an untouched record.
INSTANTIATE_TEST_SUITE_P(Cases, DeserializeTable,
                         ::testing::Values(DeserializeCase{"Missing", std::nullopt, false, 0}, DeserializeCase{"Empty", "", false, 0},
                                           DeserializeCase{"Blank", " \n\t", false, 0}, DeserializeCase{"Null", "null", false, 0},
                                           DeserializeCase{"Malformed", "{\"_level\": ", false, 1},
                                           DeserializeCase{"WrongShape", "[1, 2]", false, 1},
                                           DeserializeCase{"WrongMemberKind", "{\"_level\": \"five\"}", false, 1},
                                           DeserializeCase{"Good", "{\"_level\": 5}", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonTest, ScalarsAndListsAsThePreferenceStoreHoldsThem) {
  int n = 0;
  EXPECT_TRUE(Json::TryDeserialize("12", n));
  EXPECT_EQ(n, 12);
  bool b = false;
  EXPECT_TRUE(Json::TryDeserialize("true", b));
  EXPECT_TRUE(b);
  std::vector<int> queue;
  EXPECT_TRUE(Json::TryDeserialize(Json::Serialize(std::vector<int>(50, -1)), queue));
  EXPECT_EQ(queue.size(), 50u);
  // A fraction is refused, not cut down to 12, and gives the first of the two errors counted
  // below. The second comes from Deserialize, which falls back to a zero int.
  EXPECT_FALSE(Json::TryDeserialize("12.5", n));
  EXPECT_EQ(Json::Deserialize<int>("oops"), 0);
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("JSON text could not be read as int")) << log.Entries().front().message;
}

TEST_F(JsonTest, ParseReportsWhereTheTextBreaks) {
  std::string error;
  EXPECT_FALSE(Json::Parse("{\"a\": [1, 2,}", &error));
  // Columns count from 1: the brackets open at 1 and 7, the last comma is at 12, and the brace
  // standing where a value has to follow is at 13.
  EXPECT_NE(error.find("line 1, column 13"), std::string::npos) << error;
  EXPECT_EQ(Json::Dump(JsonValue("\xff")), "\"\xEF\xBF\xBD\"");  // invalid UTF-8 replaced, not thrown
}

TEST_F(JsonTest, WhitespaceBetweenTokensNeverChangesWhatATextMeans) {
  struct Case {
    const char* text;
    const char* value;  // compact text of the value; nullptr: refused
    const char* where;  // in the message of a refused text
  };
  const Case cases[] = {
      {"{ \"a\" :\t1 ,\r\n \"b\" : [ 1 , 2 ] }", R"({"a":1,"b":[1,2]})", nullptr},
      {"{\"a b\":  \"c \\\"  d\\\\\", \"e\": \" {\\\\\"}  ", R"({"a b":"c \"  d\\","e":" {\\"})", nullptr},
      {"  [ true , false , null , -1.5e3 ]  ", "[true,false,null,-1500.0]", nullptr},
      {"[1 2]", nullptr, "line 1, column 4"},
      {"[true false]", nullptr, "line 1, column 11"},
      {"[tr ue]", nullptr, "line 1, column 4"},
      {"{\"a\" \"b\"}", nullptr, "line 1, column 8"},
      {"[1,\n  2,\n\n   ,3]", nullptr, "line 4, column 4"},
      {"[\"open\n  ]", nullptr, "line 2, column 0"},
      {"[1,\f2]", nullptr, "line 1, column 4"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<JsonValue> value = Json::Parse(c.text, &error);
    if (c.value) {
      ASSERT_TRUE(value) << c.text << ": " << error;
      // dump without arguments is compact whatever Json's defaults are, so the table can hold
      // one-line texts.
      EXPECT_EQ(value->dump(), c.value) << c.text;
    } else {
      EXPECT_FALSE(value) << c.text;
      EXPECT_NE(error.find(c.where), std::string::npos) << c.text << ": " << error;
    }
  }
}

// Text nested `depth` levels deep: arrays, or objects whose one member holds the next level.
std::string Nested(int depth, bool objects) {
  std::string text;
  // Nested(2, false) gives [[1]] and Nested(2, true) gives {"a":{"a":1}}. An object level opens
  // with five characters, which the column arithmetic of the nesting test relies on.
  for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
  text += "1";
  for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text;
}

// A value nested `depth` levels deep, built without recursion.
JsonValue NestedValue(int depth) {
  JsonValue root = JsonValue::array();
  JsonValue* at = &root;
  // root is already the first level, so the loop adds depth - 1 more: a depth of 3 gives [[[]]].
  // An array gets its one element before the pointer moves into it and is not changed at that
  // level again, so the pointer stays valid.
  for (int i = 1; i < depth; ++i) {
    at->push_back(JsonValue::array());
    at = &(*at)[0];
  }
  return root;
}

TEST_F(JsonTest, NestingIsBoundedInTheTextParsed) {
  struct Case {
    std::string text;
    bool accepted;
    int column;  // where a refused text goes too deep
  };
  // The error falls on the bracket that opens one level too many. For arrays, bracket n is at
  // column n; for objects, brace n is at 5n - 4, so the second is at 6. Two leading spaces on the
  // line add 2.
  const int deepest = Json::kMaxDepth + 1;
  const Case cases[] = {
      {Nested(Json::kMaxDepth, false), true, 0},
      {Nested(Json::kMaxDepth, true), true, 0},
      {Nested(deepest, false), false, deepest},
      {Nested(5000, true), false, 5 * deepest - 4},
      {Nested(200000, false), false, deepest},
      {"\n  " + Nested(deepest, false), false, 2 + deepest},
      // Brackets inside strings, escaped quotes among them, are text, not nesting.
      {"[\"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{') + "\"]", true, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<JsonValue> value = Json::Parse(c.text, &error);
    EXPECT_EQ(value.has_value(), c.accepted) << c.text.substr(0, 60);
    // The colon at the end closes the number, so an expected column of 51 cannot match a reported
    // 513.
    std::string where = "line " + std::string(c.text.front() == '\n' ? "2" : "1") + ", column " + std::to_string(c.column) + ":";
    if (!c.accepted) EXPECT_NE(error.find("nesting too deep at " + where), std::string::npos) << error;
  }
  // Refused like any malformed text: one error line, the record untouched.
  PlayerRecord r;
  r._level = 42;
  EXPECT_FALSE(Json::TryDeserialize("{\"_queue\": " + Nested(3000, false) + "}", r));
  EXPECT_EQ(r._level, 42);
  // The Parse calls above hand their errors to the string they are given and log none, so the one
  // error counted here is TryDeserialize's.
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("nesting too deep")) << log.Entries().front().message;
}

// A record that holds lists of itself follows its JSON as deep as the JSON goes.
struct TreeNode {
  // std::vector accepts an element type that is still incomplete, which lets the record contain a
  // list of its own type.
  std::vector<TreeNode> _children;
  void VisitFields(FieldVisitor& v) { v.Field("_children", _children); }
};

TEST_F(JsonTest, TheReaderStopsAtTheNestingBound) {
  JsonValue shallow = JsonValue::object();
  shallow["_children"] = JsonValue::array({JsonValue::object()});
  TreeNode tree;
  EXPECT_TRUE(Json::FromJson(shallow, tree));
  EXPECT_EQ(tree._children.size(), 1u);

  // Built in code, so no parser stands in front: 100,000 levels of {"_children": [ ... ]}.
  JsonValue deep = JsonValue::object();
  JsonValue* at = &deep;
  // Each pass adds two levels, a list and the object inside it, then moves on into that new
  // object.
  for (int i = 0; i < 100000; ++i) {
    (*at)["_children"] = JsonValue::array({JsonValue::object()});
    at = &(*at)["_children"][0];
  }
  std::string error;
  // Without a bound of its own the reader would recurse once per level here and could exhaust the
  // stack.
  EXPECT_FALSE(Json::FromJson(deep, tree, &error));
  EXPECT_NE(error.find("nested deeper than " + std::to_string(Json::kMaxDepth)), std::string::npos) << error;
}

TEST_F(JsonTest, AWrongTypedValueIsDescribedByItsFirstCharacters) {
  struct Case {
    JsonValue value;
    std::string described;
  };
  // Text longer than 40 characters keeps its first 37 and ends in three dots. In the list of long
  // numbers the bracket and three numbers with their commas take 1 + 33, which leaves room for
  // 123. The value nested 100,000 deep shows 37 brackets.
  const Case cases[] = {
      {JsonValue(5), "5"},
      {JsonValue(2.5), "2.5"},
      {JsonValue("a\"b"), "\"a\\\"b\""},
      {JsonValue::parse(R"({"x": [1, {"y": null}], "z": true})"), R"({"x":[1,{"y":null}],"z":true})"},
      {JsonValue::array(), "[]"},
      {JsonValue::parse(R"([1234567890, 1234567890, 1234567890, 1234567890])"), "[1234567890,1234567890,1234567890,123..."},
      {NestedValue(100000), std::string(37, '[') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonDescribe(c.value), c.described);
  // In an error message, as the readers use it.
  int n = 0;
  std::string error;
  EXPECT_FALSE(Json::FromJson(NestedValue(100000), n, &error));
  EXPECT_NE(error.find("expected a whole number, found [[["), std::string::npos) << error;
}

}  // namespace
