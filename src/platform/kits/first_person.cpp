#include "platform/kits/first_person.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/audio/audio_source.h"
#include "platform/kits/touch_controls.h"
#include "platform/kits/weapon_switcher.h"
#include "platform/navigation/navmesh.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"

namespace engine {

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float yaw_of(Vec3 d) { return std::atan2(d.x, d.z) * kRad2Deg; }
}  // namespace

// ---------------------------------------------------------------------------- walker

Vec2 FirstPersonWalker::input() const {
  if (TouchStick* s = stick.get()) return s->axes();
  return move_input;
}

void FirstPersonWalker::walk_to(Vec3 target, float stop_distance, const GameObject* goal) {
  destination_ = target;
  goal_ = goal ? Handle<GameObject>(const_cast<GameObject*>(goal)) : Handle<GameObject>();
  stop_distance_ = std::max(0.0f, stop_distance);
  has_destination_ = true;
  arrived_ = false;
  stuck_ = false;
  slow_frames_ = 0;
  replanned_ = false;
  blocker_.reset();
  plan();
}

void FirstPersonWalker::plan() {
  // Whatever solid stands in the body's height, besides what the mesh already holds
  // (walls, ground) and what it carries, is walked round as it stands now. Doors are
  // walked round too while that leads there; when one shuts the way, the walk goes up
  // to it instead, and ends against it.
  std::vector<WorldShape> things, doors;
  const Vec3 feet = transform().position();
  float step = 0.3f, height = 2.0f;
  if (auto* body = get_component<CharacterController>()) {
    Bounds b = body->bounds();
    step = b.min().y + body->step_offset - feet.y;
    height = b.max().y - feet.y;
  }
  // The body's height all the way down or up to the destination (a walk may start on a
  // lookout and end at a car seat).
  const float low = std::min(feet.y, destination_.y) + step;
  const float high = std::max(feet.y, destination_.y) + height;
  const Transform& self = transform();
  for (Collider* c : PhysicsScene::current().live_colliders()) {
    if (c->is_trigger || c->navigation == NavArea::Walkable || c->navigation == NavArea::Obstacle ||
        c->navigation == NavArea::Footpath ||
        c->transform().is_child_of(self)) {
      continue;
    }
    const Bounds& b = c->bounds();
    if (b.max().y <= low || b.min().y >= high) continue;
    (c->navigation == NavArea::Door ? doors : things).push_back(c->world_shape());
  }
  corners_ = NavMesh::find_path_round(feet, destination_, things);
  if (!doors.empty() && !corners_.empty()) {
    std::vector<WorldShape> all = things;
    all.insert(all.end(), doors.begin(), doors.end());
    std::vector<Vec3> round = NavMesh::find_path_round(feet, destination_, all);
    if (!round.empty() && flat(round.back() - corners_.back()).magnitude() <= 0.5f) corners_ = std::move(round);
  }
  // Headway is measured from here on, once the corners already within reach are passed.
  waypoint(feet);
  best_left_ = way_left(feet);
}

void FirstPersonWalker::stop() {
  has_destination_ = false;
  slow_frames_ = 0;
  current_speed_ = 0;
  velocity_ = Vec3::zero();
  sprinting_ = false;
}

void FirstPersonWalker::teleport(Vec3 position) {
  stop();
  arrived_ = false;
  stuck_ = false;
  blocker_.reset();
  if (auto* body = get_component<RigidBody>()) {
    body->move_position(position);
    body->velocity = Vec3::zero();
  } else {
    transform().set_position(position);
  }
}

void FirstPersonWalker::update() {
  float dt = delta_time();
  sprinting_ = false;
  current_speed_ = 0;
  velocity_ = Vec3::zero();
  if (dt <= 0) return;
  move(dt);
  fall(dt);
}

void FirstPersonWalker::fall(float dt) {
  // The ray starts a little above the feet, so that the ground stood on is found.
  constexpr float kAbove = 0.05f;
  constexpr float kLanded = 0.001f;
  Vec3 feet = transform().position();
  std::optional<RaycastHit> ground = Physics::raycast(feet + Vec3(0, kAbove, 0), Vec3(0, -1, 0));
  float gap = ground ? ground->distance - kAbove : 0;
  if (gap <= kLanded) {
    fall_speed_ = 0;
    return;
  }
  fall_speed_ += -Physics::gravity().y * dt;
  float drop = std::max(0.0f, fall_speed_) * dt;
  if (drop >= gap) {
    fall_speed_ = 0;
    // Landed: on the ground to a tenth of a millimetre, so that the ray's rounding
    // leaves no hair's breadth above or below it.
    float y = std::round(ground->point.y * 1e4f) / 1e4f + 0.0f;
    transform().set_position(Vec3(feet.x, y, feet.z));
    return;
  }
  transform().set_position(feet - Vec3(0, drop, 0));
}

Vec3 FirstPersonWalker::shift(Vec3 motion) {
  if (auto* body = get_component<CharacterController>(); body && body->is_live()) return body->move(motion);
  transform().set_position(transform().position() + motion);
  return motion;
}

Vec3 FirstPersonWalker::waypoint(Vec3 from) {
  // A corner this near counts as passed: the body slides round it, and a door leaf
  // swung open beside it may keep the body from its very point.
  constexpr float kCornerReach = 0.5f;
  // The last corner is the mesh's end of the way; from there the walk goes on to the
  // destination itself (which may lie off the mesh, inside what it walks up to).
  while (!corners_.empty() && flat(corners_.front() - from).magnitude() <= kCornerReach) {
    corners_.erase(corners_.begin());
  }
  return corners_.empty() ? destination_ : corners_.front();
}

float FirstPersonWalker::way_left(Vec3 from) const {
  float left = 0;
  for (const Vec3& corner : corners_) {
    left += flat(corner - from).magnitude();
    from = corner;
  }
  return left + flat(destination_ - from).magnitude();
}

void FirstPersonWalker::move(float dt) {
  Transform& t = transform();
  Vec3 pos = t.position();
  if (has_destination_) {
    Vec3 to = flat(destination_ - pos);
    float dist = to.magnitude();
    if (dist <= stop_distance_) {
      has_destination_ = false;
      arrived_ = true;
      return;
    }
    sprinting_ = sprint_requested();
    float speed = sprinting_ ? sprint_speed : walk_speed;
    Vec3 aim = waypoint(pos);
    Vec3 way = flat(aim - pos);
    float span = way.magnitude();
    if (span < 1e-6f) {
      way = to;
      span = dist;
    }
    float step = std::min(speed * dt, aim == destination_ ? dist : span);
    Vec3 dir = way / span;
    t.set_rotation(Quat::Euler(0, yaw_of(dir), 0));
    Vec3 moved = shift(dir * step);
    const bool free = moved == dir * step;
    velocity_ = free ? dir * (step / dt) : moved / dt;
    current_speed_ = free ? step / dt : moved.magnitude() / dt;
    if ((free && aim == destination_) ? dist - step <= stop_distance_
                                      : flat(destination_ - t.position()).magnitude() <= stop_distance_) {
      has_destination_ = false;
      arrived_ = true;
      return;
    }
    // Walked up against the object he was walking to: he is there.
    auto* body = get_component<CharacterController>();
    if (GameObject* goal = goal_.get(); goal && body && !free) {
      for (const Handle<Collider>& h : body->hits()) {
        if (Collider* c = h.get(); c && c->transform().is_child_of(goal->transform())) {
          stop();
          arrived_ = true;
          return;
        }
      }
    }
    // Hardly any headway for a while: the way is looked for again from here (something
    // may have moved), and if that does not help either, the way is shut. Headway is
    // what the way left has shrunk by, so that a body sliding to and fro against what
    // holds it makes none.
    if (const float left = way_left(t.position()); left <= best_left_ - 0.1f * step) {
      best_left_ = left;
      slow_frames_ = 0;
      replanned_ = false;
    } else if (++slow_frames_ >= kStuckFrames / 2 && !replanned_) {
      replanned_ = true;
      plan();
    }
    if (slow_frames_ >= kStuckFrames) {
      blocker_ = body && !body->hits().empty() ? body->hits().front() : Handle<Collider>();
      stuck_ = true;
      stop();
    }
    return;
  }
  Vec2 in = input();
  float amount = std::min(1.0f, in.magnitude());
  if (amount < 1e-4f) return;
  Vec3 move = flat(t.right()).normalized() * in.x + flat(t.forward()).normalized() * in.y;
  move = move.normalized();
  sprinting_ = sprint_requested() && in.y > 0;
  float speed = (sprinting_ ? sprint_speed : walk_speed) * amount;
  Vec3 motion = move * (speed * dt);
  Vec3 moved = shift(motion);
  const bool free = moved == motion;
  velocity_ = free ? move * speed : moved / dt;
  current_speed_ = free ? speed : moved.magnitude() / dt;
}

void FirstPersonWalker::declare_methods(MethodTable& t) {
  t.add("SetRunBtnValue", &FirstPersonWalker::SetRunBtnValue);
}

// ---------------------------------------------------------------------------- player

void FirstPersonPlayer::started_step() {
  if (on_started) on_started(*this);
}
void FirstPersonPlayer::look_step(Collider& hit) {
  if (on_look) on_look(*this, hit);
}
void FirstPersonPlayer::used_step(Collider& used) {
  if (on_used) on_used(*this, used);
}
void FirstPersonPlayer::normal_crosshair_step() {
  if (on_normal_crosshair) on_normal_crosshair(*this);
}
void FirstPersonPlayer::death_step() {
  if (AudioSource* s = death_sound.get()) s->play();
  if (on_death) on_death(*this);
}

Transform& FirstPersonPlayer::view_transform() const {
  if (GameObject* v = view.get()) return v->transform();
  if (Camera* cam = Camera::main()) return cam->transform();
  return transform();
}

Vec3 FirstPersonPlayer::view_origin() const { return view_transform().position(); }
Vec3 FirstPersonPlayer::view_direction() const { return view_transform().forward(); }

bool FirstPersonPlayer::use_allowed() const {
  if (use_suspended_ || dead_) return false;
  if (FirstPersonWalker* w = walker_.get(); w && w->is_sprinting()) return false;
  if (WeaponSwitcher* ws = weapon_switcher.get(); ws && ws->is_switching()) return false;
  return true;
}

bool FirstPersonPlayer::cast_use_ray(RaycastHit& hit) const {
  if (!use_allowed()) return false;
  float length = reach;
  if (FirstPersonWalker* w = walker_.get()) length += w->use_ray_offset;
  return Physics::raycast(view_origin(), view_direction(), hit, length, use_mask);
}

void FirstPersonPlayer::press_use() {
  use_pressed_ = true;
  use_fire_ = false;
  pressed_ = hit_;
  press_time_ = unscaled_time();
}

void FirstPersonPlayer::release_use() {
  if (!use_pressed_) return;
  use_pressed_ = false;
  if (pressed_ && unscaled_time() - press_time_ <= kTapSeconds) {
    use_fire_ = true;
  } else {
    forget_press();
  }
}

void FirstPersonPlayer::forget_press() {
  pressed_.reset();
  use_pressed_ = false;
  use_fire_ = false;
}

void FirstPersonPlayer::set_use_button(TouchButton* button) {
  if (TouchButton* old = use_button_.get()) {
    old->pressed.remove<&FirstPersonPlayer::press_use>(this);
    old->released.remove<&FirstPersonPlayer::release_use>(this);
  }
  use_button_ = button;
  if (button) {
    button->pressed.add<&FirstPersonPlayer::press_use>(this);
    button->released.add<&FirstPersonPlayer::release_use>(this);
  }
}

TouchButton* FirstPersonPlayer::use_button() const { return use_button_.get(); }

void FirstPersonPlayer::aim_at(const GameObject& target) {
  for (Collider* c : target.get_components_in_children<Collider>(false)) {
    if (c->is_live()) {
      aim_at(c->bounds().center);
      return;
    }
  }
  aim_at(target.transform().position());
}

void FirstPersonPlayer::aim_at(Vec3 point) {
  Transform& v = view_transform();
  Transform& body = transform();
  Vec3 d = point - v.position();
  if (d.sqrMagnitude() < 1e-10f) return;
  if (&v != &body && v.is_child_of(body)) {
    // The body turns about the vertical; the view pitches.
    if (flat(d).sqrMagnitude() > 1e-10f) body.set_rotation(Quat::Euler(0, yaw_of(d), 0));
    d = point - v.position();
    if (d.sqrMagnitude() < 1e-10f) return;
  }
  v.set_rotation(Quat::LookRotation(d));
}

void FirstPersonPlayer::apply_damage(float amount) {
  if (dead_ || !(amount == amount)) return;
  health -= amount;
  if (health < 1) {
    dead_ = true;
    forget_press();
    death_step();
  } else if (on_damaged) {
    on_damaged(*this, amount);
  }
}

void FirstPersonPlayer::awake() {
  walker_ = get_component<FirstPersonWalker>();
  if (!weapon_switcher) weapon_switcher = game_object().get_component_in_children<WeaponSwitcher>(true);
}

void FirstPersonPlayer::start() { started_step(); }

void FirstPersonPlayer::on_disable() { forget_press(); }

void FirstPersonPlayer::on_destroy() { set_use_button(nullptr); }

void FirstPersonPlayer::update() {
  RaycastHit hit;
  bool got = cast_use_ray(hit);
  hit_ = got ? hit.collider : Handle<Collider>();
  Collider* c = hit_.get();
  // A press counts only while its collider stays under the ray.
  if (pressed_ && pressed_.get() != c) forget_press();
  if (c && c->game_object().compare_tag("Usable")) {
    Handle<Collider> target = hit_;
    look_step(*c);
    if (use_fire_ && target && pressed_ == target) {
      Collider& used = *target;
      Handle<GameObject> used_object(&used.game_object());
      forget_press();
      used_object->send_message_upwards("PickUpItem", &game_object());
      if (used_object) used_object->send_message_upwards("ActivateObject");
      if (target) used_step(*target);
    }
    reticle_ = Reticle::PickUp;
  } else if (reticle_ == Reticle::PickUp) {
    reticle_ = Reticle::Normal;
    normal_crosshair_step();
  }
  // A release that found nothing to use is spent.
  if (use_fire_) forget_press();
}

void FirstPersonPlayer::declare_methods(MethodTable& t) { t.add("apply_damage", &FirstPersonPlayer::apply_damage); }

}  // namespace engine
