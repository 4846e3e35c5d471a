// The promotion answer as read (lines kept, ids that cannot name a file dropped, broken answers
// refused), the creative's local name, and the request's address and body.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/cross_promo/cross_promo_request.hpp"
#include "kit/cross_promo/cross_promo_response.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

namespace {

using YorvoKitInternal::CrossPromoRequest;
using YorvoKitInternal::CrossPromoResponse;
using YorvoKitInternal::CrossPromoResponseLine;

// An id becomes part of a file name, so separators, spaces, non-ASCII bytes and a double dot
// anywhere are refused, while a single dot as in "a.b" passes. The limit is 64 characters; 65
// fail. The last case gives an explicit length of 3, so the NUL byte stays inside the string
// instead of ending it after "a".
TEST(CrossPromoExternalId, OnlyPlainShortIdsNameAFile) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"game-1", true},         {"A.b_c-9", true},     {std::string(64, 'x'), true}, {"a.b", true},
      {"", false},              {"..", false},         {"a..b", false},              {"../etc", false},
      {"a/b", false},           {"a\\b", false},       {"a b", false},               {"\xc3\xbc", false},
      {std::string(65, 'x'), false}, {std::string("a\0b", 3), false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(CrossPromoResponseLine::IsValidExternalId(id), valid) << id;
}

// The name is built at the first GetLocalName call and then kept, so ExternalId and CreativeType
// must hold their final values before that call; a later change to the id no longer reaches the
// name.
TEST(CrossPromoLocalName, VideoGetsTheExtensionAndTheNameIsKept) {
  CrossPromoResponseLine video;
  video.ExternalId = "g1";
  video.CreativeType = "video";
  EXPECT_EQ(video.GetLocalName(), "crosspromo_g1.mp4");
  video.ExternalId = "changed";
  EXPECT_EQ(video.GetLocalName(), "crosspromo_g1.mp4") << "computed once";

  CrossPromoResponseLine picture;
  picture.ExternalId = "g2";
  picture.CreativeType = "image";
  EXPECT_EQ(picture.GetLocalName(), "crosspromo_g2");
}

class CrossPromoResponseTest : public kittest::KitFixture {
 protected:
  CrossPromoResponseTest() { YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true); }
};

// Five lines go in at zero-based positions 0 to 4, and only 0 and 4 come out. The log counts input
// positions, so the dropped ones read 1, 2 and 3, while "g2" moves from position 4 to index 1 of
// the result.
TEST_F(CrossPromoResponseTest, ReadsEveryFieldAndDropsLinesWithBadIds) {
  const std::string text = R"({"lines":[
    {"external_id":"g1","app_title":"One","app_store_id":"com.x.one","app_scheme":"one://","click_url":"http://c/1?a=1",
     "impression_url":"http://i/1","result_url":"https://r/1","creative_text":"t","creative_button":"b",
     "creative_type":"video","creative_url":"http://v/1.mp4","hasCatalog":true,"catalogParams":"p","cpm":2.5,
     "unknown":1},
    {"external_id":"../../etc/passwd","creative_type":"video"},
    {"external_id":"","cpm":1},
    {"app_title":"no id"},
    {"external_id":"g2"}
  ]})";
  auto response = CrossPromoResponse::Parse(text);
  ASSERT_EQ(response.lines.size(), 2u);
  const auto& a = response.lines[0];
  EXPECT_EQ(a.ExternalId, "g1");
  EXPECT_EQ(a.AppTitle, "One");
  EXPECT_EQ(a.AppStoreId, "com.x.one");
  EXPECT_EQ(a.AppScheme, "one://");
  EXPECT_EQ(a.ClickUrl, "http://c/1?a=1");
  EXPECT_EQ(a.ImpressionUrl, "http://i/1");
  EXPECT_EQ(a.ResultUrl, "https://r/1");
  EXPECT_EQ(a.CreativeText, "t");
  EXPECT_EQ(a.CreativeButton, "b");
  EXPECT_EQ(a.CreativeType, "video");
  EXPECT_EQ(a.CreativeUrl, "http://v/1.mp4");
  EXPECT_TRUE(a.HasCatalog);
  EXPECT_EQ(a.CatalogParams, "p");
  EXPECT_EQ(a.Cpm, 2.5);
  EXPECT_FALSE(a.WasLoaded);
  EXPECT_FALSE(a.WasInstalled);
  EXPECT_EQ(response.lines[1].ExternalId, "g2");
  EXPECT_EQ(response.lines[1].Cpm, 0.0);

  EXPECT_EQ(log_.Count("[CrossPromo] line 1 dropped: invalid external_id \"../../etc/passwd\""), 1);
  EXPECT_EQ(log_.Count("[CrossPromo] line 2 dropped: invalid external_id \"\""), 1);
  EXPECT_EQ(log_.Count("[CrossPromo] line 3 dropped"), 1);
  // The total proves that neither kept line logged a drop, not even the one with an unknown key.
  EXPECT_EQ(log_.Count("dropped"), 3);
}

TEST_F(CrossPromoResponseTest, AnswersWithoutLinesAreEmptyAndMisshapenOnesThrow) {
  for (const char* empty : {"{}", R"({"lines":null})", R"({"lines":[]})", R"({"other":[1]})"}) {
    EXPECT_TRUE(CrossPromoResponse::Parse(empty).lines.empty()) << empty;
  }
  // A wrong type rejects the whole answer, unlike a string id that is merely invalid, which costs
  // only its own line. The last entry is well-formed JSON, 5000 arrays deep, and must also end in
  // an exception.
  const std::vector<std::string> broken = {
      "",
      "not json",
      R"({"lines":[)",
      "[]",
      R"("text")",
      R"({"lines":{}})",
      R"({"lines":"g1"})",
      R"({"lines":[1]})",
      R"({"lines":[{"external_id":"g1","cpm":"lots"}]})",
      R"({"lines":[{"external_id":{"x":1}}]})",
      std::string(5000, '[') + std::string(5000, ']'),
  };
  for (const auto& text : broken) {
    EXPECT_THROW(CrossPromoResponse::Parse(text), std::exception) << text.substr(0, 40);
  }
}

TEST(CrossPromoRequestAddress, KeysInOrderEveryValueEscaped) {
  CrossPromoRequest::Device device;
  device.bundle = "com.studio.puzzle&x=1";
  device.runtime.idfa = "ad id/1";
  device.runtime.idfv = "dev?2";
  device.runtime.language = "pt BR";
  device.runtime.deviceOs = "Android 14 (API 34)";
  device.runtime.deviceModel = "Pixel ü&7";
  device.memoryMegabytes = 3869;
  // The text values above hold characters that would break the query if sent raw: "&" becomes %26,
  // "/" %2F, a space %20, and "ü" its two UTF-8 bytes %C3%BC. The base address ends in a slash,
  // and the path is joined without doubling it.
  EXPECT_EQ(CrossPromoRequest::BuildUrl("http://127.0.0.1:8080/", device, 123456789),
            "http://127.0.0.1:8080/promo/v1?bundle=com.studio.puzzle%26x%3D1&os=android&idfa=ad%20id%2F1"
            "&device_id=dev%3F2&lang=pt%20BR&yorvokit=2026100200&_=123456789&memory=3869"
            "&device_os=Android%2014%20%28API%2034%29&device_name=Pixel%20%C3%BC%267");
}

TEST(CrossPromoRequestAddress, TheRandomValueStaysInRangeAndVaries) {
  int low = CrossPromoRequest::kRandomMax;
  int high = 0;
  for (int i = 0; i < 2000; ++i) {
    int r = CrossPromoRequest::DrawRandom();
    ASSERT_GE(r, 100000000);
    ASSERT_LT(r, 900000000);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  // The allowed range is 800000000 wide, so its lowest and highest 100000000 are an eighth each.
  // For even draws, the chance that 2000 of them all miss one of these parts is (7/8)^2000, which
  // is practically zero.
  EXPECT_LT(low, 200000000);
  EXPECT_GT(high, 800000000);
}

TEST(CrossPromoRequestBody, EmptyWithoutIdsElseAJsonArray) {
  // No ids gives an empty body, not "[]".
  EXPECT_EQ(CrossPromoRequest::BuildBody({}), "");
  EXPECT_EQ(CrossPromoRequest::BuildBody({"a", "b"}), R"(["a","b"])");
}

}  // namespace
