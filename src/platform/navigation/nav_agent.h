// Navigation agents: follow the corners of their path on the scene's navigation mesh
// (navmesh.h) at their speed, acceleration and turning speed, facing where they go, in
// the physics step before contacts are found. They keep their own height (the town is
// flat). A destination off the mesh is taken to its nearest point; without a mesh they
// walk straight. Calls on an agent that is switched off or on a hidden object do
// nothing (and say so on the error stream). An agent with a solid capsule of its own
// (the first capsule on its object) slides along the door leaves in its way
// (NavArea::Door) rather than walk through them.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;            // units per second
  // Units per second per second to reach `speed` from a stand; 0: at once.
  float acceleration = 0.0f;
  float angular_speed = 120.0f;  // degrees per second
  float stopping_distance = 0.0f;
  // Turns the object to face its movement.
  bool update_rotation = true;

  // Sets where to go; false (nothing changes) on an agent that is not active and enabled.
  bool set_destination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool has_path() const { return has_path_; }
  // Ground distance left along the path (0 without a path).
  float remaining_distance() const;
  // Where the path ends: the destination, or the nearest point of the mesh to it.
  Vec3 path_end() const { return corners_.empty() ? destination_ : corners_.back(); }
  // The corners still ahead, the last being the end of the path.
  const std::vector<Vec3>& path_corners() const { return corners_; }
  // How far short of the stopping distance an agent may halt: closer than this it no
  // longer steps.
  static constexpr float kArriveTolerance = 1e-3f;
  // Within the stopping distance of the destination, give or take the tolerance at
  // which the agent halts: an agent that stands still has arrived.
  bool arrived() const { return has_path_ && remaining_distance() <= stopping_distance + kArriveTolerance; }
  // The destination could not be reached (the agent is off the mesh): it stands.
  bool path_failed() const { return path_failed_; }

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
  void plan();
  // `bake` is the mesh's bake count now.
  void step(float dt, int bake);
  // The part of `motion` that the doors in the way leave it (see NavArea::Door).
  Vec3 round_doors(Vec3 motion);

  Vec3 destination_;
  Vec3 velocity_;
  std::vector<Vec3> corners_;
  int mesh_bake_ = -1;  // the bake the corners were found on
  float current_speed_ = 0;
  bool has_path_ = false;
  bool path_failed_ = false;
  bool stopped_ = false;
};

}  // namespace engine
