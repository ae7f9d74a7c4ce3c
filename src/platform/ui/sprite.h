// A sprite as the game sees it: a named picture asset. Nothing is drawn, so the name is
// all there is; an empty name is "no sprite".
#pragma once

#include <string>

namespace engine {

struct Sprite {
  std::string name;

  Sprite() = default;
  explicit Sprite(std::string n) : name(std::move(n)) {}
  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const Sprite& a, const Sprite& b) { return a.name == b.name; }
};

}  // namespace engine
