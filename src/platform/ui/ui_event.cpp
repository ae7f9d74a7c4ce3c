/*
 * Keeps two lists of calls and makes them on invoke: bindings with a target handle and a method
 * name, then plain functions with ids. A binding is added with one handle for its target and the
 * other left empty, which is how invoke and remap tell a component call from an object message.
 */
#include "platform/ui/ui_event.h"

#include <algorithm>

namespace engine {

void UiEvent::add_persistent(Component* target, std::string method, Value arg) {
  persistent_.push_back({Handle<Component>(target), {}, std::move(method), std::move(arg)});
}

void UiEvent::add_persistent(GameObject* target, std::string method, Value arg) {
  persistent_.push_back({{}, Handle<GameObject>(target), std::move(method), std::move(arg)});
}

std::vector<std::string> UiEvent::persistent_methods() const {
  std::vector<std::string> out;
  for (auto& p : persistent_) out.push_back(p.method);
  return out;
}

int UiEvent::add_listener(std::function<void()> fn) {
  int id = next_id_++;
  listeners_.push_back({id, std::move(fn)});
  return id;
}

void UiEvent::remove_listener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void UiEvent::invoke() const {
  // A listener removed during the run is still called in this run, since the copy holds it.
  auto persistent = persistent_;
  auto listeners = listeners_;
  for (auto& p : persistent) {
    if (Component* c = p.component.get()) {
      c->call(p.method, p.arg);
    } else if (GameObject* g = p.object.get()) {
      g->send_message(p.method, p.arg);
    }
  }
  for (auto& l : listeners) {
    if (l.fn) l.fn();
  }
}

void UiEvent::remap(const std::function<Object*(Object*)>& map) {
  for (auto& p : persistent_) {
    if (Component* c = p.component.get()) {
      // A null or wrongly typed result from map leaves the old target in place.
      if (auto* m = dynamic_cast<Component*>(map(c))) p.component = Handle<Component>(m);
    } else if (GameObject* g = p.object.get()) {
      if (auto* m = dynamic_cast<GameObject*>(map(g))) p.object = Handle<GameObject>(m);
    }
  }
}

}  // namespace engine
