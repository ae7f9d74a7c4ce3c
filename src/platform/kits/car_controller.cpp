/*
 * Each update turns either the drive-to state or the driver's input into one set of throttle,
 * brake and steer, works that into the signed speed_, turns the transform and sends the flat
 * velocity through apply_velocity. Both modes share that last stretch, so the same acceleration
 * limits bind them. speed_ is never read back from the body, so whatever stops the body here
 * clears speed_ too, or the next update would drive on.
 */
#include "platform/kits/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/touch_controls.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float yaw_of(Vec3 d) { return std::atan2(d.x, d.z) * kRad2Deg; }
bool held(const Handle<TouchButton>& b) {
  TouchButton* p = b.get();
  return p && p->is_pressed();
}
}  // namespace

Vec3 CarController::velocity() const {
  Vec3 v = flat(transform().forward()).normalized() * speed_;
  if (auto* body = get_component<RigidBody>(); body && body->is_dynamic()) v.y = body->velocity.y;
  return v;
}

void CarController::drive_to(Vec3 target, float stop_distance) {
  target_ = target;
  stop_distance_ = std::max(0.1f, stop_distance);
  autopilot_ = true;
  arrived_ = false;
}

void CarController::cancel_drive_to() { autopilot_ = false; }

void CarController::reset() {
  speed_ = 0;
  throttle = brake = steer = 0;
  autopilot_ = false;
  Vec3 e = transform().euler_angles();
  transform().set_rotation(Quat::Euler(0, e.y, 0));
  if (auto* body = get_component<RigidBody>()) {
    body->velocity = Vec3::zero();
    body->angular_velocity = Vec3::zero();
  }
}

void CarController::teleport(Vec3 position) {
  speed_ = 0;
  autopilot_ = false;
  if (auto* body = get_component<RigidBody>()) {
    body->move_position(position);
    body->velocity = Vec3::zero();
  } else {
    transform().set_position(position);
  }
}

void CarController::on_disable() {
  speed_ = 0;
  if (auto* body = get_component<RigidBody>()) body->velocity = Vec3::zero();
}

// A dynamic body keeps its own vertical velocity, so falling goes on undisturbed.
void CarController::apply_velocity(Vec3 v, float dt) {
  auto* body = get_component<RigidBody>();
  if (body && body->is_dynamic()) {
    body->velocity.x = v.x;
    body->velocity.z = v.z;
  } else {
    transform().set_position(transform().position() + v * dt);
  }
}

void CarController::update() {
  float dt = delta_time();
  if (dt <= 0) return;
  Transform& t = transform();
  float thr, brk, st;
  if (autopilot_) {
    Vec3 to = flat(target_ - t.position());
    float dist = to.magnitude();
    if (dist <= stop_distance_) {
      // State is settled before the event, and update returns right after it, so a handler may
      // call drive_to again.
      autopilot_ = false;
      arrived_ = true;
      speed_ = 0;
      apply_velocity(Vec3::zero(), dt);
      reached.raise();
      return;
    }
    float angle = Mathf::DeltaAngle(yaw_of(flat(t.forward())), yaw_of(to));
    // Full steer from 25 degrees off; 10 degrees gives 0.4.
    st = std::clamp(angle / 25.0f, -1.0f, 1.0f);
    // Slow for sharp turns and for the stop, so the car neither circles nor overshoots.
    float desired = max_speed;
    float a = std::fabs(angle);
    // With the default top speed, 55 degrees off gives 14.5.
    if (a > 20) desired = Mathf::Lerp(max_speed, 4.0f, (a - 20) / 70);
    // With 20 units left and braking at 20 this allows sqrt(400) + 1 = 21. The added 1 keeps the
    // car creeping until it is inside the stop distance.
    desired = std::min(desired, std::sqrt(brake_deceleration * std::max(0.0f, dist - stop_distance_)) + 1.0f);
    // The 0.25 band either side keeps throttle and brake from alternating each frame.
    thr = speed_ < desired - 0.25f ? 1.0f : 0.0f;
    brk = speed_ > desired + 0.25f ? 1.0f : 0.0f;
  } else {
    thr = std::clamp(std::max(throttle, held(gas_pedal) ? 1.0f : 0.0f), 0.0f, 1.0f);
    brk = std::clamp(std::max(brake, held(brake_pedal) ? 1.0f : 0.0f), 0.0f, 1.0f);
    float s = steer + (held(steer_right) ? 1.0f : 0.0f) - (held(steer_left) ? 1.0f : 0.0f);
    if (TouchStick* stick = steer_stick.get()) s += stick->horizontal();
    st = std::clamp(s, -1.0f, 1.0f);
  }
  // Brake wins over throttle when both are held.
  if (brk > 0) {
    if (speed_ > 0) {
      speed_ = std::max(0.0f, speed_ - brake_deceleration * brk * dt);
    } else {
      speed_ = std::max(-max_reverse_speed, speed_ - acceleration * brk * dt);
    }
  } else if (thr > 0) {
    if (speed_ < 0) {
      speed_ = std::min(0.0f, speed_ + brake_deceleration * thr * dt);
    } else {
      speed_ = std::min(max_speed, speed_ + acceleration * thr * dt);
    }
  } else {
    speed_ = Mathf::MoveTowards(speed_, 0, coast_deceleration * dt);
  }
  // Steering reaches full effect at 3 units per second; at 1.5 it is half.
  float rolling = std::clamp(std::fabs(speed_) / 3.0f, 0.0f, 1.0f);
  float yaw = st * turn_rate * dt * rolling * (speed_ < 0 ? -1.0f : 1.0f);
  if (yaw != 0) t.rotate(Vec3::up(), yaw, Space::World);
  apply_velocity(flat(t.forward()).normalized() * speed_, dt);
}

}  // namespace engine
