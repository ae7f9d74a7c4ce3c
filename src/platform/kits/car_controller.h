// The car-physics kit: a drivable car body. The on-screen pedals and steering (or the
// fields below) give throttle, brake and steer; the car speeds up, brakes, reverses on
// the brake pedal once stopped, coasts, and turns only while rolling. With a dynamic
// rigid body on its object the car hands its velocity to the body (which keeps it on
// the ground); without one it moves its transform itself. `drive_to` steers it to a
// point by itself, for the scenario runner.
#pragma once

#include "platform/core/engine.h"

namespace engine {

class TouchButton;
class TouchStick;

class CarController : public Component {
 public:
  float max_speed = 25.0f;          // forward, units per second
  float max_reverse_speed = 6.0f;
  float acceleration = 8.0f;        // units per second per second at full throttle
  float brake_deceleration = 20.0f;
  float coast_deceleration = 3.0f;
  float turn_rate = 70.0f;          // degrees per second at full steer once rolling

  // Driver input: throttle and brake in [0, 1], steer in [-1, 1] (negative: left).
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  // On-screen controls read as well as the fields (any of them may be unset).
  Handle<TouchButton> gas_pedal;
  Handle<TouchButton> brake_pedal;
  Handle<TouchButton> steer_left;
  Handle<TouchButton> steer_right;
  Handle<TouchStick> steer_stick;

  // Signed speed along the car's forward, units per second.
  float speed() const { return speed_; }
  // Velocity on the ground plane (plus the body's vertical velocity when it has one).
  Vec3 velocity() const;

  // Drives itself toward `target` (height ignored) until within `stop_distance`, then
  // stops. Driver input is ignored meanwhile.
  void drive_to(Vec3 target, float stop_distance = 3.0f);
  bool is_driving_to() const { return autopilot_; }
  bool arrived() const { return arrived_; }
  void cancel_drive_to();
  // Stands the car still and upright, clearing input and any drive-to.
  void reset();
  // Puts the car at `position` at once, standing still (its heading kept).
  void teleport(Vec3 position);

  // Raised when a drive-to arrives.
  Event<void()> reached;

  void update() override;
  void on_disable() override;

 private:
  void apply_velocity(Vec3 flat_velocity, float dt);

  float speed_ = 0;
  Vec3 target_;
  float stop_distance_ = 3.0f;
  bool autopilot_ = false;
  bool arrived_ = false;
};

}  // namespace engine
