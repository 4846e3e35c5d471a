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
  ~JsonTest() override { Json::ResetDefaults(); }
  ScopedLogCapture log;
};

TEST_F(JsonTest, RecordsAreWrittenIndentedInDeclarationOrder) {
  PlayerRecord r;
  r._level = 3;
  r._volume = 0.1f;
  r._shape = Shape::Star;
  r._queue = {-1, 4};
  EXPECT_EQ(Json::Serialize(r),
            "{\n  \"_level\": 3,\n  \"_tutorial\": true,\n  \"_volume\": 0.1,\n  \"_name\": \"player\",\n  \"_shape\": 7,\n"
            "  \"_queue\": [\n    -1,\n    4\n  ]\n}");
  Json::SetDefaults(JsonSettings{-1});
  EXPECT_EQ(Json::Serialize(std::vector<int>{1, 2}), "[1,2]");
  EXPECT_EQ(Json::Serialize(5), "5");
  EXPECT_EQ(Json::Serialize(true), "true");
  EXPECT_EQ(Json::Serialize(2.0f), "2.0");
  EXPECT_EQ(Json::Serialize(std::string("a\"b")), "\"a\\\"b\"");
}

TEST_F(JsonTest, FloatsKeepTheDigitsTheyWereGiven) {
  for (float f : {0.1f, 0.33f, 1.0f / 3.0f, 1e-7f, 123456.79f, -0.5f, 3.4e38f}) {
    float back = 0;
    ASSERT_TRUE(Json::TryDeserialize(Json::Serialize(f), back)) << f;
    EXPECT_EQ(back, f);
  }
  EXPECT_EQ(Json::Serialize(0.33f), "0.33");
}

TEST_F(JsonTest, RecordsReadToleratingMissingAndUnknownMembers) {
  PlayerRecord r;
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
  int errorLines;
};

class DeserializeTable : public JsonTest, public ::testing::WithParamInterface<DeserializeCase> {};

TEST_P(DeserializeTable, AnswersWithoutThrowing) {
  PlayerRecord r;
  r._level = 42;
  bool ok = false;
  EXPECT_NO_THROW(ok = Json::TryDeserialize(GetParam().text, r));
  EXPECT_EQ(ok, GetParam().result);
  EXPECT_EQ(log.Errors(), GetParam().errorLines);
  if (!ok) EXPECT_EQ(r._level, 42);  // untouched on failure
  if (ok) EXPECT_EQ(r._level, 5);
}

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
  EXPECT_FALSE(Json::TryDeserialize("12.5", n));
  EXPECT_EQ(Json::Deserialize<int>("oops"), 0);
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("JSON text could not be read as int")) << log.Entries().front().message;
}

TEST_F(JsonTest, ParseReportsWhereTheTextBreaks) {
  std::string error;
  EXPECT_FALSE(Json::Parse("{\"a\": [1, 2,}", &error));
  EXPECT_NE(error.find("line 1, column 13"), std::string::npos) << error;
  EXPECT_EQ(Json::Dump(JsonValue("\xff")), "\"\xEF\xBF\xBD\"");  // invalid UTF-8 replaced, not thrown
}

}  // namespace
