// The simulated library's promotion server with the shipped content: its address in the delivered
// remote configuration, the kit's start against it (lines, creatives, the request log), clicks that
// answer a redirect, names that would leave its folder, and broken lines files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "kit/config/remote_config.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "native/promo/promo_server.hpp"
#include "native/publisher_config.hpp"
#include "tests/kit/cross_promo/cross_promo_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Starts the kit against the simulated promotion server and follows the data from the folder on
// disk to the files the kit has stored. A copy of the fast configuration is pointed at a promotion
// folder, the library serves it on a local port, and the kit learns that address from its remote
// configuration. The first test uses the shipped folder and then speaks to the server directly;
// the second puts damaged lines files into a folder of its own and expects the slot to stay
// hidden.
std::string ShippedPromoFolder() { return std::string(PUZZLE_SOURCE_DIR) + "/content/native/promo"; }

class PromoServerTest : public kittest::CrossPromoFixture {
 public:
  native::PublisherConfig WithServer(const std::string& promoFolder) {
    native::PublisherConfig c = kittest::FastConfig();
    auto remote = nlohmann::json::parse(*c.remoteConfigText);
    // The test below that looks for log lines needs the kit's debug output, and this switches it
    // on through the remote configuration.
    remote["runtime"]["debug"] = 1;
    c.remoteConfigText = remote.dump();
    c.promoServerFolder = promoFolder;
    return c;
  }

  // One JSON object is read from each line. A missing file gives an empty list, while a damaged
  // line throws and so fails the test.
  std::vector<nlohmann::json> ServerLog() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(fs::path(folder_) / native::PromoServer::kLogFile);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
};

TEST_F(PromoServerTest, TheShippedConfigurationStartsTheServerAndTheKitFetchesItsLines) {
  const auto shipped = native::PublisherConfig::Load(std::string(PUZZLE_SOURCE_DIR) + "/content/native/publisher.json");
  ASSERT_TRUE(shipped.promoServerFolder.has_value());
  // Compared in canonical form, because the configuration may spell the same folder differently.
  // The call throws if either path does not exist.
  EXPECT_EQ(fs::canonical(*shipped.promoServerFolder), fs::canonical(ShippedPromoFolder()));

  StartPromo(WithServer(ShippedPromoFolder()));
  const std::string base = Library().PromoServerUrl();
  // Only the start is compared, as the port differs from run to run.
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  EXPECT_EQ(YorvoKitInternal::RemoteConfigManager::Instance().Config()->ads_settings.cross_promo_base_url, base);
  ASSERT_TRUE(Service().IsInitialized());
  std::vector<std::string> ids;
  std::vector<double> cpms;
  for (auto& line : Service().Lines()) {
    ids.push_back(line.ExternalId);
    cpms.push_back(line.Cpm);
    EXPECT_TRUE(line.IsReady()) << line.ExternalId;
    EXPECT_EQ(line.ClickUrl.rfind(base + "/promo/click?id=", 0), 0u) << line.ClickUrl;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"garden", "city", "ocean", "catalog"}));
  // A set drops duplicates, so equal sizes mean that no two lines share a price.
  EXPECT_EQ(std::set<double>(cpms.begin(), cpms.end()).size(), cpms.size()) << "each line has its own cpm";
  EXPECT_TRUE(Service().Lines()[3].HasCatalog);
  EXPECT_TRUE(Service().Lines()[1].IsVideo());
  // The video keeps its extension in the stored name and the pictures lose theirs.
  EXPECT_EQ(PromoFiles(), (std::vector<std::string>{"crosspromo_catalog", "crosspromo_city.mp4", "crosspromo_garden",
                                                    "crosspromo_ocean"}));
  EXPECT_EQ(kittest::ReadText(folder_ + "/crosspromo_city.mp4"), kittest::ReadText(ShippedPromoFolder() + "/city.mp4"));

  auto log = ServerLog();
  // One request for the lines and one for each of the four creatives. The log is read here, before
  // the requests below add to it.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0]["method"], "POST");
  EXPECT_EQ(log[0]["path"], "/promo/v1");
  EXPECT_EQ(log[0]["status"], 200);
  // The device identifier must be masked in the log: the stars are there and the real value is
  // not.
  EXPECT_NE(log[0]["query"].get<std::string>().find("idfa=***"), std::string::npos);
  EXPECT_EQ(log[0]["query"].get<std::string>().find("simulated-device"), std::string::npos);
  for (std::size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i]["path"].get<std::string>().rfind("/promo/creative/", 0), 0u);

  // The tracking routes: an impression answers a text, a click a redirect to the line's result page.
  httplib::Client client(base);
  auto impression = client.Get("/promo/impression?id=garden");
  ASSERT_TRUE(impression);
  EXPECT_EQ(impression->body, "impression garden");
  auto click = client.Get("/promo/click?id=garden&click_id=abcdefghij");
  ASSERT_TRUE(click);
  // The client does not follow redirects unless told to, so the answer itself can be checked.
  EXPECT_EQ(click->status, 302);
  EXPECT_EQ(click->get_header_value("Location"), base + "/promo/landing?id=garden");
  // Three reasons to refuse: a name that climbs out of the folder, its slash encoded so that it
  // stays one path segment; a file that exists there but is no creative; and one that does not
  // exist.
  for (const char* path : {"/promo/creative/..%2Fpublisher.json", "/promo/creative/lines.json", "/promo/creative/none.png"}) {
    auto refused = client.Get(path);
    ASSERT_TRUE(refused) << path;
    EXPECT_EQ(refused->status, 404) << path;
  }
}

TEST_F(PromoServerTest, ABrokenLinesFileIsNamedInTheLogAndTheSlotStaysHidden) {
  struct Case {
    std::string name;
    std::optional<std::string> lines;  // the lines file's text; none: no file
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "lines file not found: "},
      {"not json", std::string("{\"lines\": [ {"), "lines file is not {\"lines\": [...]}: "},
      {"lines not an array", std::string(R"({"lines": {"a": 1}})"), "lines file is not {\"lines\": [...]}: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the previous case's library before the kit's statics are reset, so each case starts the
    // kit afresh. The log is cleared too, or a line of an earlier case could satisfy the checks.
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    log_.Sink().Clear();
    // Placed beside the fixture's folder, not inside it, so the server's own files are not mixed
    // with those the kit stores.
    const fs::path promo = fs::path(folder_).parent_path() / (fs::path(folder_).filename().string() + "_promo");
    fs::remove_all(promo);
    fs::create_directories(promo);
    // A valid picture is present in each case, which leaves the lines file as the one thing wrong.
    fs::copy_file(ShippedPromoFolder() + "/garden.png", promo / "garden.png");
    if (c.lines) std::ofstream(promo / "lines.json") << *c.lines;
    StartPromo(WithServer(promo.string()));
    ShowSlot();
    EXPECT_TRUE(log_.Contains("[PromoServer] " + c.logged + (promo / "lines.json").string()));
    // The server names the cause in its own log, while the kit sees just a failed request with
    // status 500.
    EXPECT_TRUE(log_.Contains("Request failed. Error status code: 500."));
    EXPECT_FALSE(Service().IsInitialized());
    EXPECT_FALSE(slot_->ActiveSelf());
    EXPECT_TRUE(PromoFiles().empty());
    // The library is shut down before the folder it serves is removed.
    library_.reset();
    fs::remove_all(promo);
  }
}

}  // namespace
