// Navigation agents: walk straight toward their destination on the ground plane at
// their speed, turning to face where they go, in the physics step before contacts are
// found. The interface is narrow so that a path-finding library can replace the
// straight line without touching the game. Calls on an agent that is switched off or
// on a hidden object do nothing (and say so on the error stream).
#pragma once

#include "platform/core/engine.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;            // units per second
  float angular_speed = 120.0f;  // degrees per second
  float stopping_distance = 0.0f;
  // Turns the object to face its movement.
  bool update_rotation = true;

  // Sets where to go; false (nothing changes) on an agent that is not active and enabled.
  bool set_destination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool has_path() const { return has_path_; }
  // Ground distance left to the destination (0 without a path).
  float remaining_distance() const;
  // Within the stopping distance of the destination.
  bool arrived() const { return has_path_ && remaining_distance() <= std::max(stopping_distance, 1e-3f); }

  // Stopped agents keep their path and stand; released ones go on.
  bool is_stopped() const { return stopped_; }
  void set_is_stopped(bool on);
  void reset_path();
  // Puts the agent at `position` at once, dropping its path.
  bool warp(Vec3 position);

  // Velocity of the last step.
  Vec3 velocity() const { return velocity_; }

  void awake() override;
  void on_disable() override;

 private:
  friend struct NavigationSystem;
  bool usable(const char* call) const;
  void step(float dt);

  Vec3 destination_;
  Vec3 velocity_;
  bool has_path_ = false;
  bool stopped_ = false;
};

}  // namespace engine
