// The UI customization document: every encoding and its default, the faults that refuse a whole
// document (named by the path of the first field that failed) and the ones that only drop or clamp
// one value, the size cap, and a block written back as JSON.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "kit/ui/rc_rii_ui_config_reader.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using namespace YorvoKitInternal;

namespace {

// Feeds JSON text to RCRiiUiConfigReader and checks both the record that comes back and the lines
// left in log_. A fault of structure, type or size costs the whole document and one error line,
// while a bad colour or alignment, a number out of bounds or an unknown key costs no more than
// itself. Tests about a single block go through Block, which wraps it in a small document, so
// their log paths start with popup.rows[0].blocks[0]. The table of refused documents runs on a
// fixture derived from this one, and the last test goes the other way, from record to JSON and
// back.
class RiiDocument : public kittest::KitFixture {
 public:
  void SetUp() override { YorvoKitDebug::SetDebugFlag(true); }

  // The one block of the full view's first row in a document made around `blockJson`.
  RCRiiBlockConfigDTO Block(const std::string& blockJson) {
    auto doc = RCRiiUiConfigReader::Read(R"({"popup":{"rows":[{"id":"r[0]","blocks":[)" + blockJson + "]}]}}");
    // Each test guards the next: the row must exist before its blocks are looked at, and the
    // blocks must be present and not empty before front() is called.
    const auto& rows = doc.popup.GetRows();
    if (rows.empty() || !rows[0].blocks || rows[0].blocks->empty()) {
      // ADD_FAILURE marks the test as failed without leaving the function; an ASSERT_ macro can't
      // be used here because it needs a void return type.
      ADD_FAILURE() << "the block did not read: " << blockJson;
      return {};
    }
    // Returned by value: the document it sits in is a local and is gone after this line.
    return rows[0].blocks->front();
  }
};

// Compares chosen fields rather than whole records, so a field added to the customization record
// counts here only once it is named in the lambda.
bool IsDefault(const RCRiiUiConfigDTO& d) {
  auto empty = [](const RCRiiUiCustomizationDTO& c) {
    // The optional fields are tested for presence, not for value: a layout_enabled that holds
    // false makes the view differ from the default.
    return c.GetRows().empty() && !c.background && !c.transform && c.align.empty() && !c.layout_enabled &&
           !c.common.text && !c.common.button && !c.spacing.vertical;
  };
  // The default is not all zeros: an absent pause setting reads 1, so a document has to write 0 to
  // turn it off.
  return d.pause_game_when_popup_full == 1 && empty(d.popup) && empty(d.icon) && empty(d.notif) && empty(d.skip_notif);
}

TEST_F(RiiDocument, EmptyNullAndObjectGiveTheDefaultSilently) {
  for (const char* text : {"", "null", "{}", "  {}  "}) {
    EXPECT_TRUE(IsDefault(RCRiiUiConfigReader::Read(text))) << text;
  }
  // One check covers all four reads, since the counts of log_ add up within a test.
  EXPECT_EQ(log_.Errors() + log_.Warnings(), 0);
}

// The text is a std::string because two rows are joined at run time. The name becomes the end of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct RefusedCase {
  const char* name;
  std::string text;
  const char* why;  // what the error line must hold (the path of the first field that failed)
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in its output;
// without it the raw bytes of the struct would be printed.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class RefusedDocument : public RiiDocument, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDocument, GivesTheDefaultDocumentAndNamesTheFault) {
  const RefusedCase& c = GetParam();
  RCRiiUiConfigDTO doc = RCRiiUiConfigReader::Read(c.text);
  EXPECT_TRUE(IsDefault(doc));
  // Exactly one line: reading stops at the first fault. The test ends here otherwise, as the text
  // checks below are about that single line.
  ASSERT_EQ(log_.Errors(), 1);
  EXPECT_EQ(log_.Count("Failed to deserialize RCRiiUiConfigDTO: "), 1);
  // A substring match, so a row may give only the part that matters; IntegerOutOfRange gives the
  // path alone.
  EXPECT_TRUE(log_.Contains(c.why)) << "the line should say " << c.why;
  EXPECT_TRUE(log_.Contains(". Json: ")) << "the line shows the document";
}

// Rows carry good data beside the fault where that proves the refusal is total: FontSizeAsText has
// a sound rows[0], and its path shows that the index of the second row is reported. A fraction
// such as 12.5 is refused, not rounded. The position 3000000000 is above 2147483647, the top of a
// 32-bit int. DeeplyNested has balanced brackets, so it is its depth of 5000 that is refused.
// OverTheSizeCap has 262144 filler bytes before its wrapping is counted, and its align would show
// up in the result if it were read.
const RefusedCase kRefused[] = {
    {"NotJson", "not json {", "not a JSON document"},
    {"AList", "[1, 2]", "(document): expected an object, got a list"},
    {"FontSizeAsText",
     R"({"popup":{"rows":[{"id":"a[0]"},{"id":"b[1]","blocks":[{"id":"t[0]","text":{"font_size":"big"}}]}]}})",
     "popup.rows[1].blocks[0].text.font_size: expected an integer, got a string"},
    {"FontSizeFraction", R"({"icon":{"common":{"text":{"font_size":12.5}}}})",
     "icon.common.text.font_size: expected an integer, got a number"},
    {"SizeAsList", R"({"icon":{"transform":{"size":[1,2]}}})", "icon.transform.size: expected an object"},
    {"RowsAsObject", R"({"notif":{"rows":{}}})", "notif.rows: expected a list, got an object"},
    {"ButtonTypeAsText", R"({"skip_notif":{"common":{"button":{"type":"Watch"}}}})",
     "skip_notif.common.button.type: expected an integer, got a string"},
    {"EnabledAsNumber", R"({"popup":{"rows":[{"id":"a[0]","is_enabled":1}]}})",
     "popup.rows[0].is_enabled: expected a bool, got a number"},
    {"VectorMemberAsText", R"({"popup":{"transform":{"pivot":{"x":"half"}}}})", "popup.transform.pivot: \"x\" is not a number"},
    {"PauseAsText", R"({"pause_game_when_popup_full":"yes"})", "pause_game_when_popup_full: expected an integer"},
    {"VisibleForAsTexts", R"({"popup":{"common":{"button":{"iconMiddleElement":{"visibleFor":["Soft"]}}}}})",
     "popup.common.button.iconMiddleElement.visibleFor[0]: expected a reward type number"},
    {"IntegerOutOfRange", R"({"popup":{"rows":[{"id":"a[0]","position":3000000000}]}})", "popup.rows[0].position"},
    {"DeeplyNested", R"({"popup":{"x":)" + std::string(5000, '[') + std::string(5000, ']') + "}}", "not a JSON document"},
    {"OverTheSizeCap", R"({"popup":{"align":"MiddleCenter"},"pad":")" + std::string(256 * 1024, 'x') + "\"}",
     "over the cap of 262144 bytes"},
};
INSTANTIATE_TEST_SUITE_P(Table, RefusedDocument, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiiDocument, TheSizeCapAdmitsADocumentOfExactlyTheCap) {
  std::string head = R"({"popup":{"align":"UpperLeft"},"pad":")";
  // The 2 stands for the closing quote and brace added at the end. The head is 38 bytes, so the
  // filler is 262144 - 38 - 2 = 262104 bytes.
  std::string text = head + std::string(RCRiiUiConfigReader::kMaxDocumentBytes - head.size() - 2, 'x') + "\"}";
  // Guards the sum above: a text one byte short would pass the rest without touching the limit.
  ASSERT_EQ(text.size(), RCRiiUiConfigReader::kMaxDocumentBytes);
  EXPECT_EQ(RCRiiUiConfigReader::Read(text).popup.align, "UpperLeft");
  // Only errors are counted, because "pad" is an unknown key and such keys get a line of their
  // own.
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(RiiDocument, ColoursReadInEveryFormAndTheRestIsDroppedWithALine) {
  struct Case {
    const char* json;
    bool present;
    engine::Color want;
  };
  // Short forms double each digit: the 8 of #F008 becomes 0x88 = 136, an alpha of about 0.533,
  // while the 80 of the long form is 128, about 0.502. Forms without alpha are opaque. Five digits
  // fit no form.
  const Case cases[] = {
      {R"("#FF000080")", true, {1, 0, 0, 128.0f / 255}},
      {R"("#F00")", true, {1, 0, 0, 1}},
      {R"("#F008")", true, {1, 0, 0, 0x88 / 255.0f}},
      {R"("#00FF00")", true, {0, 1, 0, 1}},
      {R"("Blue")", true, {0, 0, 1, 1}},
      {R"(12)", false, {}},
      {R"("#GG0000")", false, {}},
      {R"("#12345")", false, {}},
      {R"(true)", false, {}},
  };
  for (const Case& c : cases) {
    // Warnings add up over the loop, so each case is judged by the difference.
    int warningsBefore = log_.Warnings();
    auto block = Block(std::string(R"({"id":"b[0]","text":{"font_color":)") + c.json + "}}");
    // The text record must survive a dropped colour; this also makes the dereferences below valid.
    ASSERT_TRUE(block.text) << c.json;
    EXPECT_EQ(block.text->font_color.has_value(), c.present) << c.json;
    if (c.present) {
      EXPECT_NEAR(block.text->font_color->r, c.want.r, 1e-4) << c.json;
      EXPECT_NEAR(block.text->font_color->g, c.want.g, 1e-4) << c.json;
      EXPECT_NEAR(block.text->font_color->b, c.want.b, 1e-4) << c.json;
      EXPECT_NEAR(block.text->font_color->a, c.want.a, 1e-4) << c.json;
    }
    EXPECT_EQ(log_.Warnings() - warningsBefore, c.present ? 0 : 1) << c.json;
  }
  // Null means absent, unlike the malformed values of the table.
  auto nulls = Block(R"({"id":"b[0]","text":{"font_color":null}})");
  EXPECT_FALSE(nulls.text->font_color);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(RiiDocument, ValuesKeepTheirEncodingAndDefaults) {
  auto doc = RCRiiUiConfigReader::Read(R"({
    "pause_game_when_popup_full": 0,
    "popup": {"rows": [{"id": "Row[2]", "padding": {"left": 7}, "height": 40, "blocks": null,
                        "transform": {"size": {"x": 10}, "pivot": null}}],
              "align": "lowerright", "layout_enabled": false, "spacing": {"vertical": 6}},
    "icon": {"rows": null},
    "notif": {"common": {"button": {"iconTop": "", "interactable": true},
                         "text": {"max_lines": 0, "patterns": [{"type": 3}]}}},
    "skip_notif": {"background": {"image": null, "color": "#0000FF"}}
  })");
  // Checked first, so that a refused document fails here and not at a dereference of a missing
  // field.
  ASSERT_EQ(log_.Errors() + log_.Warnings(), 0);
  EXPECT_EQ(doc.pause_game_when_popup_full, 0);
  ASSERT_EQ(doc.popup.GetRows().size(), 1u);
  const auto& row = doc.popup.GetRows()[0];
  EXPECT_EQ(row.id, "Row[2]");
  EXPECT_FALSE(row.blocks) << "null blocks: nothing to apply";
  EXPECT_FALSE(row.position);
  ASSERT_TRUE(row.transform && row.transform->size);
  EXPECT_EQ(row.transform->size->x, 10.0f);
  EXPECT_EQ(row.transform->size->y, 0.0f) << "a missing member reads 0";
  EXPECT_FALSE(row.transform->pivot);
  engine::RectOffset current{1, 2, 3, 4};
  // Only left is given, so 7 replaces the 1 and the other sides come from the current padding;
  // with no current padding they become 0.
  EXPECT_EQ(row.padding->ToRectOffset(&current), (engine::RectOffset{7, 2, 3, 4}));
  EXPECT_EQ(row.padding->ToRectOffset(nullptr), (engine::RectOffset{7, 0, 0, 0}));
  EXPECT_EQ(doc.popup.align, "lowerright");
  // Compared as optionals, so an absent value fails the check instead of passing as false.
  EXPECT_EQ(doc.popup.layout_enabled, std::optional<bool>(false));
  EXPECT_EQ(doc.popup.spacing.vertical, std::optional<float>(6.0f));
  EXPECT_FALSE(doc.icon.rows) << "null rows stay null";
  EXPECT_TRUE(doc.icon.GetRows().empty());
  const auto& button = *doc.notif.common.button;
  EXPECT_EQ(button.icon_top, std::optional<std::string>("")) << "empty path: clear the picture";
  EXPECT_FALSE(button.icon_middle) << "missing path: keep the picture";
  EXPECT_EQ(button.type, AdButtonAction::None);
  EXPECT_EQ(button.ad_type, AdType::None);
  // Zero is kept as a value of its own and is not taken for a missing one.
  EXPECT_EQ(doc.notif.common.text->max_lines, std::optional<int>(0));
  ASSERT_EQ(doc.notif.common.text->patterns->size(), 1u);
  EXPECT_EQ(doc.notif.common.text->patterns->front().type, QVRiiRewardType::RemoveBanner);
  EXPECT_FALSE(doc.skip_notif.background->image);
  EXPECT_TRUE(doc.skip_notif.background->color);
}

TEST_F(RiiDocument, AbsurdNumbersAreClampedWithALineEach) {
  auto block = Block(R"({"id":"b[0]","text":{"font_size":500,"border_size":-40},
                        "transform":{"anchor_min":{"x":-1,"y":0.5},"size":{"x":-3,"y":5000},"position":{"x":9000,"y":-9000}}})");
  EXPECT_EQ(block.text->font_size, std::optional<int>(200));
  EXPECT_EQ(block.text->border_size, std::optional<float>(-16.0f));
  EXPECT_EQ(block.transform->anchor_min->x, 0.0f);
  EXPECT_EQ(block.transform->anchor_min->y, 0.5f);
  // Sizes stop at 0 below, while positions may go down to -4096.
  EXPECT_EQ(block.transform->size->x, 0.0f);
  EXPECT_EQ(block.transform->size->y, 4096.0f);
  EXPECT_EQ(block.transform->position->x, 4096.0f);
  EXPECT_EQ(block.transform->position->y, -4096.0f);
  // Seven numbers are clamped but a vector gets one line for both of its members: font_size,
  // border_size, anchor_min, size and position make five.
  EXPECT_EQ(log_.Warnings(), 5);
  EXPECT_TRUE(log_.Contains("popup.rows[0].blocks[0].text.font_size: 500 is out of 1..200; 200 is used"));
  // Read after the count, since this clamp would log a line too.
  auto small = Block(R"({"id":"b[0]","text":{"font_size":0}})");
  EXPECT_EQ(small.text->font_size, std::optional<int>(1));
}

TEST_F(RiiDocument, UnknownKeysAreNamedInOneLineAndBadAlignmentsDropped) {
  auto doc = RCRiiUiConfigReader::Read(
      R"({"popup":{"colour":"red","rows":[{"id":"a[0]","align":"Middle","blocks":[{"id":"x[0]","txt":{}}]}]},"extra":1,
          "icon":{"align":"MIDDLECENTER"}})");
  EXPECT_EQ(log_.Errors(), 0);
  // Keys of an outer object come before those nested deeper: "extra" leads although the text has
  // it after the popup.
  EXPECT_EQ(log_.Count("unknown keys ignored: extra, popup.colour, popup.rows[0].blocks[0].txt"), 1);
  EXPECT_EQ(log_.Count("popup.rows[0].align: \"Middle\" is not an alignment; ignored"), 1);
  // A dropped alignment leaves the same empty string as a missing one.
  EXPECT_EQ(doc.popup.GetRows()[0].align, "");
  EXPECT_EQ(doc.icon.align, "MIDDLECENTER") << "anchor names are compared without case";
}

TEST_F(RiiDocument, TheRewardRecordReadsTypesOutOfRangeAndRefusesWhatIsNotOne) {
  std::string error;
  auto reward = RCRiiUiConfigReader::TryReadReward(R"({"type":99,"amount":5,"localization_code":"k"})", error);
  ASSERT_TRUE(reward);
  // The type is held as a plain int and RewardType() converts it, so 99 passes through both
  // unchanged.
  EXPECT_EQ(reward->type, 99);
  EXPECT_EQ(static_cast<int>(reward->RewardType()), 99);
  EXPECT_EQ(reward->amount, 5);
  EXPECT_EQ(reward->duration, 0);
  // An empty object is a valid reward with the Empty type, not a failure.
  auto defaults = RCRiiUiConfigReader::TryReadReward("{}", error);
  EXPECT_EQ(defaults->RewardType(), QVRiiRewardType::Empty);
  // One case for each stage: text that doesn't parse, JSON that is no object, and a field of the
  // wrong type.
  for (const char* bad : {"nope", "[]", R"({"amount":"many"})"}) {
    EXPECT_FALSE(RCRiiUiConfigReader::TryReadReward(bad, error)) << bad;
  }
}

TEST_F(RiiDocument, TheShippedDocumentReadsWithoutALogLine) {
  std::string text = kittest::ReadText(std::string(PUZZLE_SOURCE_DIR) + "/content/native/rii_config_ui.json");
  // An empty text reads as the default without a log line, so an unread file would pass the
  // silence check below.
  ASSERT_FALSE(text.empty());
  auto doc = RCRiiUiConfigReader::Read(text);
  EXPECT_EQ(log_.Errors() + log_.Warnings(), 0);
  for (const auto* view : {&doc.popup, &doc.icon, &doc.notif, &doc.skip_notif}) EXPECT_FALSE(view->GetRows().empty());
}

TEST_F(RiiDocument, ABlockWritesBackAsJsonWithRgbaColours) {
  RCRiiBlockConfigDTO block;
  block.id = "Title[0]";
  // The empty image and the absent border are different states, and the writer must keep them
  // apart: the first is written as "", the second is left out.
  block.background = RCRiiBackgroundConfigDTO{std::string(), engine::Color(1, 0, 0, 0.5f), std::nullopt};
  block.text = RCRiiTextConfigDTO{};
  block.text->font_color = engine::Color(0, 1, 0, 1);
  block.text->font_size = 30;
  block.transform = RCRiiTransformConfigDTO{};
  block.transform->size = engine::Vector2(270, 40);
  auto json = RCRiiUiConfigReader::WriteBlock(block);
  // Alpha 0.5 is 127.5 of 255 and is rounded up to 128, which is 80 in hex.
  EXPECT_EQ(json["background"]["color"], "#FF000080");
  EXPECT_EQ(json["background"]["image"], "");
  EXPECT_FALSE(json["background"].contains("border"));
  EXPECT_EQ(json["text"]["font_color"], "#00FF00FF");
  EXPECT_EQ(json["transform"]["size"]["x"], 270.0);
  // What is written reads back to the same record.
  auto again = Block(json.dump());
  EXPECT_EQ(again.id, block.id);
  EXPECT_EQ(again.text->font_size, 30);
  // Compared as JSON because the alpha comes back as 128/255, not 0.5; written again it gives the
  // same 80.
  EXPECT_EQ(RCRiiUiConfigReader::WriteBlock(again), json);
}

}  // namespace
