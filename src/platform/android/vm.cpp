/*
 * Runs the machine behind the Java handles: a table of classes, a journal of calls, the current
 * thread and two queues. A call is matched to a body by name, kind and arguments, then recorded,
 * then run. Tasks for the UI thread wait in one queue until a frame system or a caller pumps it;
 * host callbacks wait in the other until a frame system hands them to game objects. The thread is
 * only a value that run_on switches and restores, so everything runs on the caller's own thread.
 */
#include "platform/android/vm.h"

#include <cstdio>

#include "platform/android/host_activity.h"
#include "platform/core/app.h"

namespace engine::android {

namespace {

// Java null fits every parameter but an int. Ints and Strings are not boxed, so neither matches a
// java.lang.Object parameter.
bool arg_matches(const Vm& vm, const JValue& arg, const std::string& param) {
  if (param == kInt) return arg.is_int();
  if (param == kString) return arg.is_string() || arg.is_null();
  if (arg.is_null()) return true;
  return arg.is_object() && vm.is_instance(*arg.as_object(), param);
}

bool args_match(const Vm& vm, const JArgs& args, const std::vector<std::string>& params) {
  // The sizes must agree before the loop, which indexes both lists with the same i.
  if (args.size() != params.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!arg_matches(vm, args[i], params[i])) return false;
  }
  return true;
}

std::string arg_types(const JArgs& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += args[i].type_name();
  }
  return out;
}

// The journal stores text, not values, so it keeps no Java object alive and shows the arguments as
// they were at the call.
std::vector<std::string> described(const JArgs& args) {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (const JValue& a : args) out.push_back(a.describe());
  return out;
}

// Names that come from outside are quoted when they are printed.
std::string printable(const std::string& s) { return JValue(s).describe(); }

// Restores the machine's thread however the task it ran ends.
struct ThreadScope {
  Thread& slot;
  Thread saved;
  // The old thread is saved before the slot is overwritten, so nested scopes unwind in order:
  // main, ui, ui again, and back to main.
  ThreadScope(Thread& s, Thread t) : slot(s), saved(s) { slot = t; }
  ~ThreadScope() { slot = saved; }
};

}  // namespace

const char* thread_name(Thread t) { return t == Thread::Ui ? "ui" : "main"; }

std::string CallRecord::text() const {
  // A field read shows the bare name, currentActivity, while a call shows its arguments,
  // showBanner(1).
  if (kind == CallKind::StaticField) return method;
  std::string out = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += args[i];
  }
  return out + ")";
}

// ------------------------------------------------------------------------------- JClass

JClass& JClass::add_static(std::string name, std::vector<std::string> params, MethodBody body) {
  methods_.push_back({std::move(name), std::move(params), true, std::move(body)});
  return *this;
}

JClass& JClass::add_method(std::string name, std::vector<std::string> params, MethodBody body) {
  methods_.push_back({std::move(name), std::move(params), false, std::move(body)});
  return *this;
}

JClass& JClass::add_constructor(std::vector<std::string> params, ConstructorBody body) {
  constructors_.push_back({std::move(params), std::move(body)});
  return *this;
}

// A null pointer means there is no such field, which differs from a field that holds Java null.
const JValue* JClass::static_field(std::string_view name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &it->second;
}

// The first match in the order of adding wins, not the most specific one as in Java. If a null
// argument fits two overloads, the one added earlier is taken.
const JMethod* JClass::find_method(const Vm& vm, std::string_view name, const JArgs& args, bool is_static) const {
  for (const JMethod& m : methods_) {
    if (m.is_static == is_static && m.name == name && args_match(vm, args, m.params)) return &m;
  }
  return nullptr;
}

const JConstructor* JClass::find_constructor(const Vm& vm, const JArgs& args) const {
  for (const JConstructor& c : constructors_) {
    if (args_match(vm, args, c.params)) return &c;
  }
  return nullptr;
}

// ----------------------------------------------------------------------------------- Vm

Vm& vm() { return Application::current().global<Vm>(); }

Vm::Vm() {
  install_standard_fakes(*this);
  ensure_frame_systems();
}

// A class with a known name replaces the earlier one for later lookups; handles that already share
// the old definition keep it.
void Vm::define(std::shared_ptr<JClass> cls) {
  if (!cls) return;
  // Copied out first, because cls is moved from in the next statement.
  std::string name = cls->name();
  classes_[name] = std::move(cls);
}

std::shared_ptr<JClass> Vm::find_class(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

bool Vm::is_instance(const JObject& o, std::string_view type) const {
  if (type == kObject || o.class_name() == type) return true;
  // Walk the supertypes the fakes declare (a short chain; a repeated name ends it).
  std::vector<std::string> todo{o.class_name()};
  // Keeps a loop in the declared supertypes from running for ever.
  std::set<std::string> seen;
  while (!todo.empty()) {
    std::string name = std::move(todo.back());
    todo.pop_back();
    if (!seen.insert(name).second) continue;
    auto cls = find_class(name);
    // A name without a registered class has no supertypes to follow, so a proxy of an undefined
    // interface fits only its own name and java.lang.Object.
    if (!cls) continue;
    for (const std::string& s : cls->supertypes()) {
      if (s == type) return true;
      todo.push_back(s);
    }
  }
  return false;
}

JValue Vm::call(const JClass* cls, JObject* self, std::string_view method, const JArgs& args, bool is_static) {
  if (!cls) {
    report_error("call of " + std::string(method) + " on a missing class");
    return {};
  }
  const JMethod* m = cls->find_method(*this, method, args, is_static);
  if (!m) {
    report_error(std::string("no ") + (is_static ? "static " : "") + "method " + cls->name() + "." + std::string(method) +
                 "(" + arg_types(args) + ")");
    return {};
  }
  // Recorded before the body runs, so calls made from inside it come later in the journal. A call
  // that matched no method never gets here and leaves only an error.
  record({thread_, is_static ? CallKind::Static : CallKind::Instance, cls->name(), self ? self->id() : 0,
          std::string(method), described(args)});
  // The body may define classes; keep what it runs alive.
  MethodBody body = m->body;
  return body ? body(self, args) : JValue();
}

JRef Vm::construct(const JClass& cls, const JArgs& args) {
  const JConstructor* c = cls.find_constructor(*this, args);
  if (!c) {
    report_error("no constructor " + cls.name() + "(" + arg_types(args) + ")");
    return nullptr;
  }
  // No object exists yet, hence id 0. The record stays even if the body then refuses, as the
  // dialog builder does off the UI thread.
  record({thread_, CallKind::Constructor, cls.name(), 0, "<init>", described(args)});
  ConstructorBody body = c->body;
  return body ? body(args) : nullptr;
}

JValue Vm::get_static(const JClass& cls, std::string_view field) {
  const JValue* v = cls.static_field(field);
  if (!v) {
    report_error("no static field " + cls.name() + "." + std::string(field));
    return {};
  }
  record({thread_, CallKind::StaticField, cls.name(), 0, std::string(field), {}});
  return *v;
}

JValue Vm::call_proxy(JObject& proxy, const std::string& method, const JArgs& args) {
  // A runnable or listener arrives as a plain JObject that matched by class name, so whether it
  // can be invoked is checked here. Proxy calls are not journaled.
  auto* p = dynamic_cast<JavaProxy*>(&proxy);
  if (!p) {
    report_error("call of " + method + " on " + proxy.class_name() + ", which is not a proxy");
    return {};
  }
  return p->invoke(method, args);
}

void Vm::report_error(const std::string& what) {
  ++errors_;
  std::fprintf(stderr, "android: %s\n", what.c_str());
}

// Compares the exact class name, not supertypes, and returns copies in call order that later calls
// do not change.
std::vector<CallRecord> Vm::calls_to(std::string_view target) const {
  std::vector<CallRecord> out;
  for (const CallRecord& c : calls_) {
    if (c.target == target) out.push_back(c);
  }
  return out;
}

void Vm::record(CallRecord rec) {
  // Only method calls on the host class reach the transcript; its field reads and constructors
  // stay in the journal.
  bool to_host = rec.target == kHostActivityClass && (rec.kind == CallKind::Static || rec.kind == CallKind::Instance);
  // The text is made before rec is moved into the journal.
  std::string line = to_host ? "host: " + rec.text() : std::string();
  calls_.push_back(std::move(rec));
  if (to_host) say(line);
}

// --------------------------------------------------------------------------- UI thread

void Vm::run_on(Thread t, const std::function<void()>& fn) {
  // The scope restores the previous thread even if fn throws.
  ThreadScope scope(thread_, t);
  fn();
}

void Vm::post_to_ui_thread(JRef runnable) {
  if (!runnable) {
    report_error("runOnUiThread with a null task");
    return;
  }
  // As on Android, a task posted from the UI thread runs at once, ahead of those still queued.
  if (thread_ == Thread::Ui) {
    call_proxy(*runnable, "run", {});
    return;
  }
  ui_queue_.push_back(std::move(runnable));
}

size_t Vm::pump_ui_thread() {
  size_t ran = 0;
  while (!ui_queue_.empty()) {
    // Asked before each task, so a task that requests the end is the last to run and the rest stay
    // queued.
    if (Application::exists() && Application::current().quit_requested()) break;
    JRef task = std::move(ui_queue_.front());
    // Removed before it runs, so a task that pumps the queue itself does not meet itself again.
    ui_queue_.pop_front();
    run_on(Thread::Ui, [&] { call_proxy(*task, "run", {}); });
    ++ran;
  }
  return ran;
}

void Vm::ensure_frame_systems() {
  // Registered once, before any frame runs them: a system must not be added while the
  // world walks its systems.
  World& w = Application::current().world();
  // The check by name keeps a world that already has the system from running it twice per frame.
  if (!w.has_system("android.host_callbacks")) {
    w.add_system(SystemPhase::Physics, "android.host_callbacks", [] { vm().deliver_callbacks(); });
  }
  if (!w.has_system("android.ui_thread")) {
    w.add_system(SystemPhase::AfterLateUpdate, "android.ui_thread", [] {
      Vm& m = vm();
      // With this setting off, tasks wait until something calls pump_ui_thread directly.
      if (m.pump_each_frame()) m.pump_ui_thread();
    });
  }
}

// ----------------------------------------------------------------------- host callbacks

void Vm::publish_callback(std::string object, std::string method) {
  published_.insert({std::move(object), std::move(method)});
}

bool Vm::is_published(std::string_view object, std::string_view method) const {
  return published_.count({std::string(object), std::string(method)}) > 0;
}

bool Vm::send_callback(std::string object, std::string method, std::string arg) {
  // The pair is checked here, not at delivery; whether an object can answer is only found out in
  // deliver_callbacks, so true means queued, not received.
  if (!is_published(object, method)) {
    std::fprintf(stderr, "android: host callback %s on %s refused: the game publishes no such callback\n",
                 printable(method).c_str(), printable(object).c_str());
    return false;
  }
  callbacks_.push_back({std::move(object), std::move(method), std::move(arg)});
  return true;
}

void Vm::deliver_callbacks() {
  if (callbacks_.empty()) return;
  // The batch is taken out first: a callback sent while this one is handled joins the emptied
  // queue and waits for the next delivery.
  auto list = std::move(callbacks_);
  // A moved-from container may still hold something, so it is emptied explicitly.
  callbacks_.clear();
  for (const PendingCallback& c : list) {
    // Looked up at delivery, since the object may have gone or appeared after the callback was
    // sent.
    GameObject* go = World::current().find(c.object);
    bool answered = false;
    if (go) {
      for (auto& comp : go->components()) {
        // A component being destroyed does not count as a receiver.
        if (!comp->is_destroying() && comp->has_method(c.method)) answered = true;
      }
    }
    if (!answered) {
      std::fprintf(stderr, "android: host callback %s dropped: no active object %s answers it\n",
                   printable(c.method).c_str(), printable(c.object).c_str());
      continue;
    }
    // Empty text is sent as an empty Value, so the receiver cannot tell it from a callback without
    // an argument.
    go->send_message(c.method, c.arg.empty() ? Value{} : Value{c.arg});
  }
}

}  // namespace engine::android
