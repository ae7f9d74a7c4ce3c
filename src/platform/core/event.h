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
  Delegate(const void* key, std::function<R(Args...)> fn) : fn_(std::move(fn)), target_(key) {}
  // A free function; its address is its identity.
  Delegate(R (*f)(Args...)) : fn_(f), target_(reinterpret_cast<const void*>(f)) {}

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
    if constexpr (std::is_base_of_v<Object, T>) {
      d.object_ = Handle<Object>(static_cast<Object*>(obj));
      d.bound_to_object_ = true;
    }
    // Called through the target and method kept here: no closure on the heap to reach.
    d.method_call_ = [](const void* target, const unsigned char* method, Args... a) -> R {
      R (U::*mm)(Args...);
      std::memcpy(&mm, method, sizeof(mm));
      return (static_cast<U*>(const_cast<void*>(target))->*mm)(std::forward<Args>(a)...);
    };
    return d;
  }

  bool same_as(const Delegate& o) const {
    return target_ == o.target_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
  }
  bool alive() const { return !bound_to_object_ || object_.alive(); }
  bool alive_in(const Registry& r) const { return !bound_to_object_ || object_.alive_in(r); }
  bool bound_to_object() const { return bound_to_object_; }
  R operator()(Args... a) const {
    if (method_call_) return method_call_(target_, method_, std::forward<Args>(a)...);
    return fn_(std::forward<Args>(a)...);
  }
  explicit operator bool() const { return method_call_ || static_cast<bool>(fn_); }

 private:
  std::function<R(Args...)> fn_;
  R (*method_call_)(const void*, const unsigned char*, Args...) = nullptr;  // a bound method
  Handle<Object> object_;  // the scene object the handler is bound to, if any
  bool bound_to_object_ = false;
  const void* target_ = nullptr;
  alignas(8) unsigned char method_[16] = {};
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
    // Once every handler has been found alive, no object has left since and the list is
    // unchanged, the handlers are called without looking their objects up again (until
    // an object leaves during the raise).
    const uint64_t start = detail::removal_epoch;
    const bool trusted = snapshot->all_alive_known && snapshot->all_alive_epoch == start;
    // The registry is looked up once, and only if a handler is bound to a scene object
    // (free handlers may be raised with no application at all).
    const Registry* registry = trusted ? detail::current_registry : nullptr;
    bool all_alive = true;
    for (const Handler& h : snapshot->items) {
      if (h.bound_to_object() && !(trusted && detail::removal_epoch == start)) {
        if (!registry) registry = &current_registry();
        if (!h.alive_in(*registry)) {
          all_alive = false;
          continue;
        }
      }
      h(a...);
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
