#include "platform/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/physics/physics.h"

namespace engine {

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

struct NavigationSystem {
  std::vector<Handle<NavMeshAgent>> agents;  // creation order

  static NavigationSystem& get() { return app().global<NavigationSystem>(); }

  void add(NavMeshAgent* a) {
    agents.erase(std::remove_if(agents.begin(), agents.end(), [](const Handle<NavMeshAgent>& h) { return !h; }),
                 agents.end());
    uint64_t id = a->instance_id();
    auto it = std::lower_bound(agents.begin(), agents.end(), id, [](const Handle<NavMeshAgent>& h, uint64_t v) {
      return h->instance_id() < v;
    });
    if (it != agents.end() && it->get() == a) return;
    agents.insert(it, Handle<NavMeshAgent>(a));
  }

  void run(float dt) {
    agents.erase(std::remove_if(agents.begin(), agents.end(), [](const Handle<NavMeshAgent>& h) { return !h; }),
                 agents.end());
    auto snapshot = agents;
    for (auto& h : snapshot) {
      NavMeshAgent* a = h.get();
      if (a && a->is_active_and_enabled()) a->step(dt);
    }
  }
};

bool NavMeshAgent::usable(const char* call) const {
  if (is_active_and_enabled()) return true;
  std::fprintf(stderr, "engine: %s on the inactive navigation agent of '%s' does nothing\n", call,
               game_object().name().c_str());
  return false;
}

bool NavMeshAgent::set_destination(Vec3 target) {
  if (!usable("set_destination")) return false;
  destination_ = target;
  has_path_ = true;
  return true;
}

float NavMeshAgent::remaining_distance() const {
  return has_path_ ? flat(destination_ - transform().position()).magnitude() : 0.0f;
}

void NavMeshAgent::set_is_stopped(bool on) {
  if (!usable("set_is_stopped")) return;
  stopped_ = on;
  if (on) velocity_ = Vec3::zero();
}

void NavMeshAgent::reset_path() {
  if (!usable("reset_path")) return;
  has_path_ = false;
  velocity_ = Vec3::zero();
}

bool NavMeshAgent::warp(Vec3 position) {
  if (!usable("warp")) return false;
  has_path_ = false;
  velocity_ = Vec3::zero();
  if (auto* body = get_component<RigidBody>()) {
    body->move_position(position);
  } else {
    transform().set_position(position);
  }
  return true;
}

void NavMeshAgent::awake() {
  ensure_physics_system();
  PhysicsScene::current().add_mover("navigation", [](float dt) { NavigationSystem::get().run(dt); });
  NavigationSystem::get().add(this);
}

void NavMeshAgent::on_disable() { velocity_ = Vec3::zero(); }

void NavMeshAgent::step(float dt) {
  velocity_ = Vec3::zero();
  if (!has_path_ || stopped_) return;
  Transform& t = transform();
  Vec3 pos = t.position();
  Vec3 to = flat(destination_ - pos);
  float dist = to.magnitude();
  if (dist <= std::max(stopping_distance, 1e-3f)) return;
  Vec3 dir = to / dist;
  float travel = std::min(speed * dt, dist - stopping_distance);
  if (travel <= 0) return;
  t.set_position(pos + dir * travel);
  velocity_ = dir * (travel / dt);
  if (update_rotation) {
    Quat want = Quat::LookRotation(dir);
    t.set_rotation(Quat::RotateTowards(t.rotation(), want, angular_speed * dt));
  }
}

}  // namespace engine
