// The Java side of the Android interop stand-in, as the game sees it: values that cross
// the boundary, handles to Java classes and objects, and proxies through which the host
// calls game code back. Classes and objects resolve by name against the fakes that the
// stand-in's virtual machine (vm.h) knows.
//
//   JavaClass player(kPlayerClass);
//   JavaObject activity = player.get_static_object("currentActivity");
//   activity.call_static("showBanner", 1);            // static method of its class
//   activity.call("logEvent", "init_game");            // instance method, overload by arguments
//   int ready = activity.call_static_int("isInterReady");
//
// A failed call (no such class, method or field, a missing object) never throws: it
// prints a line on stderr, counts as an error of the machine and answers Java null.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine::android {

// The engine's Java player class; its static field "currentActivity" is the activity.
inline constexpr const char* kPlayerClass = "townheist.engine.GamePlayer";
// The class of the default (fake) host activity.
inline constexpr const char* kHostActivityClass = "townheist.host.HostActivity";

// Parameter type names used in method signatures besides class and interface names.
inline constexpr const char* kInt = "int";
inline constexpr const char* kString = "String";
inline constexpr const char* kObject = "java.lang.Object";

class JObject;
class JavaObject;
using JRef = std::shared_ptr<JObject>;

// A value that crosses the boundary: Java null, an int, a String or an object.
class JValue {
 public:
  JValue() = default;
  JValue(std::nullptr_t) {}
  JValue(int i) : v_(i) {}
  JValue(const char* s) : v_(s ? Storage(std::string(s)) : Storage()) {}
  JValue(std::string s) : v_(std::move(s)) {}
  template <class T>
    requires std::is_base_of_v<JObject, T>
  JValue(std::shared_ptr<T> o) : v_(object_or_null(JRef(std::move(o)))) {}
  JValue(const JavaObject& o);

  bool is_null() const { return std::holds_alternative<std::monostate>(v_); }
  bool is_int() const { return std::holds_alternative<int>(v_); }
  bool is_string() const { return std::holds_alternative<std::string>(v_); }
  bool is_object() const { return std::holds_alternative<JRef>(v_); }

  // 0 for anything but an int.
  int as_int() const;
  // A Java null string, like anything but a String, reads as "".
  std::string as_string() const;
  // Null for anything but an object.
  JRef as_object() const;

  // "int", "String", the object's class name, or "null".
  std::string type_name() const;
  // How the call journal shows the value: 42, "text", <class.Name>, null.
  std::string describe() const;

 private:
  using Storage = std::variant<std::monostate, int, std::string, JRef>;
  static Storage object_or_null(JRef o) { return o ? Storage(std::move(o)) : Storage(); }
  Storage v_;
};

using JArgs = std::vector<JValue>;

// Something that lives on the Java side: an object of a fake class, or a proxy. Always
// held by shared pointer (a fake's method may hand itself back, as builders do).
class JObject : public std::enable_shared_from_this<JObject> {
 public:
  explicit JObject(std::string class_name);
  virtual ~JObject() = default;
  JObject(const JObject&) = delete;
  JObject& operator=(const JObject&) = delete;

  const std::string& class_name() const { return class_name_; }
  // Unique over the process; the call journal names instances by it.
  uint64_t id() const { return id_; }

 private:
  std::string class_name_;
  uint64_t id_;
};

// A game-side implementation of a Java interface, handed to the host as an object
// argument. The host calls its methods by name; an unknown name answers null.
class JavaProxy : public JObject {
 public:
  explicit JavaProxy(std::string interface_name) : JObject(std::move(interface_name)) {}
  virtual JValue invoke(const std::string& method, const JArgs& args) = 0;
};

// "java.lang.Runnable" around a function: what runOnUiThread takes.
class JavaRunnable final : public JavaProxy {
 public:
  explicit JavaRunnable(std::function<void()> fn) : JavaProxy("java.lang.Runnable"), fn_(std::move(fn)) {}
  JValue invoke(const std::string& method, const JArgs& args) override;

 private:
  std::function<void()> fn_;
};

class JClass;

// A handle to a Java object (or to nothing).
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(JRef ref) : ref_(std::move(ref)) {}

  // `new ClassName(args...)`, the constructor chosen by the arguments. Empty on failure.
  template <class... A>
  static JavaObject construct(std::string_view class_name, A&&... args) {
    return construct_with(class_name, JArgs{JValue(std::forward<A>(args))...});
  }
  static JavaObject construct_with(std::string_view class_name, JArgs args);

  bool valid() const { return ref_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const JRef& ref() const { return ref_; }
  std::string class_name() const;

  // Instance methods.
  template <class... A>
  JValue call(std::string_view method, A&&... args) const {
    return call_with(method, JArgs{JValue(std::forward<A>(args))...}, false);
  }
  template <class... A>
  int call_int(std::string_view method, A&&... args) const {
    return expect_int(method, call(method, std::forward<A>(args)...));
  }
  template <class... A>
  std::string call_string(std::string_view method, A&&... args) const {
    return expect_string(method, call(method, std::forward<A>(args)...));
  }
  template <class... A>
  JavaObject call_object(std::string_view method, A&&... args) const {
    return expect_object(method, call(method, std::forward<A>(args)...));
  }

  // Static methods of the object's class, called through the object.
  template <class... A>
  JValue call_static(std::string_view method, A&&... args) const {
    return call_with(method, JArgs{JValue(std::forward<A>(args))...}, true);
  }
  template <class... A>
  int call_static_int(std::string_view method, A&&... args) const {
    return expect_int(method, call_static(method, std::forward<A>(args)...));
  }
  template <class... A>
  std::string call_static_string(std::string_view method, A&&... args) const {
    return expect_string(method, call_static(method, std::forward<A>(args)...));
  }
  template <class... A>
  JavaObject call_static_object(std::string_view method, A&&... args) const {
    return expect_object(method, call_static(method, std::forward<A>(args)...));
  }

  JValue call_with(std::string_view method, JArgs args, bool is_static) const;

 private:
  int expect_int(std::string_view method, const JValue& v) const;
  std::string expect_string(std::string_view method, const JValue& v) const;
  JavaObject expect_object(std::string_view method, const JValue& v) const;

  JRef ref_;
};

// A handle to a Java class by name (or to nothing, when the name is unknown).
class JavaClass {
 public:
  JavaClass() = default;
  explicit JavaClass(std::string_view name);

  bool valid() const { return def_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::string& name() const { return name_; }

  template <class... A>
  JValue call_static(std::string_view method, A&&... args) const {
    return call_static_with(method, JArgs{JValue(std::forward<A>(args))...});
  }
  template <class... A>
  int call_static_int(std::string_view method, A&&... args) const {
    return expect_int(method, call_static(method, std::forward<A>(args)...));
  }
  template <class... A>
  std::string call_static_string(std::string_view method, A&&... args) const {
    return expect_string(method, call_static(method, std::forward<A>(args)...));
  }
  template <class... A>
  JavaObject call_static_object(std::string_view method, A&&... args) const {
    return expect_object(method, call_static(method, std::forward<A>(args)...));
  }
  JValue call_static_with(std::string_view method, JArgs args) const;

  JValue get_static(std::string_view field) const;
  JavaObject get_static_object(std::string_view field) const;

 private:
  int expect_int(std::string_view method, const JValue& v) const;
  std::string expect_string(std::string_view method, const JValue& v) const;
  JavaObject expect_object(std::string_view method, const JValue& v) const;

  std::shared_ptr<JClass> def_;
  std::string name_;
};

}  // namespace engine::android
