// Calls through the Java bridge to C++ stand-ins: arguments of every kind arrive as given, results of
// every kind come back, and every way a call can go wrong reaches the caller as the Java exception it
// would be on a phone, never as a crash.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/java_bridge.hpp"
#include "engine/bridge/java_class.hpp"
#include "engine/bridge/java_object.hpp"

using engine::JavaArgs;
using engine::JavaArray;
using engine::JavaBridge;
using engine::JavaClass;
using engine::JavaClassDefinition;
using engine::JavaException;
using engine::JavaObject;
using engine::JavaValue;
using engine::ScopedJavaClass;

namespace {

// EchoClass builds one class definition whose static methods echo, convert, fail or hand out a
// Counter, and the BridgeCalls fixture registers it under this name for the life of each test. The
// tests look it up again through JavaClass(kEcho) and call by name, so arguments and results pass
// through JavaValue both ways. The FailureCase table runs on the same fixture and checks the
// exception's class and part of its message. The BridgeRegistry tests use no fixture: they
// register the class themselves and see that the name is free again when they end.
const char* kEcho = "test.bridge.Echo";

// An instance the echo class hands out: it counts and answers its name.
class Counter : public JavaObject {
 public:
  Counter() : JavaObject("test.bridge.Counter") {
    // The captured this is the Counter itself, so the body may run only while the object lives;
    // the shared_ptr that newCounter returns keeps it alive during the test.
    DefineMethod("add", [this](const JavaArgs& a) {
      total_ += a.Get<std::int32_t>(0);
      return JavaValue(total_.load());
    });
    DefineMethod("reset", [this](const JavaArgs&) {
      total_ = 0;
      return JavaValue();
    });
    DefineField("name", [] { return JavaValue("counter"); });
  }

 private:
  // Each Counter starts from zero, so adding 2 and then 3 answers 2 and then 5, and an add of 1
  // after reset answers 1.
  std::atomic<std::int32_t> total_{0};
};

std::shared_ptr<JavaClassDefinition> EchoClass() {
  auto c = std::make_shared<JavaClassDefinition>(kEcho);
  // The argument goes back with its kind unchanged, so the type the caller asks for decides
  // whether the result is accepted.
  c->StaticMethod("echo", [](const JavaArgs& a) { return a.At(0); })
      .StaticMethod("describe", [](const JavaArgs& a) { return JavaValue(a.ToString()); })
      .StaticMethod("sumLong", [](const JavaArgs& a) { return JavaValue(a.Get<std::int64_t>(0) + a.Get<std::int64_t>(1)); })
      .StaticMethod("half", [](const JavaArgs& a) { return JavaValue(a.Get<float>(0) / 2.0f); })
      .StaticMethod("text", [](const JavaArgs& a) { return JavaValue("<" + a.Get<std::string>(0) + ">"); })
      .StaticMethod("nothing", [](const JavaArgs&) { return JavaValue(); })
      .StaticMethod("newCounter", [](const JavaArgs&) { return JavaValue(std::make_shared<Counter>()); })
      .StaticMethod("length", [](const JavaArgs& a) {
        // The cast picks the 32-bit kind that the test reads back; a long result would be refused
        // there, since longs do not narrow.
        return JavaValue(static_cast<std::int32_t>(a.Get<JavaArray>(0).size()));
      })
      .StaticMethod("fails", [](const JavaArgs&) -> JavaValue { throw std::runtime_error("disk full"); })
      .StaticMethod("failsOddly", [](const JavaArgs&) -> JavaValue { throw 42; })
      .StaticMethod("throwsJava", [](const JavaArgs&) -> JavaValue {
        // A JavaException keeps its own class and message on the way out, while the runtime_error
        // and the int thrown above both arrive as java.lang.RuntimeException.
        throw JavaException("java.lang.IllegalStateException", "not ready");
      })
      .StaticConstant("SDK_INT", JavaValue(std::int32_t{33}))
      .StaticField("MODEL", [] { return JavaValue("Desktop"); });
  return c;
}

class BridgeCalls : public ::testing::Test {
 protected:
  // gtest builds a new fixture object per test, so registration happens before the test body and
  // removal after it.
  ScopedJavaClass echo_{EchoClass()};
};

TEST_F(BridgeCalls, ArgumentsOfEveryKindArriveInOrder) {
  JavaClass c(kEcho);
  JavaArray items{JavaValue(1), JavaValue("two")};
  // The kinds stay apart in the text: the long carries an L and the float an f. 9000000000 does
  // not fit in 32 bits, so a cut value would show.
  EXPECT_EQ(c.CallStatic<std::string>("describe", "place", true, 7, std::int64_t{9000000000}, 0.5f, items),
            "(\"place\", true, 7, 9000000000L, 0.5f, [1, \"two\"])");
  EXPECT_EQ(c.CallStatic<std::string>("describe"), "()");
}

TEST_F(BridgeCalls, ResultsOfEveryKindComeBack) {
  JavaClass c(kEcho);
  EXPECT_TRUE(c.CallStatic<bool>("echo", true));
  EXPECT_EQ(c.CallStatic<std::int32_t>("echo", -5), -5);
  EXPECT_EQ(c.CallStatic<std::int64_t>("sumLong", std::int64_t{4000000000}, std::int64_t{4000000000}), 8000000000);
  EXPECT_FLOAT_EQ(c.CallStatic<float>("half", 3.0f), 1.5f);
  EXPECT_EQ(c.CallStatic<std::string>("text", "a"), "<a>");
  EXPECT_EQ(c.CallStatic<std::int32_t>("length", JavaArray{JavaValue(1), JavaValue(2), JavaValue(3)}), 3);
  c.CallStatic("nothing");  // void
  auto counter = c.CallStatic<std::shared_ptr<JavaObject>>("newCounter");
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->ClassName(), "test.bridge.Counter");
  EXPECT_EQ(counter->Call<std::int32_t>("add", 2), 2);
  EXPECT_EQ(counter->Call<std::int32_t>("add", 3), 5);
  counter->Call("reset");
  EXPECT_EQ(counter->Call<std::int32_t>("add", 1), 1);
  EXPECT_EQ(counter->Get<std::string>("name"), "counter");
}

TEST_F(BridgeCalls, WideningAndNullFollowJavaRules) {
  JavaClass c(kEcho);
  // int widens to long and float; null reads as an empty text.
  EXPECT_EQ(c.CallStatic<std::int64_t>("sumLong", 2, 3), 5);
  EXPECT_FLOAT_EQ(c.CallStatic<float>("half", 5), 2.5f);
  EXPECT_EQ(c.CallStatic<std::string>("text", nullptr), "<>");
  // A void result read as an object gives a null pointer; asking for a bool instead fails, as the
  // NullIsNoBool row shows.
  EXPECT_EQ(c.CallStatic<std::shared_ptr<JavaObject>>("nothing"), nullptr);
}

TEST_F(BridgeCalls, StaticFieldsAreReadByName) {
  JavaClass c(kEcho);
  EXPECT_EQ(c.GetStatic<std::int32_t>("SDK_INT"), 33);
  EXPECT_EQ(c.GetStatic<std::string>("MODEL"), "Desktop");
}

// One row of the table: the exception's class must equal javaClass in full, while messagePart need
// only occur somewhere in what(). The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct FailureCase {
  const char* name;
  // Wrapped in a function because the table is built during static initialisation, before any
  // fixture has registered the class.
  std::function<void()> call;
  const char* javaClass;
  const char* messagePart;
};
// gtest finds this by argument-dependent lookup when it prints a parameter; without it a row would
// appear as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }


class BridgeFailures : public BridgeCalls, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BridgeFailures, ReachTheCallerAsJavaExceptions) {
  const FailureCase& f = GetParam();
  try {
    f.call();
    // Reached only when the call returns normally. An exception of another type passes the handler
    // below, and gtest reports it as a failure of the row.
    FAIL() << "no exception";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.JavaClassName(), f.javaClass);
    EXPECT_NE(std::string(e.what()).find(f.messagePart), std::string::npos) << e.what();
  }
}

// The rows cover names that do not resolve, values of the wrong kind on the way in or out, and
// bodies that throw. The kind decides, not the value: LongDoesNotNarrowToInt fails although 1
// would fit in an int. For a wrong result the message names the class and method, as in
// "test.bridge.Echo.text returned".
const FailureCase kFailures[] = {
    {"UnknownClass", [] { JavaClass("test.bridge.Missing"); }, "java.lang.ClassNotFoundException",
     "test.bridge.Missing"},
    {"UnknownStaticMethod", [] { JavaClass(kEcho).CallStatic("nope"); }, "java.lang.NoSuchMethodError", "nope"},
    {"UnknownStaticField", [] { JavaClass(kEcho).GetStatic<int>("NOPE"); }, "java.lang.NoSuchFieldError", "NOPE"},
    {"MissingArgument", [] { JavaClass(kEcho).CallStatic<std::string>("text"); },
     "java.lang.IllegalArgumentException", "argument 0 missing"},
    {"ArgumentOfWrongKind", [] { JavaClass(kEcho).CallStatic<float>("half", "x"); }, "java.lang.ClassCastException",
     "text value cannot be read as float"},
    {"LongDoesNotNarrowToInt", [] { JavaClass(kEcho).CallStatic<std::int32_t>("echo", std::int64_t{1}); },
     "java.lang.ClassCastException", "test.bridge.Echo.echo returned"},
    {"ResultOfWrongKind", [] { JavaClass(kEcho).CallStatic<bool>("text", "a"); }, "java.lang.ClassCastException",
     "test.bridge.Echo.text returned"},
    {"NullIsNoBool", [] { JavaClass(kEcho).CallStatic<bool>("nothing"); }, "java.lang.ClassCastException",
     "null value"},
    {"BodyThrows", [] { JavaClass(kEcho).CallStatic("fails"); }, "java.lang.RuntimeException", "disk full"},
    {"BodyThrowsNonException", [] { JavaClass(kEcho).CallStatic("failsOddly"); }, "java.lang.RuntimeException",
     "unknown failure"},
    {"BodyThrowsJava", [] { JavaClass(kEcho).CallStatic("throwsJava"); }, "java.lang.IllegalStateException",
     "not ready"},
    {"UnknownInstanceMethod",
     [] { JavaClass(kEcho).CallStatic<std::shared_ptr<JavaObject>>("newCounter")->Call("nope"); },
     "java.lang.NoSuchMethodError", "test.bridge.Counter"},
    {"UnknownInstanceField",
     [] { JavaClass(kEcho).CallStatic<std::shared_ptr<JavaObject>>("newCounter")->Get<int>("nope"); },
     "java.lang.NoSuchFieldError", "nope"},
};

INSTANTIATE_TEST_SUITE_P(Table, BridgeFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BridgeRegistry, ScopedClassComesAndGoesAndAReplacementWins) {
  {
    ScopedJavaClass first{EchoClass()};
    auto second = std::make_shared<JavaClassDefinition>(kEcho);
    second->StaticMethod("version", [](const JavaArgs&) { return JavaValue(2); });
    JavaBridge::Register(second);
    EXPECT_EQ(JavaClass(kEcho).CallStatic<int>("version"), 2);
    // The replacement defines only version, so echo is now unknown: definitions under one name are
    // replaced whole, not merged.
    EXPECT_THROW(JavaClass(kEcho).CallStatic("echo", 1), JavaException);
    // The first registration's scope does not remove the class that replaced it.
  }
  EXPECT_EQ(JavaClass(kEcho).CallStatic<int>("version"), 2);
  // No scope owns the second definition, so it has to be removed by hand or it would stay
  // registered for later tests.
  EXPECT_TRUE(JavaBridge::Unregister(kEcho));
  // The braces matter: JavaClass(kEcho) as a statement would declare a variable named kEcho
  // instead of looking the class up.
  EXPECT_THROW(JavaClass{kEcho}, JavaException);
}

TEST(BridgeRegistry, ACallInProgressKeepsItsClassWhenItIsRemoved) {
  auto c = std::make_shared<JavaClassDefinition>(kEcho);
  c->StaticMethod("removeSelf", [](const JavaArgs&) {
    JavaBridge::Unregister(kEcho);
    return JavaValue("still here");
  });
  JavaBridge::Register(c);
  // Drops the test's own reference, so once removeSelf has unregistered the name, only the
  // JavaClass or the running call can keep the definition and its lambda alive.
  c.reset();
  JavaClass cls(kEcho);
  EXPECT_EQ(cls.CallStatic<std::string>("removeSelf"), "still here");
  EXPECT_EQ(JavaBridge::Find(kEcho), nullptr);
}

TEST(BridgeRegistry, CallsFromManyThreadsWhileClassesComeAndGo) {
  ScopedJavaClass echo{EchoClass()};
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // The class is looked up anew on each pass, so these lookups overlap with the registry
        // changes made by the main thread below.
        if (JavaClass(kEcho).CallStatic<int>("echo", i) == i) ++ok;
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    // Three names are reused in turn, and kEcho is not among them, so the threads' lookups must
    // all succeed.
    auto other = std::make_shared<JavaClassDefinition>("test.bridge.Other" + std::to_string(i % 3));
    JavaBridge::Register(other);
    JavaBridge::Unregister(other->Name());
  }
  // Joining first makes the count final: 4 threads times 200 calls is 800. An exception leaving a
  // thread would end the whole process.
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 800);
}

}  // namespace
