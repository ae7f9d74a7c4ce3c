/*
 * Turns a wanted motion into a capsule sweep and moves the object by the part of it that the sweep
 * allows. Each call first drops the last move's hits and blocked flag, and even a refused or tiny
 * motion records a zero velocity for the current frame.
 */
#include "platform/physics/character_controller.h"

#include "platform/core/app.h"
#include "platform/physics/physics.h"

namespace engine {

Vec3 CharacterController::move(Vec3 motion) {
  hits_.clear();
  blocked_ = false;
  Transform& t = transform();
  const Vec3 start = t.position();
  if (!is_live() || motion.sqrMagnitude() < 1e-14f) {
    velocity_ = Vec3::zero();
    moved_frame_ = frame_count();
    return Vec3::zero();
  }
  // The capsule as it sweeps: its lower end raised by the step offset.
  WorldShape probe = world_shape();
  // Held to the segment's length, so that the raised end stops at the other one: with a segment of
  // 1.0, a step_offset of 1.5 leaves a sphere at the top.
  const float lift = std::min(step_offset, (probe.b - probe.a).magnitude());
  probe.a += Vec3::up() * lift;
  const GameObject& self = game_object();
  Physics::Slide slide = Physics::slide_capsule(probe, motion, skin_width, collision_mask, [&self](const Collider& c) {
    const GameObject& other = c.game_object();
    return &other == &self || other.transform().is_child_of(self.transform());
  });
  hits_ = std::move(slide.hits);
  blocked_ = !hits_.empty();
  t.set_position(start + slide.moved);
  const float dt = delta_time();
  velocity_ = dt > 0 ? slide.moved / dt : Vec3::zero();
  moved_frame_ = frame_count();
  return slide.moved;
}

Vec3 CharacterController::velocity() const {
  return frame_count() - moved_frame_ <= 1 ? velocity_ : Vec3::zero();
}

}  // namespace engine
