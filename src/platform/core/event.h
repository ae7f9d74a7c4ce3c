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
    d.fn_ = [self, m](Args... a) -> R { return (self->*m)(std::forward<Args>(a)...); };
    return d;
  }

  bool same_as(const Delegate& o) const {
    return target_ == o.target_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
  }
  bool alive() const { return !bound_to_object_ || object_.alive(); }
  bool alive_in(const Registry& r) const { return !bound_to_object_ || object_.alive_in(r); }
  bool bound_to_object() const { return bound_to_object_; }
  R operator()(Args... a) const { return fn_(std::forward<Args>(a)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }

 private:
  std::function<R(Args...)> fn_;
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
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].same_as(h)) {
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
    return list_ && std::any_of(list_->begin(), list_->end(), [](const auto& h) { return h.alive(); });
  }
  size_t subscriber_count() const {
    if (!list_) return 0;
    return static_cast<size_t>(std::count_if(list_->begin(), list_->end(), [](const auto& h) { return h.alive(); }));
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
    // The registry is looked up once, and only if a handler is bound to a scene object
    // (free handlers may be raised with no application at all).
    const Registry* registry = nullptr;
    for (const Handler& h : *snapshot) {
      if (h.bound_to_object()) {
        if (!registry) registry = &current_registry();
        if (!h.alive_in(*registry)) continue;
      }
      h(a...);
    }
  }
  void operator()(Args... a) const { raise(a...); }

 private:
  using List = std::vector<Handler>;
  size_t size() const { return list_ ? list_->size() : 0; }
  // The list to change: a copy while a raise still walks the current one.
  List& writable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }
  void prune() {
    if (!list_ || std::all_of(list_->begin(), list_->end(), [](const auto& h) { return h.alive(); })) return;
    auto& v = writable();
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& h) { return !h.alive(); }), v.end());
  }
  std::shared_ptr<List> list_;
  size_t prune_at_ = 16;
};

}  // namespace engine
