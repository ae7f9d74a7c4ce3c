// The stand-in's Java virtual machine: the fake classes it knows (methods chosen by
// signature, constructors, static fields), the journal of every call made into them,
// the Android UI thread as a queue that is pumped explicitly, and the host's callbacks
// into the game by method name. One machine per application context.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/android/java.h"

namespace engine::android {

enum class Thread { Main, Ui };
const char* thread_name(Thread t);

enum class CallKind { Static, Instance, Constructor, StaticField };

// One call made into a fake: on which thread, to which class (and object), what.
struct CallRecord {
  Thread thread = Thread::Main;
  CallKind kind = CallKind::Static;
  std::string target;   // class name
  uint64_t object = 0;  // the instance's id; 0 for static calls, fields and constructors
  std::string method;   // "<init>" for a constructor, the field name for a field read
  std::vector<std::string> args;  // as JValue::describe shows them
  // "method(arg, arg)".
  std::string text() const;
};

using MethodBody = std::function<JValue(JObject* self, const JArgs& args)>;
using ConstructorBody = std::function<JRef(const JArgs& args)>;

struct JMethod {
  std::string name;
  std::vector<std::string> params;  // kInt, kString or a class or interface name
  bool is_static = false;
  MethodBody body;
};

struct JConstructor {
  std::vector<std::string> params;
  ConstructorBody body;
};

class Vm;

// A Java class the stand-in knows. Overloads are told apart by their parameter types.
class JClass {
 public:
  explicit JClass(std::string name, std::vector<std::string> supertypes = {})
      : name_(std::move(name)), supertypes_(std::move(supertypes)) {}

  const std::string& name() const { return name_; }
  const std::vector<std::string>& supertypes() const { return supertypes_; }

  JClass& add_static(std::string name, std::vector<std::string> params, MethodBody body);
  JClass& add_method(std::string name, std::vector<std::string> params, MethodBody body);
  JClass& add_constructor(std::vector<std::string> params, ConstructorBody body);
  void set_static_field(const std::string& name, JValue value) { fields_[name] = std::move(value); }
  // Null when the class has no such field.
  const JValue* static_field(std::string_view name) const;

  const JMethod* find_method(const Vm& vm, std::string_view name, const JArgs& args, bool is_static) const;
  const JConstructor* find_constructor(const Vm& vm, const JArgs& args) const;

 private:
  std::string name_;
  std::vector<std::string> supertypes_;
  std::vector<JMethod> methods_;
  std::vector<JConstructor> constructors_;
  std::map<std::string, JValue, std::less<>> fields_;
};

// What the fake host activity answers; tests and the program set it.
struct HostSettings {
  int inter_ready = 0;       // "isInterReady"
  int big_native_ready = 0;  // "isBigNativeAdReady"
  // Manifest meta-data for "getMetaValue"; a name not listed answers Java null.
  std::map<std::string, std::string, std::less<>> meta;
};

class FakeDialog;

struct ShownToast {
  std::string text;
  int duration = 0;
};

class Vm {
 public:
  Vm();
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;

  // --- classes -----------------------------------------------------------------------
  // Registers a fake class, replacing one of the same name.
  void define(std::shared_ptr<JClass> cls);
  std::shared_ptr<JClass> find_class(std::string_view name) const;
  // True when `type` is the object's class, one of its supertypes or java.lang.Object.
  bool is_instance(const JObject& o, std::string_view type) const;

  // --- calls (the handles of java.h come through here) --------------------------------
  JValue call(const JClass* cls, JObject* self, std::string_view method, const JArgs& args, bool is_static);
  JRef construct(const JClass& cls, const JArgs& args);
  JValue get_static(const JClass& cls, std::string_view field);
  // A host-side call into a game proxy (a listener, a runnable).
  JValue call_proxy(JObject& proxy, const std::string& method, const JArgs& args);

  // A failed call: one line on stderr, counted.
  void report_error(const std::string& what);
  int error_count() const { return errors_; }

  // --- the journal ---------------------------------------------------------------------
  const std::vector<CallRecord>& calls() const { return calls_; }
  // The calls made to one class (static and instance), in order.
  std::vector<CallRecord> calls_to(std::string_view target) const;
  void clear_calls() { calls_.clear(); }

  // --- the UI thread -------------------------------------------------------------------
  Thread current_thread() const { return thread_; }
  // Runs `fn` as if on `t` (fakes use it for clicks, the pump for tasks).
  void run_on(Thread t, const std::function<void()>& fn);
  // Queues a java.lang.Runnable; posted from the UI thread itself it runs at once.
  void post_to_ui_thread(JRef runnable);
  // Runs the queued tasks in order, with those they queue; returns how many ran.
  // Stops once the process was asked to end.
  size_t pump_ui_thread();
  size_t ui_queue_size() const { return ui_queue_.size(); }
  // By default the frame pumps the queue after its last phase; tests may turn that off.
  void set_pump_each_frame(bool on) { pump_each_frame_ = on; }
  bool pump_each_frame() const { return pump_each_frame_; }

  // --- callbacks from the host into the game -----------------------------------------------
  void publish_callback(std::string object, std::string method);
  bool is_published(std::string_view object, std::string_view method) const;
  bool send_callback(std::string object, std::string method, std::string arg);
  size_t pending_callbacks() const { return callbacks_.size(); }
  // Delivers the queued callbacks (the frame does this at its start).
  void deliver_callbacks();

  // --- the default host activity and the framework fakes ---------------------------------
  HostSettings& host_settings() { return host_settings_; }
  // The activity object the player class's "currentActivity" holds at start.
  JRef default_activity() const { return default_activity_; }
  // Dialogs that have been shown, oldest first.
  std::vector<std::shared_ptr<FakeDialog>>& dialogs() { return dialogs_; }
  std::vector<ShownToast>& toasts() { return toasts_; }

 private:
  friend void install_standard_fakes(Vm& vm);
  void record(CallRecord rec);
  void ensure_frame_systems();

  std::map<std::string, std::shared_ptr<JClass>, std::less<>> classes_;
  std::vector<CallRecord> calls_;
  int errors_ = 0;
  Thread thread_ = Thread::Main;
  std::deque<JRef> ui_queue_;
  bool pump_each_frame_ = true;
  std::set<std::pair<std::string, std::string>> published_;
  struct PendingCallback {
    std::string object, method, arg;
  };
  std::deque<PendingCallback> callbacks_;
  HostSettings host_settings_;
  JRef default_activity_;
  std::vector<std::shared_ptr<FakeDialog>> dialogs_;
  std::vector<ShownToast> toasts_;
};

// The machine of the current application context.
Vm& vm();

}  // namespace engine::android
