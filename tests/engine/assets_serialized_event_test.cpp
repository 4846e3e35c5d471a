// Serialised events: listeners wired in a file call registered methods in order, with the event's
// own arguments or with fixed ones, inside the exception boundary, skipping dead targets; run-time
// listeners follow. Wiring that cannot work is refused when the file loads.

#include <gtest/gtest.h>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/serialized_event.hpp"
#include "support/data_test.hpp"

using namespace engine;
using enginetest::Board;
using enginetest::Piece;
using enginetest::Shape;

namespace {

// Each test reads a small template from JSON text and works on an instance of it. The template and
// the errors stay in the fixture, so they can still be examined after Build has returned null.
class SerializedEventTest : public enginetest::DataTest {
 protected:
  // A template: "Root" with a Board, children "a" and "b" with a Piece each; `onDone` and `onReport`
  // of the board, `onHit` of a's piece are wired as given.
  GameObject* Build(const std::string& onDone, const std::string& onReport = "[]", const std::string& onHit = "[]") {
    // The three lists are pasted into the text as they are, so each must be a complete JSON array,
    // with "[]" for no listeners.
    std::string text = R"({"name": "Root", "components": [{"type": "Board", "fields": {"onDone": )" + onDone +
                       R"(, "onReport": )" + onReport + R"(}}], "children": [
        {"name": "a", "components": [{"type": "Piece", "fields": {"onHit": )" + onHit + R"(}}]},
        {"name": "b", "components": [{"type": "Piece"}]}]})";
    std::vector<std::string> errors;
    templateRoot = ObjectFile::ReadTemplate(world, JsonValue::parse(text), "Events.prefab", errors);
    // Kept on success and on failure alike, since the tests print these errors when Build gives no
    // object.
    lastErrors = errors;
    if (!templateRoot) return nullptr;
    // The tests look for calls on the pieces of this copy, so a target such as "b#Piece" has to
    // lead to the copy's own child and not to the one in the template.
    return Instantiate(*templateRoot);
  }
  // Nothing is checked for null here: the child must exist, so this cannot be used for "b" once it
  // is destroyed.
  static Piece* P(GameObject* root, const char* name) { return root->GetTransform().Find(name)->GetGameObject().GetComponent<Piece>(); }

  std::unique_ptr<GameObject> templateRoot;
  std::vector<std::string> lastErrors;
};

TEST_F(SerializedEventTest, WiredListenersRunInFileOrderWithTheirArguments) {
  // "b" is wired first and third with another target between, so its two entries show the file
  // order. A target with nothing before the '#' is the object that holds the event, here the root
  // with its Board.
  GameObject* root = Build(R"([
      {"target": "b#Piece", "method": "Say", "arguments": ["first", 1]},
      {"target": "a#Piece", "method": "Hit", "arguments": [7]},
      {"target": "b#Piece", "method": "Say", "arguments": ["second", 2]},
      {"target": "#Board", "method": "Done"}])",
                           "[]", R"([{"target": "b#Piece", "method": "Hit"}, {"target": "b#Piece", "method": "Hit", "arguments": [100]}])");
  ASSERT_TRUE(root) << Join(lastErrors);
  auto* board = root->GetComponent<Board>();
  board->onDone.Invoke();
  EXPECT_EQ(P(root, "b")->calls, (std::vector<std::string>{"Say first 1", "Say second 2"}));
  EXPECT_EQ(P(root, "a")->calls, std::vector<std::string>{"Hit 7"});
  EXPECT_EQ(board->done, 1);

  // Without fixed arguments the event's own are passed on.
  P(root, "a")->onHit.Invoke(42);
  // "b" already holds two Say entries, so Invoke(42) adds "Hit 42" at index 2 and then "Hit 100"
  // at index 3: the first listener takes the event's value, the second its fixed one.
  EXPECT_EQ(P(root, "b")->calls.back(), "Hit 100");
  EXPECT_EQ(P(root, "b")->calls[2], "Hit 42");
}

TEST_F(SerializedEventTest, FixedArgumentsLeaveCallbacksEmptyWhileTheEventPassesItsOwn) {
  // Report also takes a callback, which a file cannot express. With fixed arguments it may be left
  // out and arrives empty, and the shape is given by its name, "Star", which the piece records as
  // 7.
  GameObject* root = Build("[]", R"([
      {"target": "a#Piece", "method": "Report"},
      {"target": "b#Piece", "method": "Report", "arguments": ["Star"]}])");
  ASSERT_TRUE(root) << Join(lastErrors);
  std::vector<int> reported;
  root->GetComponent<Board>()->onReport.Invoke(Shape::Square, [&](int n) { reported.push_back(n); });
  EXPECT_EQ(P(root, "a")->calls, std::vector<std::string>{"Report 1 with callback"});
  EXPECT_EQ(P(root, "b")->calls, std::vector<std::string>{"Report 7 without callback"});
  // Only "a" received the callback, so it ran once, with the 1 of Shape::Square.
  EXPECT_EQ(reported, std::vector<int>{1});
}

TEST_F(SerializedEventTest, AThrowingListenerIsLoggedAndTheRestStillRun) {
  // The throwing listener stands in the middle, so "Hit 2" can only appear if the exception is
  // caught around each listener and not around the whole Invoke.
  GameObject* root = Build("[]", "[]", R"([
      {"target": "b#Piece", "method": "Hit"},
      {"target": "a#Piece", "method": "Boom"},
      {"target": "b#Piece", "method": "Hit", "arguments": [2]}])");
  ASSERT_TRUE(root) << Join(lastErrors);
  int runtime = 0;
  P(root, "a")->onHit.AddListener([&](int) { ++runtime; });
  P(root, "a")->onHit.Invoke(1);
  EXPECT_EQ(P(root, "b")->calls, (std::vector<std::string>{"Hit 1", "Hit 2"}));
  EXPECT_EQ(runtime, 1);  // run-time listeners come after the wired ones
  EXPECT_EQ(log.Count("boom"), 1);
}

TEST_F(SerializedEventTest, ListenersOfDestroyedComponentsAreSkipped) {
  GameObject* root = Build(R"([{"target": "b#Piece", "method": "Hit", "arguments": [1]}, {"target": "#Board", "method": "Done"}])");
  ASSERT_TRUE(root) << Join(lastErrors);
  // The world is not stepped between Destroy and Invoke, so the target has to count as dead at
  // once and not only after the next frame.
  world.Destroy(&root->GetTransform().Find("b")->GetGameObject());
  auto* board = root->GetComponent<Board>();
  board->onDone.Invoke();
  EXPECT_EQ(board->done, 1);
  // Skipping a dead target is normal and must not log an error.
  EXPECT_EQ(log.Errors(), 0);
}

// One refused wiring: `onHit` is the whole listener list, and `expected` is a part of the message.
// `name` becomes part of the test's name, so it must be unique and made of letters and digits.
struct BadWiring {
  const char* name;
  const char* onHit;
  const char* expected;
};

class BadWiringTable : public SerializedEventTest, public ::testing::WithParamInterface<BadWiring> {};

TEST_P(BadWiringTable, IsRefusedWhenTheFileLoads) {
  EXPECT_FALSE(Build("[]", "[]", GetParam().onHit));
  ASSERT_FALSE(lastErrors.empty());
  // The message gives the object's path, the component and the listener's index in the list,
  // counted from 0. The rows hold one listener each, hence onHit[0].
  EXPECT_NE(lastErrors.front().find("object 'Root/a', component Piece, field 'onHit[0]'"), std::string::npos) << lastErrors.front();
  EXPECT_NE(lastErrors.front().find(GetParam().expected), std::string::npos) << lastErrors.front();
}

// onHit passes one int, and each row breaks one rule against that. The first text stops at
// "(std::" so that the rest of the string type's spelling is not compared. Arguments are counted
// from 1 in messages, so with only "x" given to Say it is argument 2 that is absent.
const BadWiring kBadWirings[] = {
    {"SignatureDiffers", R"([{"target": "b#Piece", "method": "Say"}])", "method 'Say' of Piece takes (std::"},
    {"TooManyArguments", R"([{"target": "b#Piece", "method": "Hit", "arguments": [1, 2]}])", "takes 1 argument(s), the file gives 2"},
    {"MissingArgument", R"([{"target": "b#Piece", "method": "Say", "arguments": ["x"]}])", "argument 2 (int) is missing"},
    {"CallbackInAFile", R"([{"target": "b#Piece", "method": "Report", "arguments": ["Star", 3]}])", "cannot be given in a file"},
    {"MethodOfAnotherType", R"([{"target": "#Board", "method": "Hit"}])", "no callable method 'Hit' is registered for Board"},
    {"NoTarget", R"([{"method": "Hit"}])", "needs a \"target\""},
    {"UnknownMember", R"([{"target": "b#Piece", "method": "Hit", "argument": [1]}])", "unknown member \"argument\""},
    {"ArgumentsNotAList", R"([{"target": "b#Piece", "method": "Hit", "arguments": 1}])", "are a list"},
    {"DanglingTarget", R"([{"target": "c#Piece", "method": "Hit"}])", "dangling reference 'c#Piece'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadWiringTable, ::testing::ValuesIn(kBadWirings), [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerializedEventTest, CodeCanWireAsAFileDoes) {
  GameObject* go = world.CreateGameObject("go");
  auto* p = go->AddComponent<Piece>();
  SerializedEvent<int> event;
  std::string error;
  // Without fixed arguments the method must take what the event passes; Hit takes one int and so
  // fits SerializedEvent<int>.
  EXPECT_TRUE(event.Wire(*p, "Hit"));
  // Fixed arguments are given as the text of a JSON array, as they would stand in a file.
  EXPECT_TRUE(event.Wire(*p, "Say", R"(["x", 5])"));
  // Say does not take a single int, so wiring it without fixed arguments is refused. The refused
  // call leaves no listener behind: the Invoke below yields just two entries.
  EXPECT_FALSE(event.Wire(*p, "Say", std::nullopt, &error));
  EXPECT_NE(error.find("the event passes (int)"), std::string::npos) << error;
  event.Invoke(3);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"Hit 3", "Say x 5"}));
  // A copy keeps the wired listeners and drops the run-time ones.
  int heard = 0;
  event.AddListener([&](int) { ++heard; });
  SerializedEvent<int> copy = event;
  copy.Invoke(1);
  // Two calls came from the original event and two more from the copy, so the copy kept both wired
  // listeners.
  EXPECT_EQ(p->calls.size(), 4u);
  EXPECT_EQ(heard, 0);
}

}  // namespace
