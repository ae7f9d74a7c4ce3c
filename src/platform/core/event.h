// Typed multicast delegates. A handler has an identity (its target and method, or an
// explicit key) so that it can be removed again; removal takes the last-added
// occurrence. Raising works on a snapshot, so handlers may add or remove handlers.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace engine {

template <class Sig>
class Delegate;

namespace detail {
// The class that declares a member function pointer's method.
template <class M>
struct MethodClass;
template <class C, class F>
struct MethodClass<F C::*> {
  using type = C;
};
}  // namespace detail

template <class Sig>
class Event;

template <class R, class... Args>
class Delegate<R(Args...)> {
  enum class Kind : unsigned char { Empty, Function, Keyed, Method, SceneMethod };

  // The handler as an event keeps it: copied as plain bytes, so a keyed handler's
  // function is owned by whoever holds the record (a Delegate, or an event's list).
  struct Record {
    // What a raise reads comes first and together: the call, its target and method.
    R (*call)(const void* target, const unsigned char* method, Args...) = &call_empty;
    const void* target = nullptr;  // the object, the free function or the key
    // A method's member pointer; a free function's address; a keyed handler's function.
    alignas(8) unsigned char method[16] = {};
    Handle<Object> object;  // the scene object the handler is bound to, if any
    Kind kind = Kind::Empty;

    bool has_method() const { return kind == Kind::Method || kind == Kind::SceneMethod; }
    bool bound_to_object() const { return kind == Kind::SceneMethod; }
    bool alive() const { return !bound_to_object() || object.alive(); }
    bool alive_in(const Registry& r) const { return !bound_to_object() || object.alive_in(r); }
    bool same_as(const Record& o) const {
      if (target != o.target || has_method() != o.has_method()) return false;
      return !has_method() || std::memcmp(method, o.method, sizeof(method)) == 0;
    }
    std::function<R(Args...)>* boxed() const { return kind == Kind::Keyed ? boxed_in(method) : nullptr; }
    void set_boxed(std::function<R(Args...)>* fn) { std::memcpy(method, &fn, sizeof(fn)); }
    // A copy with a function of its own.
    Record clone() const {
      Record r = *this;
      if (const auto* fn = boxed()) r.set_boxed(new std::function<R(Args...)>(*fn));
      return r;
    }
  };

 public:
  Delegate() = default;
  // A free-standing handler identified by `key` (any stable address).
  Delegate(const void* key, std::function<R(Args...)> fn) {
    r_.target = key;
    if (!fn) return;
    r_.set_boxed(new std::function<R(Args...)>(std::move(fn)));
    r_.call = &call_boxed;
    r_.kind = Kind::Keyed;
  }
  // A free function; its address is its identity.
  Delegate(R (*f)(Args...)) {
    r_.target = reinterpret_cast<const void*>(f);
    if (!f) return;
    std::memcpy(r_.method, &f, sizeof(f));
    r_.call = &call_function;
    r_.kind = Kind::Function;
  }

  Delegate(const Delegate& o) : r_(o.r_.clone()) {}
  Delegate(Delegate&& o) noexcept : r_(o.release()) {}
  Delegate& operator=(const Delegate& o) {
    if (this != &o) *this = Delegate(o);
    return *this;
  }
  Delegate& operator=(Delegate&& o) noexcept {
    if (this != &o) {
      delete r_.boxed();
      r_ = o.release();
    }
    return *this;
  }
  ~Delegate() { delete r_.boxed(); }

  // A method on an object. If the object is a scene object, the handler is skipped once
  // the object is gone instead of reaching freed memory.
  // The method may be inherited: `obj` is of the class U that declares it, or below it.
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  static Delegate bind(T* obj, R (U::*m)(Args...)) {
    Delegate d;
    bind_into(d.r_, obj, m);
    return d;
  }

  // The same, with the method fixed when the program is built (`bind<&T::M>(obj)`): the
  // handler calls it directly, one indirect call where the form above makes two. Either
  // form finds the other's handler: `remove(obj, &T::M)` takes one added as
  // `add<&T::M>(obj)`.
  template <auto M, class T>
    requires std::is_member_function_pointer_v<decltype(M)> &&
             std::is_base_of_v<typename detail::MethodClass<decltype(M)>::type, T>
  static Delegate bind(T* obj) {
    Delegate d;
    bind_into<M>(d.r_, obj);
    return d;
  }

  // Same target (object, function or key) and, for methods, the same method.
  bool same_as(const Delegate& o) const { return r_.same_as(o.r_); }
  bool alive() const { return r_.alive(); }
  bool alive_in(const Registry& r) const { return r_.alive_in(r); }
  bool bound_to_object() const { return r_.bound_to_object(); }
  // An empty handler throws std::bad_function_call.
  R operator()(Args... a) const { return r_.call(r_.target, r_.method, std::forward<Args>(a)...); }
  explicit operator bool() const { return r_.kind != Kind::Empty; }

 private:
  template <class>
  friend class Event;

  template <class T, class U>
  static void bind_into(Record& r, T* obj, R (U::*m)(Args...)) {
    U* self = obj;
    r.target = self;
    static_assert(sizeof(m) <= sizeof(r.method));
    std::memcpy(r.method, &m, sizeof(m));
    r.kind = Kind::Method;
    if constexpr (std::is_base_of_v<Object, T>) {
      r.object = Handle<Object>(static_cast<Object*>(obj));
      r.kind = Kind::SceneMethod;
    }
    // Called through the target and method kept here: no closure on the heap to reach.
    r.call = [](const void* target, const unsigned char* method, Args... a) -> R {
      R (U::*mm)(Args...);
      std::memcpy(&mm, method, sizeof(mm));
      return (static_cast<U*>(const_cast<void*>(target))->*mm)(std::forward<Args>(a)...);
    };
  }

  template <auto M, class T>
  static void bind_into(Record& r, T* obj) {
    using U = typename detail::MethodClass<decltype(M)>::type;
    R (U::*m)(Args...) = M;  // a method of another signature fails to compile here
    bind_into(r, obj, m);
    r.call = [](const void* target, const unsigned char*, Args... a) -> R {
      return (static_cast<U*>(const_cast<void*>(target))->*M)(std::forward<Args>(a)...);
    };
  }

  // Hands the record over, function and all, and leaves this handler empty.
  Record release() {
    Record r = r_;
    r_ = Record{};
    return r;
  }

  static std::function<R(Args...)>* boxed_in(const unsigned char* method) {
    std::function<R(Args...)>* fn;
    std::memcpy(&fn, method, sizeof(fn));
    return fn;
  }
  static R call_empty(const void*, const unsigned char*, Args...) { throw std::bad_function_call(); }
  static R call_function(const void*, const unsigned char* method, Args... a) {
    R (*f)(Args...);
    std::memcpy(&f, method, sizeof(f));
    return f(std::forward<Args>(a)...);
  }
  static R call_boxed(const void*, const unsigned char* method, Args... a) {
    return (*boxed_in(method))(std::forward<Args>(a)...);
  }

  Record r_;
};

template <class... Args>
class Event<void(Args...)> {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  // Copies of a component start with no subscribers.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  void add(Handler h) {
    List& list = list_to_add_to();
    Record& r = push(list);  // the handler is let go of only once there is room for it
    r = h.release();
    if (r.kind == Handler::Kind::Keyed) ++list.keyed;
    added(list);
  }
  // The handler is made in its place in the list, not copied there.
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  void add(T* obj, void (U::*m)(Args...)) {
    List& list = list_to_add_to();
    Handler::bind_into(push(list), obj, m);
    added(list);
  }

  // The same, with the method fixed when the program is built (see Delegate::bind).
  template <auto M, class T>
  void add(T* obj) {
    List& list = list_to_add_to();
    Handler::template bind_into<M>(push(list), obj);
    added(list);
  }

  // Removes the last-added occurrence of the handler; nothing if it is not there.
  void remove(const Handler& h) {
    prune();
    if (!list_) return;
    for (size_t i = list_->items.size(); i-- > 0;) {
      if (list_->items[i].same_as(h.r_)) {
        List& list = writable();
        if (auto* fn = list.items[i].boxed()) {
          delete fn;
          --list.keyed;
        }
        list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(i));
        list.calls.erase(list.calls.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  void remove(T* obj, void (U::*m)(Args...)) {
    remove(Handler::bind(obj, m));
  }
  template <auto M, class T>
  void remove(T* obj) {
    remove(Handler::template bind<M>(obj));
  }

  // Handlers bound to scene objects that are gone no longer count as listening.
  bool has_subscribers() const {
    return list_ && std::any_of(list_->items.begin(), list_->items.end(), [](const auto& h) { return h.alive(); });
  }
  size_t subscriber_count() const {
    if (!list_) return 0;
    return static_cast<size_t>(std::count_if(list_->items.begin(), list_->items.end(), [](const auto& h) { return h.alive(); }));
  }
  void clear() {
    list_.reset();
    prune_at_ = 16;
  }

  // Runs on the list as it was when raised: a handler that adds or removes handlers
  // makes a new list for later raises and leaves this one alone.
  void raise(Args... a) const {
    if (!list_) return;
    std::shared_ptr<const List> snapshot = list_;
    const Record* const items = snapshot->items.data();
    const Call* const calls = snapshot->calls.data();
    const size_t n = snapshot->items.size();
    size_t i = 0;
    // Once every handler has been found alive, no object has left since and the list is
    // unchanged, the handlers are called without looking their objects up again, until
    // an object leaves during the raise.
    const uint64_t start = detail::removal_epoch;
    const Registry* registry = nullptr;
    if (snapshot->known_all_alive()) {
      registry = detail::current_registry;
      while (i != n) {
        calls[i].call(calls[i].target, items[i].method, a...);
        ++i;
        if (detail::removal_epoch != start) [[unlikely]] break;
      }
      if (i == n) return;
    }
    // The registry is looked up once, and only if a handler is bound to a scene object
    // (free handlers may be raised with no application at all).
    bool all_alive = true;
    for (; i != n; ++i) {
      const Record* h = items + i;
      if (h->bound_to_object()) {
        if (!registry) registry = &current_registry();
        if (!h->alive_in(*registry)) {
          all_alive = false;
          continue;
        }
      }
      h->call(h->target, h->method, a...);
    }
    if (all_alive && detail::removal_epoch == start) snapshot->set_all_alive();
  }
  void operator()(Args... a) const { raise(a...); }

 private:
  using Record = typename Handler::Record;
  // What a raise reads of a handler, kept apart from the rest of its record: a raise over
  // many handlers reads 16 bytes of each, not the whole record.
  struct Call {
    void (*call)(const void* target, const unsigned char* method, Args...);
    const void* target;
  };
  struct List {
    List() = default;
    // A copy owns copies of the keyed handlers' functions (the calls stay the same).
    List(const List& o)
        : items(o.items),
          calls(o.calls),
          keyed(o.keyed),
          all_alive_known(o.all_alive_known),
          all_alive_epoch(o.all_alive_epoch) {
      if (keyed == 0) return;
      for (Record& r : items) r = r.clone();
    }
    List& operator=(const List&) = delete;
    ~List() {
      if (keyed == 0) return;
      for (const Record& r : items) delete r.boxed();
    }
    bool known_all_alive() const { return all_alive_known && all_alive_epoch == detail::removal_epoch; }
    void set_all_alive() const {
      all_alive_known = true;
      all_alive_epoch = detail::removal_epoch;
    }

    std::vector<Record> items;
    std::vector<Call> calls;  // calls[i] is items[i]'s call and target
    size_t keyed = 0;  // handlers whose function the list owns
    // Every handler was alive when removal_epoch had this value (an empty list is).
    mutable bool all_alive_known = true;
    mutable uint64_t all_alive_epoch = detail::removal_epoch;
  };
  size_t size() const { return list_ ? list_->items.size() : 0; }
  List& list_to_add_to() {
    // Handlers of objects that are gone are dropped whenever the list has doubled, so
    // that subscribing stays cheap however many there are.
    if (size() >= prune_at_) {
      prune();
      prune_at_ = std::max<size_t>(16, 2 * size());
    }
    return writable();
  }
  // A place for one more handler, in both lists: if either cannot grow, neither does.
  static Record& push(List& list) {
    list.calls.emplace_back();
    try {
      return list.items.emplace_back();
    } catch (...) {
      list.calls.pop_back();
      throw;
    }
  }
  // Takes in the handler just made in its place. A list known to be all alive stays so
  // with a handler that is alive now.
  static void added(List& list) {
    const Record& h = list.items.back();
    list.calls.back() = {h.call, h.target};
    if (!list.all_alive_known) return;
    const Registry* registry = detail::current_registry;
    list.all_alive_known = list.all_alive_epoch == detail::removal_epoch &&
                           (!h.bound_to_object() || (registry && h.alive_in(*registry)));
  }
  // The list to change: a copy while a raise still walks the current one.
  List& writable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) [[unlikely]] {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }
  void prune() {
    if (!list_ || list_->known_all_alive()) return;
    if (std::all_of(list_->items.begin(), list_->items.end(), [](const auto& h) { return h.alive(); })) {
      list_->set_all_alive();
      return;
    }
    // Only handlers bound to scene objects are dropped: no function to let go of.
    List& list = writable();
    auto& v = list.items;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& h) { return !h.alive(); }), v.end());
    list.calls.clear();
    for (const Record& r : v) list.calls.push_back({r.call, r.target});
    list.set_all_alive();
  }
  std::shared_ptr<List> list_;
  size_t prune_at_ = 16;
};

}  // namespace engine
