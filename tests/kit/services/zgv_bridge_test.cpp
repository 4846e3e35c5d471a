// The game-data bridge: what reaches native "setExternalData" (name, text) from the main thread and
// from a worker, the texts on a comma locale, refused data, reading texts back, and handler changes
// racing on several threads.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <thread>
#include <vector>

#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/services/zgv_bridge.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

namespace {

using YorvoKitInternal::ZGVBridge;

// Sends values through ZGVBridge and compares the name and text pairs that reach the native
// library, then tests the conversion to and from text on its own. SetUp prepares the library and
// the dispatcher, so calls from a worker can be carried out on the test's thread once frames are
// stepped. It also turns on the kit's log, because refused data is recognised by its log line. The
// last test leaves the native side alone and works on the bridge's handler list from several
// threads.
class ZGVBridgeTest : public kittest::KitFixture {
 public:
  void SetUp() override {
    Library();
    YorvoKitInternal::QVMainThreadDispatcher::Instance();
    YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  }

  // The (name, text) pairs native "setExternalData" received, and on which thread.
  std::vector<std::pair<std::string, std::string>> Sent() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : Library().CallsOf("setExternalData")) {
      // Compares with the calling thread, so Sent must itself be called from the test's main
      // thread.
      EXPECT_EQ(c.thread, std::this_thread::get_id()) << "the native call left the main thread";
      out.emplace_back(c.args.Get<std::string>(0), c.args.Get<std::string>(1));
    }
    return out;
  }

  ZGVBridge bridge;
};

// A decimal comma and a thousands dot for numbers.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character's value 3 is the group size and repeats to the left: 1234 becomes "1.234".
  std::string do_grouping() const override { return "\3"; }
};

// Switches the C++ global locale to one with a decimal comma (always possible), and the C locale
// too when the system has such a locale installed.
class CommaLocale {
 public:
  CommaLocale()
      : old_(std::setlocale(LC_ALL, nullptr)), oldCpp_(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))) {
    // The first installed locale wins; with none of them, the C locale stays as it was and only
    // the C++ one differs.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
  }
  // Both locales belong to the whole process. Restoring them in the destructor also covers an
  // ASSERT that leaves the test early.
  ~CommaLocale() {
    std::setlocale(LC_ALL, old_.c_str());
    std::locale::global(oldCpp_);
  }

 private:
  // A copy, since a later setlocale may overwrite the text it returned.
  std::string old_;
  std::locale oldCpp_;
};

TEST_F(ZGVBridgeTest, SendsTheNameAndTheJsonTextOnTheMainThread) {
  const ZGVBridge::Value data = {{"level", 12}, {"score", 1234.5}, {"name", "Grüße"}, {"tags", {"a", "b"}}, {"none", nullptr}};
  bridge.SetExternalData(std::string("progress"), data);
  // A missing name reaches the native side as an empty text, and a bare number is a complete JSON
  // text.
  bridge.SetExternalData(std::nullopt, 7);
  kittest::RunOnWorkerWhileStepping(
      this, [&] { bridge.SetExternalData(std::string("from_worker"), ZGVBridge::Value::array({1.25, false})); },
      [&] { Step(); });
  // One more frame for a call the worker may have posted just before it ended.
  Step();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"progress", R"({"level":12,"score":1234.5,"name":"Grüße","tags":["a","b"],"none":null})"},
      {"", "7"},
      {"from_worker", "[1.25,false]"},
  };
  EXPECT_EQ(Sent(), expected);
}

TEST_F(ZGVBridgeTest, NumbersAreWrittenTheSameOnACommaLocale) {
  CommaLocale comma;
  // A stream takes the global locale when it is constructed, so the probe must come after the
  // switch.
  std::ostringstream probe;
  probe << 1234.5;
  ASSERT_EQ(probe.str(), "1.234,5") << "the comma locale is not in force";
  EXPECT_EQ(ZGVBridge::SerializeData("n", {{"pi", 3.25}, {"big", 1234567.5}}), R"({"pi":3.25,"big":1234567.5})");
  // A reader that followed a comma locale would stop at the dot and give 2.
  EXPECT_EQ(ZGVBridge::DeserializeData("n", "[2.5]").value(), ZGVBridge::Value::array({2.5}));
}

TEST_F(ZGVBridgeTest, DataThatCannotBeWrittenIsSentAsTheEmptyText) {
  // These bytes are not valid UTF-8, so no JSON text can be made of them. The space after \xfe
  // ends the escape; without it the "b" would be read as another hex digit.
  bridge.SetExternalData(std::string("bad"), ZGVBridge::Value{{"text", std::string("\xff\xfe broken")}});
  Step();
  EXPECT_EQ(log_.Count("[ZGVBridge][SerializeData] name: bad, message: "), 1);
  EXPECT_EQ(log_.Count(", stacktrace: n/a"), 1);
  EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, std::string>>{{"bad", ""}}));
}

TEST_F(ZGVBridgeTest, ReadingTextsBack) {
  // An empty text means no value and is no error, as the count of zero log lines below confirms.
  EXPECT_FALSE(ZGVBridge::DeserializeData("n", "").has_value());
  EXPECT_EQ(ZGVBridge::DeserializeData("n", R"({"a":[1,"x"]})").value(), ZGVBridge::Value::parse(R"({"a":[1,"x"]})"));
  EXPECT_EQ(log_.Count("[ZGVBridge]"), 0);
  // Text that does not parse comes back whole as a string value, with one warning. The 3000 open
  // brackets try deep nesting that is never closed.
  for (const std::string& broken : {std::string("{oops"), std::string(3000, '[')}) {
    // Cleared for each text, so the count of 1 belongs to this one alone.
    log_.Sink().Clear();
    EXPECT_EQ(ZGVBridge::DeserializeData("n", broken).value(), ZGVBridge::Value(broken));
    EXPECT_EQ(log_.Count("[ZGVBridge][DeserializeData] name: n, message: "), 1);
  }
  EXPECT_FALSE(bridge.GetData("x").has_value());
  EXPECT_EQ(log_.Count("[ZGVBridge][GetData] Getting native data is not supported yet."), 1);
}

TEST_F(ZGVBridgeTest, HandlerChangesOnSeveralThreadsAreNeverLost) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread writes only to its own slot, so the lists need
  // no lock.
  std::vector<std::vector<ZGVBridge::HandlerId>> kept(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        auto id = bridge.AddOnSetExternalData([t](const std::string&, const ZGVBridge::Value&) { (void)t; });
        // Every other handler goes again at once, racing with the other threads' adds.
        if (i % 2 == 0) {
          EXPECT_TRUE(bridge.RemoveOnSetExternalData(id));
        } else {
          kept[t].push_back(id);
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  // Each thread keeps the handlers of its odd rounds, 100 of 200, so 400 remain from four threads.
  EXPECT_EQ(bridge.OnSetExternalDataHandlers().size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  for (auto& ids : kept) {
    for (auto id : ids) EXPECT_TRUE(bridge.RemoveOnSetExternalData(id));
  }
  EXPECT_TRUE(bridge.OnSetExternalDataHandlers().empty());
  // With the list empty, removing an id finds nothing and answers false.
  EXPECT_FALSE(bridge.RemoveOnSetExternalData(1));
}

}  // namespace
