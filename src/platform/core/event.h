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

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  // A free-standing handler identified by `key` (any stable address).
  Delegate(const void* key, std::function<R(Args...)> fn) : target_(key) {
    if (!fn) return;
    set_boxed(new std::function<R(Args...)>(std::move(fn)));
    call_ = &call_boxed;
    kind_ = Kind::Keyed;
  }
  // A free function; its address is its identity.
  Delegate(R (*f)(Args...)) : target_(reinterpret_cast<const void*>(f)) {
    if (!f) return;
    std::memcpy(method_, &f, sizeof(f));
    call_ = &call_function;
    kind_ = Kind::Function;
  }

  Delegate(const Delegate& o) : call_(o.call_), target_(o.target_), object_(o.object_), kind_(o.kind_) {
    std::memcpy(method_, o.method_, sizeof(method_));
    if (const auto* fn = o.boxed()) set_boxed(new std::function<R(Args...)>(*fn));
  }
  Delegate(Delegate&& o) noexcept : call_(o.call_), target_(o.target_), object_(o.object_), kind_(o.kind_) {
    std::memcpy(method_, o.method_, sizeof(method_));
    if (o.boxed()) o.set_boxed(nullptr);
  }
  Delegate& operator=(const Delegate& o) {
    if (this != &o) *this = Delegate(o);
    return *this;
  }
  Delegate& operator=(Delegate&& o) noexcept {
    if (this != &o) {
      delete boxed();
      call_ = o.call_;
      target_ = o.target_;
      std::memcpy(method_, o.method_, sizeof(method_));
      object_ = o.object_;
      kind_ = o.kind_;
      if (o.boxed()) o.set_boxed(nullptr);
    }
    return *this;
  }
  ~Delegate() { delete boxed(); }

  // A method on an object. If the object is a scene object, the handler is skipped once
  // the object is gone instead of reaching freed memory.
  // The method may be inherited: `obj` is of the class U that declares it, or below it.
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  static Delegate bind(T* obj, R (U::*m)(Args...)) {
    Delegate d;
    U* self = obj;
    d.target_ = self;
    static_assert(sizeof(m) <= sizeof(d.method_));
    std::memcpy(d.method_, &m, sizeof(m));
    d.kind_ = Kind::Method;
    if constexpr (std::is_base_of_v<Object, T>) {
      d.object_ = Handle<Object>(static_cast<Object*>(obj));
      d.kind_ = Kind::SceneMethod;
    }
    // Called through the target and method kept here: no closure on the heap to reach.
    d.call_ = [](const Delegate& h, Args... a) -> R {
      R (U::*mm)(Args...);
      std::memcpy(&mm, h.method_, sizeof(mm));
      return (static_cast<U*>(const_cast<void*>(h.target_))->*mm)(std::forward<Args>(a)...);
    };
    return d;
  }

  // Same target (object, function or key) and, for methods, the same method.
  bool same_as(const Delegate& o) const {
    if (target_ != o.target_ || has_method() != o.has_method()) return false;
    return !has_method() || std::memcmp(method_, o.method_, sizeof(method_)) == 0;
  }
  bool alive() const { return !bound_to_object() || object_.alive(); }
  bool alive_in(const Registry& r) const { return !bound_to_object() || object_.alive_in(r); }
  bool bound_to_object() const { return kind_ == Kind::SceneMethod; }
  // An empty handler throws std::bad_function_call.
  R operator()(Args... a) const { return call_(*this, std::forward<Args>(a)...); }
  explicit operator bool() const { return kind_ != Kind::Empty; }

 private:
  template <class>
  friend class Event;
  enum class Kind : unsigned char { Empty, Function, Keyed, Method, SceneMethod };
  bool has_method() const { return kind_ == Kind::Method || kind_ == Kind::SceneMethod; }
  // A keyed handler keeps its function on the heap, its address in the method's place
  // (a free function keeps its own address there too).
  std::function<R(Args...)>* boxed() const {
    if (kind_ != Kind::Keyed) return nullptr;
    std::function<R(Args...)>* fn;
    std::memcpy(&fn, method_, sizeof(fn));
    return fn;
  }
  void set_boxed(std::function<R(Args...)>* fn) { std::memcpy(method_, &fn, sizeof(fn)); }

  static R call_empty(const Delegate&, Args...) { throw std::bad_function_call(); }
  static R call_function(const Delegate& h, Args... a) {
    R (*f)(Args...);
    std::memcpy(&f, h.method_, sizeof(f));
    return f(std::forward<Args>(a)...);
  }
  static R call_boxed(const Delegate& h, Args... a) { return (*h.boxed())(std::forward<Args>(a)...); }

  // What a raise reads comes first: the call, its target and method share a cache line.
  R (*call_)(const Delegate&, Args...) = &call_empty;
  const void* target_ = nullptr;  // the object, the free function or the key
  alignas(8) unsigned char method_[16] = {};
  Handle<Object> object_;  // the scene object the handler is bound to, if any
  Kind kind_ = Kind::Empty;
};

template <class Sig>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  // Copies of a component start with no subscribers.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  void add(Handler h) {
    // Handlers of objects that are gone are dropped whenever the list has doubled, so
    // that subscribing stays cheap however many there are.
    if (size() >= prune_at_) {
      prune();
      prune_at_ = std::max<size_t>(16, 2 * size());
    }
    writable().push_back(std::move(h));
  }
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  void add(T* obj, void (U::*m)(Args...)) {
    add(Handler::bind(obj, m));
  }

  // Removes the last-added occurrence of the handler; nothing if it is not there.
  void remove(const Handler& h) {
    prune();
    if (!list_) return;
    for (size_t i = list_->items.size(); i-- > 0;) {
      if (list_->items[i].same_as(h)) {
        auto& v = writable();
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  void remove(T* obj, void (U::*m)(Args...)) {
    remove(Handler::bind(obj, m));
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
    const Handler* h = snapshot->items.data();
    const Handler* const end = h + snapshot->items.size();
    // Once every handler has been found alive, no object has left since and the list is
    // unchanged, the handlers are called without looking their objects up again, until
    // an object leaves during the raise.
    const uint64_t start = detail::removal_epoch;
    const Registry* registry = nullptr;
    if (snapshot->all_alive_known && snapshot->all_alive_epoch == start) {
      registry = detail::current_registry;
      while (h != end) {
        h->call_(*h, a...);
        ++h;
        if (detail::removal_epoch != start) [[unlikely]] break;
      }
      if (h == end) return;
    }
    // The registry is looked up once, and only if a handler is bound to a scene object
    // (free handlers may be raised with no application at all).
    bool all_alive = true;
    for (; h != end; ++h) {
      if (h->bound_to_object()) {
        if (!registry) registry = &current_registry();
        if (!h->alive_in(*registry)) {
          all_alive = false;
          continue;
        }
      }
      h->call_(*h, a...);
    }
    if (all_alive && detail::removal_epoch == start) {
      snapshot->all_alive_known = true;
      snapshot->all_alive_epoch = start;
    }
  }
  void operator()(Args... a) const { raise(a...); }

 private:
  struct List {
    std::vector<Handler> items;
    // Every handler was alive when removal_epoch had this value.
    mutable bool all_alive_known = false;
    mutable uint64_t all_alive_epoch = 0;
  };
  size_t size() const { return list_ ? list_->items.size() : 0; }
  // The handlers to change: a copy while a raise still walks the current list.
  std::vector<Handler>& writable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      auto copy = std::make_shared<List>();
      copy->items = list_->items;
      list_ = std::move(copy);
    }
    list_->all_alive_known = false;
    return list_->items;
  }
  void prune() {
    if (!list_ || std::all_of(list_->items.begin(), list_->items.end(), [](const auto& h) { return h.alive(); })) return;
    auto& v = writable();
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& h) { return !h.alive(); }), v.end());
  }
  std::shared_ptr<List> list_;
  size_t prune_at_ = 16;
};

}  // namespace engine
