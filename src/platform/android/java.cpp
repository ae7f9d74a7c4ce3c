/*
 * Carries the game's handle calls to the current machine and turns the answers back into plain
 * values. A JavaObject looks its class up by name on each call, while a JavaClass does so once and
 * keeps what it found. Typed calls then pass through the expect functions, which report an answer
 * of the wrong kind and return a default. Failures become Java null or an empty handle, so a chain
 * of calls runs on to its end.
 */
#include "platform/android/java.h"

#include <atomic>

#include "platform/android/vm.h"

namespace engine::android {

namespace {
// Object ids only name instances in the journal; they carry no game state.
std::atomic<uint64_t> g_next_object_id{1};

// Escaping keeps a value on one line of the transcript: a text holding a line break shows a
// backslash and an n in its place. Characters not listed pass unchanged.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}
}  // namespace

// ------------------------------------------------------------------------------- JValue

JValue::JValue(const JavaObject& o) : v_(object_or_null(o.ref())) {}

int JValue::as_int() const {
  // get_if gives null for another kind of value, where std::get would throw.
  const int* i = std::get_if<int>(&v_);
  return i ? *i : 0;
}

std::string JValue::as_string() const {
  const std::string* s = std::get_if<std::string>(&v_);
  return s ? *s : std::string();
}

JRef JValue::as_object() const {
  const JRef* o = std::get_if<JRef>(&v_);
  return o ? *o : nullptr;
}

std::string JValue::type_name() const {
  if (is_int()) return kInt;
  if (is_string()) return kString;
  // The constructors turn a null pointer into Java null, so a value that counts as an object has
  // one to ask.
  if (is_object()) return as_object()->class_name();
  return "null";
}

std::string JValue::describe() const {
  if (is_int()) return std::to_string(as_int());
  if (is_string()) return quoted(as_string());
  if (is_object()) return "<" + as_object()->class_name() + ">";
  return "null";
}

// ------------------------------------------------------------------- objects and proxies

JObject::JObject(std::string class_name) : class_name_(std::move(class_name)), id_(g_next_object_id++) {}

JValue JavaRunnable::invoke(const std::string& method, const JArgs& args) {
  // Another method name, extra arguments or an empty function do nothing and still answer null,
  // without an error.
  if (method == "run" && args.empty() && fn_) fn_();
  return {};
}

// --------------------------------------------------------------------------- JavaObject

JavaObject JavaObject::construct_with(std::string_view class_name, JArgs args) {
  Vm& m = vm();
  auto cls = m.find_class(class_name);
  if (!cls) {
    m.report_error("no Java class named " + std::string(class_name));
    return {};
  }
  // A null from the machine, because no constructor fits or its body refused, becomes an empty
  // handle.
  return JavaObject(m.construct(*cls, args));
}

std::string JavaObject::class_name() const { return ref_ ? ref_->class_name() : std::string("null"); }

JValue JavaObject::call_with(std::string_view method, JArgs args, bool is_static) const {
  Vm& m = vm();
  if (!ref_) {
    m.report_error("call of " + std::string(method) + " on a null object");
    return {};
  }
  // A proxy is game code without a method table, so the call goes straight to invoke, with no
  // overload matching and no journal record. A static call goes on to the class registered under
  // the interface name.
  if (!is_static && dynamic_cast<JavaProxy*>(ref_.get())) return m.call_proxy(*ref_, std::string(method), args);
  auto cls = m.find_class(ref_->class_name());
  if (!cls) {
    m.report_error("no Java class named " + ref_->class_name());
    return {};
  }
  // A static call passes no object, so the body gets a null self and the journal shows id 0.
  return m.call(cls.get(), is_static ? nullptr : ref_.get(), method, args, is_static);
}

// Null passes without a report, since it is what failed calls and bodies without a result answer;
// it reads as 0. A String such as "5" is reported and also reads as 0, because nothing is
// converted.
int JavaObject::expect_int(std::string_view method, const JValue& v) const {
  if (!v.is_int() && !v.is_null()) {
    vm().report_error(class_name() + "." + std::string(method) + " answered " + v.type_name() + ", not an int");
  }
  return v.as_int();
}

std::string JavaObject::expect_string(std::string_view method, const JValue& v) const {
  if (!v.is_string() && !v.is_null()) {
    vm().report_error(class_name() + "." + std::string(method) + " answered " + v.type_name() + ", not a String");
  }
  return v.as_string();
}

// Null gives an empty handle without a report; an int or a String gives one too, but is reported.
JavaObject JavaObject::expect_object(std::string_view method, const JValue& v) const {
  if (!v.is_object() && !v.is_null()) {
    vm().report_error(class_name() + "." + std::string(method) + " answered " + v.type_name() + ", not an object");
  }
  return JavaObject(v.as_object());
}

// ---------------------------------------------------------------------------- JavaClass

JavaClass::JavaClass(std::string_view name) : name_(name) {
  Vm& m = vm();
  // The handle shares ownership of this definition. If the name is defined again later, the handle
  // keeps calling the old class.
  def_ = m.find_class(name);
  if (!def_) m.report_error("no Java class named " + name_);
}

JValue JavaClass::call_static_with(std::string_view method, JArgs args) const {
  Vm& m = vm();
  // A default-made handle ends here as well, with no name to print.
  if (!def_) {
    m.report_error("call of " + std::string(method) + " on a missing class '" + name_ + "'");
    return {};
  }
  return m.call(def_.get(), nullptr, method, args, true);
}

JValue JavaClass::get_static(std::string_view field) const {
  Vm& m = vm();
  if (!def_) {
    m.report_error("read of " + std::string(field) + " on a missing class '" + name_ + "'");
    return {};
  }
  return m.get_static(*def_, field);
}

JavaObject JavaClass::get_static_object(std::string_view field) const {
  JValue v = get_static(field);
  // A missing field was already reported by get_static and came back as null, so null is not
  // reported again.
  if (!v.is_object() && !v.is_null()) {
    vm().report_error(name_ + "." + std::string(field) + " holds " + v.type_name() + ", not an object");
  }
  return JavaObject(v.as_object());
}

int JavaClass::expect_int(std::string_view method, const JValue& v) const {
  if (!v.is_int() && !v.is_null()) {
    vm().report_error(name_ + "." + std::string(method) + " answered " + v.type_name() + ", not an int");
  }
  return v.as_int();
}

std::string JavaClass::expect_string(std::string_view method, const JValue& v) const {
  if (!v.is_string() && !v.is_null()) {
    vm().report_error(name_ + "." + std::string(method) + " answered " + v.type_name() + ", not a String");
  }
  return v.as_string();
}

JavaObject JavaClass::expect_object(std::string_view method, const JValue& v) const {
  if (!v.is_object() && !v.is_null()) {
    vm().report_error(name_ + "." + std::string(method) + " answered " + v.type_name() + ", not an object");
  }
  return JavaObject(v.as_object());
}

}  // namespace engine::android
