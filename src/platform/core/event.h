// Typed multicast delegates. A handler has an identity (its target and method, or an
// explicit key) so that it can be removed again; removal takes the last-added
// occurrence. Raising works on a snapshot, so handlers may add or remove handlers.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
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
  template <class T>
  static Delegate bind(T* obj, R (T::*m)(Args...)) {
    Delegate d;
    d.target_ = obj;
    static_assert(sizeof(m) <= sizeof(d.method_));
    std::memcpy(d.method_, &m, sizeof(m));
    if constexpr (std::is_base_of_v<Object, T>) {
      Handle<T> h(obj);
      d.alive_ = [h] { return static_cast<bool>(h); };
    }
    d.fn_ = [obj, m](Args... a) -> R { return (obj->*m)(std::forward<Args>(a)...); };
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

  void add(Handler h) { handlers_.push_back(std::make_shared<Handler>(std::move(h))); }
  template <class T>
  void add(T* obj, void (T::*m)(Args...)) { add(Handler::bind(obj, m)); }

  // Removes the last-added occurrence of the handler; nothing if it is not there.
  void remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->same_as(h)) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  template <class T>
  void remove(T* obj, void (T::*m)(Args...)) { remove(Handler::bind(obj, m)); }

  bool has_subscribers() const { return !handlers_.empty(); }
  size_t subscriber_count() const { return handlers_.size(); }
  void clear() { handlers_.clear(); }

  void raise(Args... a) const {
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
      if (h->alive()) (*h)(a...);
    }
  }
  void operator()(Args... a) const { raise(a...); }

 private:
  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
