// The few steps every gameplay file takes on the scene objects it reaches through the
// hub: find the hub, show or hide one of its objects, and get a component on one. A
// missing hub, object or component is nothing, never a crash.
#pragma once

#include "frame/ReferanceManager.h"
#include "platform/core/engine.h"

namespace scene_refs {

inline ReferanceManager* hub() { return ReferanceManager::Instance(); }

inline void show(const engine::Handle<engine::GameObject>& h, bool on) {
  if (engine::GameObject* g = h.get()) g->set_active(on);
}

template <class T>
T* on(const engine::Handle<engine::GameObject>& h) {
  engine::GameObject* g = h.get();
  return g ? g->get_component<T>() : nullptr;
}

}  // namespace scene_refs
