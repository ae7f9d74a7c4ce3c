// The one argument that a call by method name may carry (button bindings, animation
// events, host callbacks, delayed sends).
#pragma once

#include <string>
#include <type_traits>
#include <variant>

namespace engine {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;

// Converts a Value to the parameter type a method expects; a missing or mismatched
// value gives the type's default, as a scene binding with no argument would.
template <class A>
A value_as(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    return {};
  } else if constexpr (std::is_same_v<D, int>) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
      // Out-of-range and NaN floats would be undefined to convert.
      if (!(*f > -2147483648.0f && *f < 2147483648.0f)) return 0;
      return static_cast<int>(*f);
    }
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) {
      try { return std::stoi(*s); } catch (...) { return 0; }
    }
    return 0;
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (auto* s = std::get_if<std::string>(&v)) {
      try { return std::stof(*s); } catch (...) { return 0.0f; }
    }
    return 0.0f;
  } else if constexpr (std::is_same_v<D, double>) {
    return static_cast<double>(value_as<float>(v));
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    return false;
  } else if constexpr (std::is_same_v<D, GameObject*>) {
    if (auto* g = std::get_if<GameObject*>(&v)) return *g;
    return nullptr;
  } else {
    static_assert(sizeof(D) == 0, "unsupported argument type for a call by name");
  }
}

}  // namespace engine
