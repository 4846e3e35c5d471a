// A proxy implements a named Java interface: Java code that holds it calls its methods by name, with
// arguments, on its own thread; a method the proxy does not implement fails on the caller's side.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/java_bridge.hpp"
#include "engine/bridge/java_class.hpp"
#include "engine/bridge/java_object.hpp"

using engine::JavaArgs;
using engine::JavaClass;
using engine::JavaClassDefinition;
using engine::JavaException;
using engine::JavaObject;
using engine::JavaProxy;
using engine::JavaValue;

namespace {

// A Notifier plays the Java side and a RecordingListener the C++ side: setListener checks and
// stores the proxy, and fireFromThread calls it by method name from a new thread, which it joins
// before returning. The tests therefore set the listener first and can read the recorded calls and
// lastError right after firing. Each Notifier is declared before the ScopedJavaClass that
// registers it, because the method bodies capture it and must be unregistered before it dies.
const char* kListener = "test.bridge.Listener";

class RecordingListener : public JavaProxy {
 public:
  RecordingListener() : JavaProxy(kListener) {
    DefineMethod("onEvent", [this](const JavaArgs& a) {
      // One lock covers both vectors, so entries at the same index in calls_ and threads_ belong
      // to the same call.
      std::lock_guard lock(mutex_);
      calls_.push_back(a.Get<std::string>(0) + ":" + std::to_string(a.Get<int>(1)));
      threads_.push_back(std::this_thread::get_id());
      return JavaValue();
    });
  }
  std::vector<std::string> Calls() {
    // The lock is held while the result is copied, so the caller can walk its copy even if more
    // events arrive.
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> threads_;
};

// A Java-side class that keeps a listener and calls it from a thread of its own.
struct Notifier {
  // Guards listener and lastError inside the method bodies. The tests read lastError without it,
  // which works because the writing thread has been joined by then.
  std::mutex mutex;
  std::shared_ptr<JavaObject> listener;
  std::string lastError;
  std::shared_ptr<JavaClassDefinition> Definition() {
    auto c = std::make_shared<JavaClassDefinition>("test.bridge.Notifier");
    c->StaticMethod("setListener", [this](const JavaArgs& a) {
      auto object = a.Get<std::shared_ptr<JavaObject>>(0);
      // The cast gives null for an object that is no proxy and for a null pointer; Implements then
      // turns away a proxy made for another interface.
      auto* proxy = dynamic_cast<JavaProxy*>(object.get());
      if (!proxy || !proxy->Implements(kListener)) {
        throw JavaException("java.lang.IllegalArgumentException", "not a " + std::string(kListener));
      }
      std::lock_guard lock(mutex);
      listener = object;
      return JavaValue();
    });
    c->StaticMethod("fireFromThread", [this](const JavaArgs& a) {
      std::string method = a.Get<std::string>(0);
      std::shared_ptr<JavaObject> target;
      {
        std::lock_guard lock(mutex);
        // The pointer is copied so that the lock ends here. Held until the join, it would deadlock
        // once the thread's catch block asked for the same mutex.
        target = listener;
      }
      std::thread t([this, target, method] {
        try {
          // The first exception ends the loop, so an unknown method is tried once, not three
          // times.
          for (int i = 1; i <= 3; ++i) target->Call(method, "tick", i);
        } catch (const JavaException& e) {
          // The failure is kept as text because an exception leaving the thread function would
          // terminate the process.
          std::lock_guard lock(mutex);
          lastError = e.what();
        }
      });
      t.join();
      return JavaValue();
    });
    return c;
  }
};

TEST(BridgeProxy, ReceivesCallsByNameOnAForeignThread) {
  Notifier notifier;
  engine::ScopedJavaClass scope(notifier.Definition());
  auto listener = std::make_shared<RecordingListener>();
  JavaClass cls("test.bridge.Notifier");
  cls.CallStatic("setListener", listener);
  cls.CallStatic("fireFromThread", "onEvent");

  EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"tick:1", "tick:2", "tick:3"}));
  // With no recorded calls this loop would check nothing; the comparison above makes sure there
  // are three.
  for (auto id : listener->Threads()) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_TRUE(notifier.lastError.empty());
}

TEST(BridgeProxy, AMethodItDoesNotImplementFailsOnTheJavaSide) {
  Notifier notifier;
  engine::ScopedJavaClass scope(notifier.Definition());
  auto listener = std::make_shared<RecordingListener>();
  JavaClass cls("test.bridge.Notifier");
  cls.CallStatic("setListener", listener);
  cls.CallStatic("fireFromThread", "onOther");
  EXPECT_TRUE(listener->Calls().empty());
  // what() carries the Java class name as well as the method name, so both can be found in the
  // stored text.
  EXPECT_NE(notifier.lastError.find("java.lang.NoSuchMethodError"), std::string::npos) << notifier.lastError;
  EXPECT_NE(notifier.lastError.find("onOther"), std::string::npos);
}

TEST(BridgeProxy, AnObjectOfAnotherInterfaceIsRefused) {
  Notifier notifier;
  engine::ScopedJavaClass scope(notifier.Definition());
  auto stranger = std::make_shared<JavaProxy>("test.bridge.Stranger");
  try {
    JavaClass("test.bridge.Notifier").CallStatic("setListener", stranger);
    FAIL() << "accepted";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.JavaClassName(), "java.lang.IllegalArgumentException");
  }
}

}  // namespace
