// Small operations on loot objects that several loot classes share: the physics state
// and layer an object gets as it moves between the world, the hand and the car.
#pragma once

#include <string_view>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace loot {

// Switches the object's own box collider; nothing when it has none.
inline void set_box_collider(engine::GameObject& go, bool on) {
  if (auto* box = go.get_component<engine::BoxCollider>()) box->set_enabled(on);
}

// Kinematic bodies stay where the game puts them; dynamic ones fall and rest.
inline void set_kinematic(engine::GameObject& go, bool on) {
  if (auto* body = go.get_component<engine::RigidBody>()) body->is_kinematic = on;
}

// Moves the object to a named layer; a layer the scene has not named leaves it as is.
inline void set_layer(engine::GameObject& go, std::string_view name) {
  int layer = engine::layer_from_name(name);
  if (layer >= 0) go.set_layer(layer);
}

}  // namespace loot
