#include "platform/ui/ui.h"

#include "platform/core/app.h"

namespace engine {

bool Button::accepts_touch() const {
  return interactable && is_active_and_enabled() && ui::can_touch(game_object());
}

bool Button::click() {
  if (!accepts_touch()) return false;
  on_click.invoke();
  return true;
}

void PointerEvents::on_copied(const std::function<Object*(Object*)>& map) {
  pointer_enter.remap(map);
  pointer_down.remap(map);
  pointer_up.remap(map);
  pointer_exit.remap(map);
}

namespace ui {

const char* describe(TouchResult r) {
  switch (r) {
    case TouchResult::Done: return "done";
    case TouchResult::Hidden: return "not shown";
    case TouchResult::NotInteractable: return "not interactable";
    case TouchResult::NoReceiver: return "nothing on it takes touches";
  }
  return "?";
}

bool can_touch(const GameObject& go) {
  if (!go.active_in_hierarchy()) return false;
  for (const GameObject* g = &go; g; g = g->parent()) {
    for (auto* cg : g->get_components<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      if (!cg->interactable || !cg->blocks_raycasts) return false;
    }
  }
  return true;
}

namespace {

// Pointer handlers on the object that are enabled; gathered first, as a handler may
// change the object's components.
std::vector<Handle<Component>> handlers_of(const GameObject& go) {
  std::vector<Handle<Component>> out;
  for (auto& c : go.components()) {
    if (c->is_destroying() || !c->enabled()) continue;
    if (component_cast<PointerHandler>(c.get())) out.emplace_back(c.get());
  }
  return out;
}

template <class F>
void each_handler(const std::vector<Handle<Component>>& hs, F f) {
  for (auto& h : hs) {
    Component* c = h.get();
    if (!c || !c->is_active_and_enabled()) continue;
    f(*component_cast<PointerHandler>(c));
  }
}

TouchResult check(const GameObject& go) {
  if (!go.active_in_hierarchy()) return TouchResult::Hidden;
  if (!can_touch(go)) return TouchResult::NotInteractable;
  auto* b = go.get_component<Button>();
  bool any_handler = !handlers_of(go).empty();
  if (!b && !any_handler) return TouchResult::NoReceiver;
  if (b && !any_handler && !b->accepts_touch()) return TouchResult::NotInteractable;
  return TouchResult::Done;
}

}  // namespace

TouchResult press(GameObject& go) {
  TouchResult r = check(go);
  if (r != TouchResult::Done) return r;
  auto hs = handlers_of(go);
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_enter(); });
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_down(); });
  return TouchResult::Done;
}

TouchResult release(GameObject& go) {
  TouchResult r = check(go);
  if (r != TouchResult::Done) return r;
  Handle<GameObject> self(&go);
  auto hs = handlers_of(go);
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_up(); });
  if (GameObject* g = self.get()) {
    if (auto* b = g->get_component<Button>()) b->click();
  }
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_exit(); });
  return TouchResult::Done;
}

TouchResult tap(GameObject& go) {
  Handle<GameObject> self(&go);
  TouchResult r = press(go);
  if (r != TouchResult::Done) return r;
  if (GameObject* g = self.get()) return release(*g);
  return TouchResult::Done;
}

std::vector<Text*> all_texts(bool include_inactive) {
  return World::current().find_objects_of_type<Text>(include_inactive);
}

Text* text_in(const GameObject& go, bool include_inactive) {
  return go.get_component_in_children<Text>(include_inactive);
}

bool is_ui(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parent()) {
    if (g->get_component<Canvas>()) return true;
  }
  return false;
}

}  // namespace ui

}  // namespace engine
