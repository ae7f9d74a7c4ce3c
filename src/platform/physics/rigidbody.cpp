/*
 * Queues forces as acceleration for the next step, applies impulses to velocity at once, and adds
 * woken bodies to the current scene.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics.h"

namespace engine {

void RigidBody::add_force(Vec3 force, ForceMode mode) {
  // Masses up to 1e-6, zero and negatives included, count as 1.
  float m = mass > 1e-6f ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
      pending_acceleration_ += force / m;
      break;
    case ForceMode::Acceleration:
      pending_acceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force / m;
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void RigidBody::move_position(Vec3 position) {
  transform().set_position(position);
  // Otherwise the next step would measure the jump as kinematic velocity.
  last_position_ = position;
  has_last_position_ = true;
  observed_velocity_ = Vec3::zero();
}

void RigidBody::awake() {
  ensure_physics_system();
  PhysicsScene::current().add(this);
}

}  // namespace engine
