// The Android interop stand-in: classes and calls by name and signature, the call
// journal, the UI-thread queue, and host callbacks by method name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/android/android.h"
#include "platform/core/engine.h"

namespace android = engine::android;
using android::JArgs;
using android::JValue;

namespace {

// A small fake with overloads, a constructor with arguments and a builder-style chain.
class Counter : public android::JObject {
 public:
  Counter() : JObject("test.Counter") {}
  int value = 0;
};

void define_counter() {
  auto cls = std::make_shared<android::JClass>("test.Counter");
  cls->add_constructor({android::kInt}, [](const JArgs& a) {
    auto c = std::make_shared<Counter>();
    c->value = a[0].as_int();
    return c;
  });
  cls->add_method("add", {android::kInt}, [](android::JObject* self, const JArgs& a) {
    static_cast<Counter*>(self)->value += a[0].as_int();
    return JValue(self->shared_from_this());
  });
  cls->add_method("add", {android::kString}, [](android::JObject* self, const JArgs& a) {
    static_cast<Counter*>(self)->value += static_cast<int>(a[0].as_string().size());
    return JValue(self->shared_from_this());
  });
  cls->add_method("value", {}, [](android::JObject* self, const JArgs&) { return JValue(static_cast<Counter*>(self)->value); });
  cls->add_static("nothing", {}, [](android::JObject*, const JArgs&) { return JValue(); });
  cls->set_static_field("LIMIT", JValue(7));
  android::vm().define(cls);
}

class Listener : public android::JavaProxy {
 public:
  Listener() : JavaProxy("android.content.DialogInterface$OnClickListener") {}
  JValue invoke(const std::string&, const JArgs&) override { return {}; }
};

class Receiver : public engine::Component {
 public:
  std::vector<std::string> pings;
  void Ping(std::string arg) { pings.push_back(arg); }
  static void declare_methods(engine::MethodTable& t) { t.add("Ping", &Receiver::Ping); }
};

}  // namespace

TEST(AndroidInterop, CallsResolveByNameAndSignature) {
  engine::Application app;
  define_counter();
  android::Vm& vm = android::vm();

  // Constructor with an argument, then a chain of object results; the overload is the
  // one whose parameter types fit the arguments.
  android::JavaObject c = android::JavaObject::construct("test.Counter", 5);
  ASSERT_TRUE(c);
  EXPECT_EQ(c.call_object("add", 2).call_object("add", "abc").call_int("value"), 10);
  EXPECT_EQ(android::JavaClass("test.Counter").get_static("LIMIT").as_int(), 7);

  // A Java null string reads as "", without an error.
  EXPECT_EQ(android::JavaClass("test.Counter").call_static_string("nothing"), "");
  EXPECT_EQ(vm.error_count(), 0);

  std::vector<std::string> journal;
  for (const auto& r : vm.calls_to("test.Counter")) journal.push_back(r.text());
  EXPECT_EQ(journal, (std::vector<std::string>{"<init>(5)", "add(2)", "add(\"abc\")", "value()", "LIMIT", "nothing()"}));
  EXPECT_EQ(vm.calls_to("test.Counter")[1].object, c.ref()->id());

  // Failures answer null (or 0, or ""), print a line and count; nothing throws.
  struct Bad {
    const char* what;
    std::function<void()> call;
  };
  std::vector<Bad> bad = {
      {"unknown class", [] { EXPECT_FALSE(android::JavaClass("no.Such")); }},
      {"unknown method", [&] { EXPECT_TRUE(c.call("missing").is_null()); }},
      {"wrong argument types", [&] { EXPECT_EQ(c.call_int("value", 1), 0); }},
      {"instance method called as static", [&] { EXPECT_TRUE(c.call_static("value").is_null()); }},
      {"constructor without a match", [] { EXPECT_FALSE(android::JavaObject::construct("test.Counter", "x")); }},
      {"unknown field", [] { EXPECT_TRUE(android::JavaClass("test.Counter").get_static("NOPE").is_null()); }},
      {"null object", [] { EXPECT_TRUE(android::JavaObject().call("add", 1).is_null()); }},
      {"result of the wrong type", [&] { EXPECT_EQ(c.call_string("value"), ""); }},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    int before = vm.error_count();
    testing::internal::CaptureStderr();
    b.call();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(vm.error_count(), before + 1);
    EXPECT_NE(err.find("android: "), std::string::npos);
  }
  EXPECT_EQ(c.call_int("value"), 10);
}

TEST(AndroidInterop, UiThreadRunsOnlyWhenPumped) {
  engine::Application app;
  android::Vm& vm = android::vm();
  android::JavaObject activity = android::JavaClass(android::kPlayerClass).get_static_object("currentActivity");
  ASSERT_TRUE(activity);

  std::vector<std::string> ran;
  auto task = [&](std::string name) {
    return std::make_shared<android::JavaRunnable>([&ran, &vm, name] {
      ran.push_back(name + "@" + android::thread_name(vm.current_thread()));
      // Posted from the UI thread itself, a task runs at once.
      if (name == "a") {
        android::JavaObject(vm.default_activity())
            .call("runOnUiThread", std::make_shared<android::JavaRunnable>([&ran] { ran.push_back("nested"); }));
      }
    });
  };
  activity.call("runOnUiThread", task("a"));
  activity.call("runOnUiThread", task("b"));
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(vm.ui_queue_size(), 2u);
  EXPECT_EQ(vm.current_thread(), android::Thread::Main);

  EXPECT_EQ(android::pump_ui_thread(), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"a@ui", "nested", "b@ui"}));
  EXPECT_EQ(vm.current_thread(), android::Thread::Main);

  // The task must be a java.lang.Runnable: a listener is no match for runOnUiThread.
  testing::internal::CaptureStderr();
  activity.call("runOnUiThread", std::make_shared<Listener>());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no method"), std::string::npos);
  EXPECT_EQ(vm.ui_queue_size(), 0u);

  // Windows are made on the UI thread only.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(android::JavaObject::construct("android.app.AlertDialog$Builder", activity));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("UI thread"), std::string::npos);

  // The frame pumps the queue after its last phase; once the process was asked to end,
  // nothing more runs.
  activity.call("runOnUiThread", task("b"));
  app.step();
  EXPECT_EQ(vm.ui_queue_size(), 0u);
  EXPECT_EQ(ran.size(), 4u);
  app.request_quit(0);
  activity.call("runOnUiThread", task("late"));
  EXPECT_EQ(android::pump_ui_thread(), 0u);
  EXPECT_EQ(ran.back(), "b@ui");
}

TEST(AndroidInterop, HostCallbacksReachPublishedNamesAtTheNextFrame) {
  engine::Application app;
  auto* rx = engine::GameObject::create("Receiver")->add_component<Receiver>();
  android::publish_host_callback("Receiver", "Ping");

  EXPECT_TRUE(android::send_host_callback("Receiver", "Ping", "hello"));
  EXPECT_TRUE(rx->pings.empty());  // not before the next frame
  app.step();
  EXPECT_EQ(rx->pings, std::vector<std::string>{"hello"});

  // Refused at once: a method or an object the game did not publish.
  for (auto [object, method] : std::vector<std::pair<std::string, std::string>>{
           {"Receiver", "Pong"}, {"Other", "Ping"}, {"receiver", "Ping"}, {"", ""}}) {
    SCOPED_TRACE(object + "." + method);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(android::send_host_callback(object, method, "x"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
  }
  EXPECT_EQ(android::vm().pending_callbacks(), 0u);

  // A published name whose object is gone by then is dropped with a line.
  EXPECT_TRUE(android::send_host_callback("Receiver", "Ping", "late"));
  engine::destroy(&rx->game_object());
  testing::internal::CaptureStderr();
  app.step();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("dropped"), std::string::npos);
}
