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
      Handle<T> h(obj);
      d.alive_ = [h] { return static_cast<bool>(h); };
    }
    d.fn_ = [self, m](Args... a) -> R { return (self->*m)(std::forward<Args>(a)...); };
    return d;
  }

  bool same_as(const Delegate& o) const {
    return target_ == o.target_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
  }
  bool alive() const { return !alive_ || alive_(); }
  R operator()(Args... a) const { return fn_(std::forward<Args>(a)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }

 private:
  std::function<R(Args...)> fn_;
  std::function<bool()> alive_;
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
    prune();
    handlers_.push_back(std::make_shared<Handler>(std::move(h)));
  }
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  void add(T* obj, void (U::*m)(Args...)) {
    add(Handler::bind(obj, m));
  }

  // Removes the last-added occurrence of the handler; nothing if it is not there.
  void remove(const Handler& h) {
    prune();
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->same_as(h)) {
        handlers_.erase(std::next(it).base());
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
    return std::any_of(handlers_.begin(), handlers_.end(), [](const auto& h) { return h->alive(); });
  }
  size_t subscriber_count() const {
    return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return h->alive(); }));
  }
  void clear() { handlers_.clear(); }

  void raise(Args... a) const {
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
      if (h->alive()) (*h)(a...);
    }
  }
  void operator()(Args... a) const { raise(a...); }

 private:
  // Handlers of objects that are gone would pile up in an event that outlives scenes.
  void prune() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return !h->alive(); }),
                    handlers_.end());
  }
  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
