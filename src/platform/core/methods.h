// Calls by method name. Each component class publishes a table of the methods that
// scene bindings, delayed calls, messages and host callbacks may reach by name:
//
//   static void declare_methods(engine::MethodTable& t) {
//     Base::declare_methods(t);            // inherit the base class's names
//     t.add("MakeFpsVisibal", &LevelManager::MakeFpsVisibal);
//     t.add("ShowInstruction", &LevelManager::ShowInstruction);  // one argument
//   }
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/sequence.h"
#include "platform/core/value.h"

namespace engine {

class Component;

class MethodTable {
 public:
  struct Entry {
    std::function<void(Component&, const Value&)> call;
    // Set for methods that return a sequence: starting one by name needs this.
    std::function<Sequence(Component&, const Value&)> make_sequence;
  };

  template <class C, class R>
  void add(const std::string& name, R (C::*m)()) {
    if constexpr (std::is_same_v<R, Sequence>) {
      entries_[name] = {nullptr, [m](Component& c, const Value&) { return (static_cast<C&>(c).*m)(); }};
    } else {
      entries_[name] = {[m](Component& c, const Value&) { (static_cast<C&>(c).*m)(); }, nullptr};
    }
  }
  template <class C, class R, class A>
  void add(const std::string& name, R (C::*m)(A)) {
    if constexpr (std::is_same_v<R, Sequence>) {
      entries_[name] = {nullptr, [m](Component& c, const Value& v) {
                          return (static_cast<C&>(c).*m)(value_as<std::decay_t<A>>(v));
                        }};
    } else {
      entries_[name] = {[m](Component& c, const Value& v) {
                          (static_cast<C&>(c).*m)(value_as<std::decay_t<A>>(v));
                        },
                        nullptr};
    }
  }

  // Const methods are reached the same way.
  template <class C, class R>
  void add(const std::string& name, R (C::*m)() const) {
    entries_[name] = {[m](Component& c, const Value&) { (static_cast<const C&>(c).*m)(); }, nullptr};
  }
  template <class C, class R, class A>
  void add(const std::string& name, R (C::*m)(A) const) {
    entries_[name] = {[m](Component& c, const Value& v) {
                        (static_cast<const C&>(c).*m)(value_as<std::decay_t<A>>(v));
                      },
                      nullptr};
  }

  const Entry* find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool empty() const { return entries_.empty(); }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

template <class T>
const MethodTable* method_table_of() {
  if constexpr (requires(MethodTable& t) { T::declare_methods(t); }) {
    static const MethodTable table = [] {
      MethodTable t;
      T::declare_methods(t);
      return t;
    }();
    return &table;
  } else {
    return nullptr;
  }
}

}  // namespace engine
