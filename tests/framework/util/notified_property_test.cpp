/*
 * Checks a value wrapper that notifies subscribers when it is assigned. An assignment stores the
 * value first and then calls the handlers in subscription order, inside the assignment itself. A
 * handler can therefore read the new value, assign again, unsubscribe or throw while the raise is
 * still running, and the tests fix what happens in those cases. A handler bound to a component is
 * dropped once that component is destroyed.
 */
#include "framework/util/notified_property.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace {

using Quelvar::Core::NotifiedProperty;

TEST(NotifiedProperty, RaisesOnEveryAssignmentEqualOrNot) {
  NotifiedProperty<bool> completed;
  std::vector<bool> seen;
  completed.OnValueChanged += [&](bool v) { seen.push_back(v); };
  completed = true;
  completed = true;
  completed = false;
  // A setter that skipped equal values would have recorded just true and false.
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST(NotifiedProperty, FreshValueIsDefaultAndReadingRaisesNothing) {
  NotifiedProperty<int> index;
  int raised = 0;
  index.OnValueChanged += [&](int) { ++raised; };
  // Reads through the implicit conversion, while Value() below is the explicit way; neither counts
  // as a change.
  int read = index;
  EXPECT_EQ(read, 0);
  EXPECT_EQ(index.Value(), 0);
  EXPECT_EQ(raised, 0);
}

TEST(NotifiedProperty, AssignmentWithoutSubscribersStoresTheValue) {
  NotifiedProperty<int> index;
  index = 4;
  EXPECT_EQ(static_cast<int>(index), 4);
}

TEST(NotifiedProperty, HandlersRunInSubscriptionOrderAndSeeTheNewValue) {
  NotifiedProperty<int> index;
  std::vector<std::string> order;
  // Records the argument beside the stored value. "a3/3" shows that the value was already stored
  // when the first handler ran.
  index.OnValueChanged += [&](int v) { order.push_back("a" + std::to_string(v) + "/" + std::to_string(index.Value())); };
  index.OnValueChanged += [&](int v) { order.push_back("b" + std::to_string(v) + "/" + std::to_string(index.Value())); };
  index = 3;
  EXPECT_EQ(order, (std::vector<std::string>{"a3/3", "b3/3"}));
}

TEST(NotifiedProperty, HandlerMayUnsubscribeItselfDuringTheRaise) {
  NotifiedProperty<int> index;
  std::vector<std::string> order;
  // Declared before it is assigned because the lambda has to name its own handler to remove it.
  Quelvar::Core::NotifiedEvent<int>::Handler once;
  once = [&](int) {
    order.push_back("once");
    index.OnValueChanged -= once;
  };
  index.OnValueChanged += once;
  index.OnValueChanged += [&](int) { order.push_back("after"); };
  index = 1;
  index = 2;
  // "after" still ran in the first raise although the list shrank in the middle of it; the second
  // raise found it alone.
  EXPECT_EQ(order, (std::vector<std::string>{"once", "after", "after"}));
  EXPECT_EQ(index.OnValueChanged.Count(), 1);
}

TEST(NotifiedProperty, HandlerAssigningAgainDoesNotChangeWhatLaterHandlersOfTheRaiseGet) {
  NotifiedProperty<int> index;
  std::vector<int> second;
  index.OnValueChanged += [&](int v) {
    // The condition ends the recursion: the nested raise carries 2, so it does not assign again.
    if (v == 1) index = 2;
  };
  index.OnValueChanged += [&](int v) { second.push_back(v); };
  index = 1;
  // The nested raise (2) finishes first; the outer raise then goes on with its own value (1).
  EXPECT_EQ(second, (std::vector<int>{2, 1}));
  EXPECT_EQ(index.Value(), 2);
}

TEST(NotifiedProperty, UnsubscribingRemovesTheLastAddedEqualHandlerOnly) {
  NotifiedProperty<int> index;
  int calls = 0;
  Quelvar::Core::NotifiedEvent<int>::Handler h = [&](int) { ++calls; };
  index.OnValueChanged += h;
  index.OnValueChanged += h;
  // Two equal subscriptions minus one leaves one, hence a single call for the assignment below.
  index.OnValueChanged -= h;
  index.OnValueChanged -= Quelvar::Core::NotifiedEvent<int>::Handler([](int) {});  // not subscribed: no change
  index = 1;
  EXPECT_EQ(calls, 1);
}

TEST(NotifiedProperty, HandlerExceptionLeavesTheSetterAndStopsLaterHandlers) {
  NotifiedProperty<int> index;
  bool laterRan = false;
  // The unary plus turns the lambda without captures into a plain function pointer.
  index.OnValueChanged += +[](int) { throw std::runtime_error("boom"); };
  index.OnValueChanged += [&](int) { laterRan = true; };
  EXPECT_THROW(index = 5, std::runtime_error);
  EXPECT_FALSE(laterRan);
  // The value was stored before the raise, so the exception does not roll it back.
  EXPECT_EQ(index.Value(), 5);
}

class Listener : public engine::Component {
 public:
  void OnChanged(int v) { last = v; }
  int last = -1;
};

TEST(NotifiedProperty, HandlerOfADestroyedComponentIsDropped) {
  engine::World world;
  auto* go = world.CreateGameObject("listener");
  auto* listener = go->AddComponent<Listener>();
  NotifiedProperty<int> index;
  // Bind ties the handler to the component; a lambda capturing the pointer would give the event no
  // object whose end it could notice.
  index.OnValueChanged.Add(Quelvar::Core::NotifiedEvent<int>::Handler::Bind(listener, &Listener::OnChanged));
  index = 1;
  EXPECT_EQ(listener->last, 1);
  world.Destroy(go);
  index = 2;  // the listener is detached (not yet freed): it must not be called
  // The pointer may still be read because the object is freed no earlier than the Step below.
  // After that, the test must not touch it.
  EXPECT_EQ(listener->last, 1);
  EXPECT_EQ(index.OnValueChanged.Count(), 0);
  world.Step(0.016f);
  index = 3;  // and once freed nothing dangles
}

}  // namespace
