// The list of calls a UI element makes when it is clicked or touched: bindings made in
// the scene data (a target and a method name, called by name with an optional argument)
// and listeners that game code adds while it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace engine {

class UiEvent {
 public:
  UiEvent() = default;
  // A copied element keeps its scene bindings but not the listeners added at run time.
  UiEvent(const UiEvent& o) : persistent_(o.persistent_) {}
  UiEvent& operator=(const UiEvent& o) {
    persistent_ = o.persistent_;
    listeners_.clear();
    return *this;
  }

  // A scene binding: `method` by name on one component.
  void add_persistent(Component* target, std::string method, Value arg = {});
  // A scene binding to an object: `method` is sent to every component on it that has it.
  void add_persistent(GameObject* target, std::string method, Value arg = {});
  int persistent_count() const { return static_cast<int>(persistent_.size()); }
  // Method names of the scene bindings, in order (tests and the transcript read them).
  std::vector<std::string> persistent_methods() const;

  // A run-time listener. The id removes it again.
  int add_listener(std::function<void()> fn);
  void remove_listener(int id);
  // Drops every run-time listener; scene bindings stay, as they belong to the scene.
  void remove_all_listeners() { listeners_.clear(); }
  int listener_count() const { return static_cast<int>(listeners_.size()); }

  // Scene bindings first, then listeners in the order added. Works on a snapshot, so a
  // listener may replace the listeners while it runs. A binding whose target is gone is
  // skipped.
  void invoke() const;

  // After an object copy: bindings that point into the copied subtree follow the copy.
  void remap(const std::function<Object*(Object*)>& map);

 private:
  struct Persistent {
    Handle<Component> component;
    Handle<GameObject> object;
    std::string method;
    Value arg;
  };
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Persistent> persistent_;
  std::vector<Listener> listeners_;
  int next_id_ = 1;
};

}  // namespace engine
