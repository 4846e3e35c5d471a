// The cross-promotion service against a loopback promotion server: the line request, the creative
// cache across starts, showing a picture, impressions and clicks, the time-outs and limits each
// request goes out with, hostile answers, and the choice of the next ready line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/net/url.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "tests/kit/cross_promo/cross_promo_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using kittest::Line;
using YorvoKitInternal::CrossPromoResponseLine;

// Adds nothing to the shared fixture but a suite name of its own. The table of hostile answers
// calls the fixture through a CrossPromoServiceTest reference inside lambdas, so SetLines,
// SetAnswer, StallPromo, Base and Service have to stay public in the base.
class CrossPromoServiceTest : public kittest::CrossPromoFixture {};

// Returns the keys in the order sent, duplicates included, cutting at each "&" and then at "=".
// For "a=1&b=2" the first round takes 0 to 3 and gives "a", the second takes 4 to 7 and gives "b",
// and start 8 ends the loop. Each pair must contain "=", since the search for it does not stop at
// the end of the pair.
std::vector<std::string> QueryKeys(const std::string& query) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < query.size()) {
    std::size_t end = query.find('&', start);
    // Without this the last pair would set start to npos + 1, which wraps to 0, and the loop would
    // not end.
    if (end == std::string::npos) end = query.size();
    keys.push_back(query.substr(start, query.find('=', start) - start));
    start = end + 1;
  }
  return keys;
}

// The value comes back still percent-escaped. The group in front of the key ties it to the start
// of a pair, so "os" does not match inside "device_os". The key goes into the pattern as it is and
// must hold no regex characters.
std::string QueryValue(const std::string& query, const std::string& key) {
  std::smatch m;
  std::regex pattern("(?:^|&)" + key + "=([^&]*)");
  return std::regex_search(query, m, pattern) ? m[1].str() : "<missing>";
}

TEST_F(CrossPromoServiceTest, TheLineRequestCarriesTheKeysInOrderEscapedAndTheCachedVideoIds) {
  struct Case {
    std::vector<std::string> cachedFiles;
    std::string body;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"crosspromo_b.mp4", "crosspromo_a.mp4", "crosspromo_pic", "crosspromo_bad id.mp4"}, R"(["a","b"])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Each case is a fresh start of the kit in the same data folder.
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    // Runs once the old library is gone. The first case leaves a downloaded crosspromo_a, which
    // would otherwise count as cached in the second.
    for (const auto& f : fs::directory_iterator(folder_)) fs::remove_all(f.path());
    for (const auto& name : c.cachedFiles) std::ofstream(fs::path(folder_) / name) << "cached";
    // The only line is a picture with id "a", so its own file is crosspromo_a, yet a cached
    // crosspromo_a.mp4 also survives because the clean-up goes by id.
    SetLines({Line("a", "a.png", "image", Base())});
    SetCreative("a.png", kittest::SolidPng(2, 2, 1, 2, 3));

    auto config = PromoConfig();
    config.runtimeInfo["idfa"] = "AD-SECRET-1";
    config.runtimeInfo["idfv"] = "DEV-SECRET-2";
    config.runtimeInfo["language"] = "pt BR";
    config.runtimeInfo["deviceOs"] = "Android 14 & more";
    config.runtimeInfo["deviceModel"] = "Pixel ü 7";
    const std::size_t before = Requests("/promo/v1").size();
    StartPromo(config);

    auto requests = Requests("/promo/v1");
    ASSERT_EQ(requests.size(), before + 1) << "one line request per start";
    const auto& r = requests.back();
    EXPECT_EQ(QueryKeys(r.query), (std::vector<std::string>{"bundle", "os", "idfa", "device_id", "lang", "yorvokit",
                                                             "_", "memory", "device_os", "device_name"}));
    EXPECT_EQ(QueryValue(r.query, "os"), "android");
    EXPECT_EQ(QueryValue(r.query, "idfa"), "AD-SECRET-1");
    EXPECT_EQ(QueryValue(r.query, "lang"), "pt%20BR");
    EXPECT_EQ(QueryValue(r.query, "yorvokit"), "2026100200");
    EXPECT_EQ(QueryValue(r.query, "device_os"), "Android%2014%20%26%20more");
    EXPECT_EQ(QueryValue(r.query, "device_name"), "Pixel%20%C3%BC%207");
    const long random = std::stol(QueryValue(r.query, "_"));
    EXPECT_GE(random, 100000000);
    EXPECT_LT(random, 900000000);
    // The ids come sorted, though b was written first; the picture and the name with a space in it
    // contribute none.
    EXPECT_EQ(r.body, c.body);

    EXPECT_TRUE(log_.Contains("Getting cross promo config from " + Base() + "/promo/v1?bundle="));
    EXPECT_FALSE(log_.Contains("AD-SECRET-1"));
    EXPECT_FALSE(log_.Contains("DEV-SECRET-2"));
    EXPECT_TRUE(Service().IsInitialized());
    // Videos of ids that no line carries are deleted; pictures and unreadable names are left alone.
    std::vector<std::string> expected = {"crosspromo_a"};
    // In the second case b is in no line and goes, so crosspromo_a, crosspromo_a.mp4,
    // "crosspromo_bad id.mp4" and crosspromo_pic remain. In the first case only the downloaded
    // crosspromo_a is there.
    for (const auto& name : c.cachedFiles) {
      if (name != "crosspromo_b.mp4") expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PromoFiles(), expected);
  }
  EXPECT_TRUE(log_.Contains("cached file ignored, its name holds no valid external id"));
}

TEST_F(CrossPromoServiceTest, ACreativeIsDownloadedOnceAndReusedByTheNextStart) {
  // Two lines carry the same id x, so they share the local name crosspromo_x.mp4; the download
  // must happen once and still make both lines ready.
  SetLines({Line("x", "x.mp4", "video", Base()), Line("x", "x.mp4", "video", Base()), Line("y", "y.png", "image", Base())});
  SetCreative("x.mp4", std::string(4000, 'v'));
  SetCreative("y.png", kittest::SolidPng(4, 4, 10, 20, 30));
  StartPromo();
  ASSERT_TRUE(Service().IsInitialized());
  EXPECT_EQ(Requests("/creative/x.mp4").size(), 1u) << "lines sharing an id download one creative";
  EXPECT_EQ(Requests("/creative/y.png").size(), 1u);
  EXPECT_EQ(PromoFiles(), (std::vector<std::string>{"crosspromo_x.mp4", "crosspromo_y"}));
  EXPECT_EQ(kittest::ReadText(folder_ + "/crosspromo_x.mp4"), std::string(4000, 'v'));
  for (auto& line : Service().Lines()) EXPECT_TRUE(line.IsReady()) << line.ExternalId;
  ASSERT_FALSE(Events("cross_downloaded").empty());
  EXPECT_EQ(Events("cross_downloaded").back().args.Get<std::string>(5), R"({"x":"Game x","y":"Game y"})");

  // The next start of the game finds both files and fetches nothing.
  library_.reset();
  YorvoKitInternal::ResetKitStatics();
  // The data folder and the server's request list are kept this time. The total of creative
  // requests therefore stays at the 2 of the first start, and the cached video turns up as "x" in
  // the body; y is a picture and is not listed.
  StartPromo();
  EXPECT_EQ(CountStartingWith("/creative/"), 2);
  EXPECT_EQ(Requests("/promo/v1").back().body, R"(["x"])");
  EXPECT_EQ(Events("cross_downloaded").back().args.Get<std::string>(5), "No downloaded cross promo creatives");
  EXPECT_EQ(Events("cross_cached").back().args.Get<std::string>(5), R"({"x":"Game x","y":"Game y"})");
  for (auto& line : Service().Lines()) EXPECT_TRUE(line.IsReady()) << line.ExternalId;
}

TEST_F(CrossPromoServiceTest, APictureShowsOnTheRawImageWithOneImpressionAndOneClick) {
  SetLines({Line("p", "p.png", "image", Base())});
  SetCreative("p.png", kittest::SolidPng(8, 6, 200, 40, 10));
  StartPromo();
  ShowSlot();
  ASSERT_TRUE(slot_->ActiveSelf());
  ASSERT_NE(image_->GetTexture(), nullptr);
  EXPECT_EQ(image_->GetTexture()->Width(), 8);
  EXPECT_EQ(image_->GetTexture()->Height(), 6);
  const engine::Color pixel = image_->GetTexture()->GetPixel(3, 3);
  // One step of an 8-bit channel is 1/255, about 0.004, so a tolerance of 0.001 accepts only the
  // exact colour value.
  EXPECT_NEAR(pixel.r, 200 / 255.0f, 1e-3);
  EXPECT_NEAR(pixel.g, 40 / 255.0f, 1e-3);
  EXPECT_NEAR(pixel.b, 10 / 255.0f, 1e-3);
  EXPECT_EQ(player_->Source(), "") << "a picture sets no video source";
  // The server sees the request before the client has handled the answer, so the wait is for the
  // service's own record, after which the log line can be checked too.
  ASSERT_TRUE(StepNet([&] { return !Service().LastImpressionText().empty(); }));
  EXPECT_EQ(Requests("/imp").size(), 1u);
  EXPECT_TRUE(log_.Contains("[CrossPromo]: impression counted"));
  EXPECT_EQ(Events("cross_show").size(), 1u);
  EXPECT_EQ(Events("cross_show")[0].args.Get<std::string>(5), "Game p");
  EXPECT_EQ(Events("cross_show")[0].args.Get<std::string>(6), "p");

  // A double tap: one click request, its redirect not followed, then the result page once.
  button_->OnClick().Invoke();
  // The second press arrives while the first click is still in progress and must add neither a
  // request nor an event nor a second opened page.
  button_->OnClick().Invoke();
  ASSERT_TRUE(StepNet([&] { return !Service().IsClickInProgress(); }));
  auto clicks = Requests("/click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(std::regex_match(clicks[0].query, std::regex("id=p&click_id=[A-Za-z0-9]{10}"))) << clicks[0].query;
  EXPECT_EQ(Requests("/landing").size(), 0u);
  EXPECT_EQ(opener_->Opened(), std::vector<std::string>{"https://example.com/result/p"});
  EXPECT_EQ(Events("cross_click").size(), 1u);
  ASSERT_EQ(Events("cross_click_id").size(), 1u);
  // "id=p&" is five characters long, so substr(5) leaves "click_id=" and the ten characters after
  // it: the event must report the same id as the request.
  EXPECT_EQ("click_id=" + Events("cross_click_id")[0].args.Get<std::string>(5), clicks[0].query.substr(5));

  // A second show binds the handler again exactly once.
  ShowSlot();
  button_->OnClick().Invoke();
  ASSERT_TRUE(StepNet([&] { return !Service().IsClickInProgress(); }));
  EXPECT_EQ(Requests("/click").size(), 2u);

  // Hidden: the button no longer clicks.
  Service().Hide();
  EXPECT_FALSE(slot_->ActiveSelf());
  button_->OnClick().Invoke();
  Step(3);
  EXPECT_EQ(Requests("/click").size(), 2u);
}

TEST_F(CrossPromoServiceTest, TheResultAddressOpensOnlyAsAWebOrStorePage) {
  // The field opened is the address handed to the opener after the click, and error tells whether
  // a refusal is logged. An empty result_url falls back to the store page without an error; a
  // refused scheme falls back the same way and logs one.
  struct Case {
    std::string resultUrl;
    std::string opened;
    bool error;
  };
  const std::vector<Case> cases = {
      {"https://example.com/r", "https://example.com/r", false},
      {"market://details?id=a", "market://details?id=a", false},
      {"", "market://details?id=com.example%20app%26x", false},
      {"javascript:alert(1)", "market://details?id=com.example%20app%26x", true},
      {"file:///etc/passwd", "market://details?id=com.example%20app%26x", true},
  };
  // All cases travel in one answer, so one start serves them and line i belongs to case i. The ids
  // r0 to r4 differ, which gives each line a file of its own although the picture is shared.
  std::vector<nlohmann::ordered_json> lines;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto line = Line("r" + std::to_string(i), "r.png", "image", Base());
    line["result_url"] = cases[i].resultUrl;
    line["app_store_id"] = "com.example app&x";
    lines.push_back(line);
  }
  SetLines(lines);
  SetCreative("r.png", kittest::SolidPng(2, 2, 9, 9, 9));
  StartPromo();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].resultUrl);
    // The last case has to log its own refusal; the one left by the case before would otherwise
    // satisfy the check.
    log_.Sink().Clear();
    ShowSlot(&Service().Lines()[i]);
    button_->OnClick().Invoke();
    ASSERT_TRUE(StepNet([&] { return !Service().IsClickInProgress(); }));
    ASSERT_EQ(opener_->Opened().size(), i + 1);
    EXPECT_EQ(opener_->Opened().back(), cases[i].opened);
    EXPECT_EQ(log_.Contains("result_url is not https, http or market"), cases[i].error);
  }
}

TEST_F(CrossPromoServiceTest, ACatalogueLineOpensTheCatalogueAndSendsNoClickRequest) {
  auto line = Line("c", "c.png", "image", Base());
  line["hasCatalog"] = true;
  line["catalogParams"] = "shelf=2";
  SetLines({line});
  SetCreative("c.png", kittest::SolidPng(2, 2, 9, 9, 9));
  StartPromo();
  ShowSlot();
  EXPECT_EQ(Library().CountOf("trackYorvoCatalogueOffer"), 1);
  button_->OnClick().Invoke();
  Step(5);
  EXPECT_EQ(Requests("/click").size(), 0u);
  EXPECT_TRUE(opener_->Opened().empty());
  ASSERT_EQ(Library().CountOf("showYorvoCatalogue"), 1);
  EXPECT_EQ(Library().CallsOf("showYorvoCatalogue")[0].args.Get<std::string>(1), "shelf=2");
  EXPECT_FALSE(Service().IsClickInProgress());
}

TEST_F(CrossPromoServiceTest, EachRequestGoesOutWithItsTimeOutRedirectLimitAndByteCap) {
  std::vector<engine::HttpRequest> sent;
  engine::HttpClient::Of(world_).RequestSent.Add([&](const engine::HttpRequest& r) { sent.push_back(r); });
  SetLines({Line("t", "t.png", "image", Base())});
  SetCreative("t.png", kittest::SolidPng(2, 2, 9, 9, 9));
  StartPromo();
  ShowSlot();
  button_->OnClick().Invoke();
  ASSERT_TRUE(StepNet([&] { return !Service().IsClickInProgress() && Requests("/imp").size() == 1; }));
  struct Expected {
    std::string path;
    double timeout;
    int redirects;
    std::int64_t cap;
  };
  // The rows follow the order of sending: line list and creative at the start, impression at the
  // show, click at the press. The caps come to 1048576, 20971520 and 65536 bytes. No redirects are
  // allowed for the line list and the click, so for those a 302 is itself the answer.
  const std::vector<Expected> expected = {
      {"/promo/v1", 3, 0, 1 << 20},
      {"/creative/t.png", 3, 3, 20 << 20},
      {"/imp", 5, 3, 64 << 10},
      {"/click", 5, 0, 64 << 10},
  };
  ASSERT_EQ(sent.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_NE(sent[i].url.find(Base() + expected[i].path), std::string::npos) << sent[i].url;
    EXPECT_EQ(sent[i].timeoutSeconds, expected[i].timeout);
    EXPECT_EQ(sent[i].redirectLimit, expected[i].redirects);
    EXPECT_EQ(sent[i].maxBytes, expected[i].cap);
  }
}

TEST_F(CrossPromoServiceTest, ALineRequestThatOutlastsItsTimeOutLeavesTheServiceOff) {
  StallPromo();
  // Shortens the limit from 3 s to 0.2 s; it has to happen before StartPromo sends the request.
  Service().RequestLimits().requestTimeout = 0.2;
  StartPromo();
  EXPECT_FALSE(Service().IsInitialized());
  EXPECT_TRUE(log_.Contains("[CrossPromo] no promotion lines: NetworkService Post method exception: "));
  ShowSlot();
  EXPECT_TRUE(log_.Contains("[CrossPromo] service not initialized."));
  EXPECT_FALSE(slot_->ActiveSelf());
  // A second Init only logs.
  Service().Init();
  EXPECT_TRUE(log_.Contains("[CrossPromo] init was started earlier."));
  EXPECT_EQ(Requests("/promo/v1").size(), 1u);
}

TEST_F(CrossPromoServiceTest, HostileAnswersAreLoggedAndLeaveTheSlotHidden) {
  struct Case {
    std::string name;
    std::function<void(CrossPromoServiceTest&)> arrange;
    std::optional<std::string> base;  // the configured base address; the loopback server when unset
    std::string logged;
  };
  // A PNG starts with 8 signature bytes, 4 of length, 4 of chunk type and 4 of width, so the 20
  // bytes kept break off inside the header chunk: the file begins like a PNG but cannot be
  // decoded.
  const std::string broken = kittest::SolidPng(2, 2, 1, 1, 1).substr(0, 20) + "garbage";
  auto oneLine = [](const std::string& id, const std::string& creative) {
    // Copies both strings; references to the arguments would dangle by the time the case runs.
    return [id, creative](CrossPromoServiceTest& t) { t.SetLines({Line(id, creative, "image", t.Base())}); };
  };
  // The numbers in the messages follow from the answers: 1048576 is the 1 << 20 limit, exceeded by
  // the 50 << 20 spaces, and 12 is the length of the text {"lines": 5}.
  const std::vector<Case> cases = {
      {"redirect", [](CrossPromoServiceTest& t) { t.SetAnswer(R"({"lines": []})", 302); }, std::nullopt,
       "Request failed. Error status code: 302."},
      {"50 MB", [](CrossPromoServiceTest& t) { t.SetAnswer(std::string(50 << 20, ' ')); }, std::nullopt,
       "NetworkService Post method exception: The answer announces more than the limit of 1048576 bytes"},
      {"nothing", [](CrossPromoServiceTest& t) { t.SetAnswer(""); }, std::nullopt, "the answer is empty"},
      {"broken json", [](CrossPromoServiceTest& t) { t.SetAnswer(R"({"lines": [)"); }, std::nullopt,
       "Error parsing response. Message: "},
      {"misshapen json", [](CrossPromoServiceTest& t) { t.SetAnswer(R"({"lines": 5})"); }, std::nullopt,
       "Error parsing response. Message: lines: expected an array, got number, Data Size: 12"},
      {"../ id", oneLine("../escape", "e.png"), std::nullopt, "dropped: invalid external_id \"../escape\""},
      {"file: creative", oneLine("f", "file:///etc/hostname"), std::nullopt,
       "creative_url is not http or https: scheme \"file\""},
      {"missing base", [](CrossPromoServiceTest&) {}, std::string(""), "no promotion server address"},
      {"non-http base", [](CrossPromoServiceTest&) {}, std::string("ftp://127.0.0.1/"),
       "the promotion server address is not http or https: scheme \"ftp\""},
      {"undecodable creative", oneLine("u", "u.png"), std::nullopt,
       "[CrossPromo][OnVideoPlayerError] VideoPlayer error: picture crosspromo_u: "},
      // Last: a stalled handler is only let go when the server's gate opens at the end.
      {"stall", [](CrossPromoServiceTest& t) {
         t.StallPromo();
         t.Service().RequestLimits().requestTimeout = 0.2;
       }, std::nullopt, "NetworkService Post method exception: Timed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    // Replaces the answer of the previous case; the two base-address cases arrange nothing and
    // would otherwise run against it.
    SetAnswer(R"({"lines": []})");
    for (const auto& f : fs::directory_iterator(folder_)) fs::remove_all(f.path());
    log_.Sink().Clear();
    SetCreative("u.png", broken);
    c.arrange(*this);
    StartPromo(PromoConfig(c.base));
    ShowSlot();
    Step(2);
    EXPECT_TRUE(log_.Contains(c.logged)) << "expected in the log: " << c.logged;
    EXPECT_FALSE(slot_->ActiveSelf());
    // Holds for the undecodable picture as well: it was downloaded, failed when shown and was
    // deleted.
    EXPECT_TRUE(PromoFiles().empty()) << "no creative stays in the data folder";
    EXPECT_FALSE(fs::exists(fs::path(folder_).parent_path() / "crosspromo_../escape"));
    EXPECT_FALSE(fs::exists(fs::path(folder_).parent_path() / "escape"));
    engine::Log::SetConsoleOutput(false);
  }
}

TEST_F(CrossPromoServiceTest, AnUndecodableCreativeIsFetchedAgainOnceAtTheNextStart) {
  SetLines({Line("u", "u.png", "image", Base())});
  SetCreative("u.png", "not a picture");
  StartPromo();
  ShowSlot();
  EXPECT_FALSE(slot_->ActiveSelf());
  EXPECT_TRUE(log_.Contains("creative crosspromo_u does not play and was deleted"));
  EXPECT_FALSE(Service().Lines()[0].IsReady()) << "dropped for the rest of the run";
  EXPECT_EQ(Service().GetNextReadyLine(), nullptr);
  EXPECT_EQ(Events("cross_error").size(), 1u);

  library_.reset();
  YorvoKitInternal::ResetKitStatics();
  SetCreative("u.png", kittest::SolidPng(2, 2, 0, 255, 0));
  StartPromo();
  // One request from each start: the file was deleted after the failed show, so this start found
  // nothing cached.
  EXPECT_EQ(Requests("/creative/u.png").size(), 2u);
  ShowSlot();
  EXPECT_TRUE(slot_->ActiveSelf());
}

TEST_F(CrossPromoServiceTest, TheNextReadyLineWrapsAroundFromTheCurrentOne) {
  Library();
  struct Case {
    std::string lines;  // per line: r ready, i installed (and loaded), n not loaded
    int current;
    int expected;       // -1: none
  };
  // The search begins after the current line and tries the current one last: "rr" from 1 wraps to
  // 0, and "nrn" from 1 passes 2 and 0 and returns to 1. With -1 it begins at 0. "ii" gives none,
  // since installed lines are skipped though loaded.
  const std::vector<Case> cases = {
      {"rr", -1, 0}, {"rr", 0, 1}, {"rr", 1, 0}, {"nrn", -1, 1}, {"nrn", 1, 1},
      {"irn", 1, 1}, {"inr", 2, 2}, {"nnn", -1, -1}, {"ii", 0, -1}, {"", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines + " from " + std::to_string(c.current));
    std::vector<CrossPromoResponseLine> lines;
    for (char k : c.lines) {
      CrossPromoResponseLine line;
      line.ExternalId = std::string(1, k) + std::to_string(lines.size());
      line.WasLoaded = k != 'n';
      line.WasInstalled = k == 'i';
      lines.push_back(line);
    }
    Service().SetLinesForTests(lines, c.current);
    CrossPromoResponseLine* next = Service().GetNextReadyLine();
    const int index = next ? static_cast<int>(next - Service().Lines().data()) : -1;
    EXPECT_EQ(index, c.expected);
    EXPECT_EQ(Service().IsAvailable(), c.expected >= 0);
  }
  // Ads switched off on the device: nothing is available.
  library_.reset();
  YorvoKitInternal::ResetKitStatics();
  auto config = kittest::FastConfig();
  config.adsDisabled = true;
  Library(config);
  InitAndWait();
  CrossPromoResponseLine ready;
  ready.ExternalId = "a";
  // The line alone would qualify, so only the switched-off ads can explain the missing result.
  ready.WasLoaded = true;
  Service().SetLinesForTests({ready}, -1);
  EXPECT_EQ(Service().GetNextReadyLine(), nullptr);
}

}  // namespace
