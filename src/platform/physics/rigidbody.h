// Rigid bodies: what moves colliders in the physics step. A kinematic body is moved by
// game code through its transform; a dynamic one moves by its velocity, falls under
// gravity and comes to rest on the colliders below it. There is no spin and no
// sideways blocking: the game needs bodies that fall, rest and report collisions.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class RigidBody : public Component {
 public:
  enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

  bool is_kinematic = false;
  bool use_gravity = true;
  float mass = 1.0f;
  // Slows the velocity by this fraction per second (0: none).
  float drag = 0.0f;
  Vec3 velocity;
  Vec3 angular_velocity;

  bool is_dynamic() const { return !is_kinematic; }
  // Standing on a collider after the last physics step.
  bool is_grounded() const { return grounded_; }
  // How fast the body moved in the last physics step: the velocity it moved with when
  // dynamic (before landing stopped it), the change of its position when kinematic.
  Vec3 motion_velocity() const { return is_kinematic ? observed_velocity_ : moved_velocity_; }

  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
  // Places the body at once (no motion is reported for the jump).
  void move_position(Vec3 position);

  void awake() override;

 private:
  friend class PhysicsScene;
  Vec3 pending_acceleration_;  // from forces, used by the next step
  Vec3 last_position_;
  Vec3 observed_velocity_;
  Vec3 moved_velocity_;
  bool has_last_position_ = false;
  bool grounded_ = false;
};

}  // namespace engine
