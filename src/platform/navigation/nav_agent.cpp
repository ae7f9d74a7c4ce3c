/*
 * Moves agents along their paths inside the physics step. Setting a destination plans the corners
 * at once; a mover registered with the physics scene then brings the mesh up to date and steps the
 * active agents in order of instance id. A step spends its travel on the corners, lets door leaves
 * bend the motion, and writes position, velocity and rotation. Distances are measured on the
 * ground plane, so the height of a corner plays no part.
 */
#include "platform/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/navigation/navmesh.h"
#include "platform/physics/physics.h"

namespace engine {

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

struct NavigationSystem {
  std::vector<Handle<NavMeshAgent>> agents;  // creation order

  static NavigationSystem& get() { return app().global<NavigationSystem>(); }

  void add(NavMeshAgent* a) {
    // Dead handles must go first, because the search below reads an id through each handle it
    // meets.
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
    NavMesh::update();
    // Read after the update, so agents planned on an older bake see a different count and plan
    // again.
    const int bake = NavMesh::bake_count();
    // A step neither adds nor removes agents (nor bakes again), so the list is walked as
    // it stands; agents gone are dropped after.
    bool gone = false;
    for (const Handle<NavMeshAgent>& h : agents) {
      NavMeshAgent* a = h.get();
      if (!a) gone = true;
      else if (a->is_active_and_enabled()) a->step(dt, bake);
    }
    if (gone) {
      agents.erase(std::remove_if(agents.begin(), agents.end(), [](const Handle<NavMeshAgent>& h) { return !h; }),
                   agents.end());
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
  plan();
  return true;
}

// When no path is found, the destination is kept and the agent stands; the next attempt comes with
// a new bake or a new destination.
void NavMeshAgent::plan() {
  NavMesh::update();
  mesh_bake_ = NavMesh::bake_count();
  corners_ = NavMesh::find_path(transform().position(), destination_);
  path_failed_ = corners_.empty();
}

// From (0, 0) with corners at (3, 0) and (3, 4) on the ground, this gives 3 + 4 = 7.
float NavMeshAgent::remaining_distance() const {
  if (!has_path_ || corners_.empty()) return 0.0f;
  float total = 0;
  Vec3 at = transform().position();
  for (Vec3 c : corners_) {
    total += flat(c - at).magnitude();
    at = c;
  }
  return total;
}

void NavMeshAgent::set_is_stopped(bool on) {
  if (!usable("set_is_stopped")) return;
  stopped_ = on;
  if (on) velocity_ = Vec3::zero();
}

void NavMeshAgent::reset_path() {
  if (!usable("reset_path")) return;
  has_path_ = false;
  corners_.clear();
  velocity_ = Vec3::zero();
  current_speed_ = 0;
}

bool NavMeshAgent::warp(Vec3 position) {
  if (!usable("warp")) return false;
  has_path_ = false;
  corners_.clear();
  velocity_ = Vec3::zero();
  current_speed_ = 0;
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

// The path is kept, so an agent switched on again carries on along it, with any acceleration
// starting from zero.
void NavMeshAgent::on_disable() {
  velocity_ = Vec3::zero();
  current_speed_ = 0;
}

Vec3 NavMeshAgent::round_doors(Vec3 motion) {
  const std::vector<NavMesh::DoorLeaf>& doors = NavMesh::doors();
  if (doors.empty() || motion == Vec3::zero()) return motion;
  // Only a door near the way is looked at closely.
  const Vec3 at = transform().position();
  // The box covers the straight motion and then grows by 1 on every side: a move from x 0 to 0.1
  // is tested from -1 to 1.1.
  Bounds reach = Bounds::from_min_max(at, at);
  reach.encapsulate(Bounds(at + motion, Vec3::zero()));
  reach.extents += Vec3::one() * 1.0f;  // more than any agent's capsule is wide
  std::vector<Collider*> near;
  for (const NavMesh::DoorLeaf& d : doors) {
    if (!d.box.intersects(reach)) continue;
    Collider* c = d.leaf.get();
    if (c && c->is_live()) near.push_back(c);
  }
  if (near.empty()) return motion;
  auto* body = get_component<CapsuleCollider>();
  if (!body || !body->is_live() || body->is_trigger) return motion;
  return Physics::slide_capsule_among(body->world_shape(), motion, 0.005f, near).moved;
}

void NavMeshAgent::step(float dt, int bake) {
  // Cleared first, so that every early return below leaves the agent reported as standing.
  velocity_ = Vec3::zero();
  if (!has_path_) return;
  if (mesh_bake_ != bake) plan();  // the mesh changed under the path
  if (stopped_ || corners_.empty()) {
    current_speed_ = 0;
    return;
  }
  Transform& t = transform();
  Vec3 start = t.position();
  Vec3 pos = start;
  float room = remaining_distance() - stopping_distance;
  if (room <= kArriveTolerance) {
    current_speed_ = 0;
    return;
  }
  current_speed_ = acceleration > 0 ? std::min(speed, current_speed_ + acceleration * dt) : speed;
  // With 7 units left and a stopping distance of 2, room is 5; at speed 3.5 and a dt of 0.02,
  // travel is 0.07.
  float travel = std::min(current_speed_ * dt, room);
  Vec3 heading;
  // Walk the corners; reached ones drop off, the last one stays as the end.
  while (travel > 0 && !corners_.empty()) {
    Vec3 to = flat(corners_.front() - pos);
    float d = to.magnitude();
    // A corner right under the agent gives no direction, so the earlier heading stays and nothing
    // is divided by zero.
    if (d > 1e-6f) heading = to / d;
    if (d <= travel) {
      pos = {corners_.front().x, pos.y, corners_.front().z};
      travel -= d;
      // The last corner is never erased, so the loop has to be left here: at distance 0 it would
      // take nothing more off the travel and never end.
      if (corners_.size() == 1) break;
      corners_.erase(corners_.begin());
    } else {
      pos += heading * travel;
      travel = 0;
    }
  }
  pos = start + round_doors(pos - start);
  t.set_position(pos);
  // Taken from the motion after the doors, so an agent sliding along a leaf reports the slide and
  // not its intended speed.
  velocity_ = (pos - start) / dt;
  if (update_rotation && heading != Vec3::zero()) {
    Quat want = Quat::LookRotation(heading);
    // Turns towards the last corner aimed at, not along a slide; 120 degrees per second and a dt
    // of 0.02 allow 2.4 degrees a step.
    t.set_rotation(Quat::RotateTowards(t.rotation(), want, angular_speed * dt));
  }
}

}  // namespace engine
