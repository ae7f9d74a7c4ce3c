/*
 * Places each collider's own settings in the world through its object's transform, and answers
 * point and ray questions on the result. The header's inline getters compare the kept pose and
 * settings with the present ones and call refresh_shape on a difference; that asks the concrete
 * kind for its shape and derives the box from it. Body and receiver lookups are kept separately,
 * under the world's serial and structure version. Both caches are filled from const methods, so a
 * mere query may write to the collider.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/core/world.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// ------------------------------------------------------------------------------ Bounds

bool Bounds::contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vec3 Bounds::closest_point(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  // Extents must not be negative: std::clamp is undefined when its low limit lies above its high
  // one.
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

// Boxes that only share a face, edge or corner count as intersecting.
bool Bounds::intersects(const Bounds& o) const {
  Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::encapsulate(const Bounds& o) {
  Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  *this = from_min_max({std::min(a0.x, b0.x), std::min(a0.y, b0.y), std::min(a0.z, b0.z)},
                       {std::max(a1.x, b1.x), std::max(a1.y, b1.y), std::max(a1.z, b1.z)});
}

// -------------------------------------------------------------------- hits, collisions

GameObject* RaycastHit::game_object() const {
  Collider* c = collider.get();
  return c ? &c->game_object() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

RigidBody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attached_rigidbody() : nullptr;
}

GameObject* Collision::game_object() const {
  // The body comes first, so a collider on a child object reports the body's object here, whereas
  // RaycastHit::game_object gives the collider's own.
  if (RigidBody* b = rigidbody.get()) return &b->game_object();
  Collider* c = collider.get();
  return c ? &c->game_object() : nullptr;
}

Transform* Collision::transform() const {
  GameObject* g = game_object();
  return g ? &g->transform() : nullptr;
}

// ---------------------------------------------------------------------------- Collider

void Collider::check_links(const World& w) const {
  // Both numbers must match: an equal version read from a different world says nothing about these
  // links.
  if (links_.world == w.serial() && links_.structure == w.structure_version()) return;
  links_.world = w.serial();
  links_.structure = w.structure_version();
  // Only the flags fall here. The old pointer and list stay until the next lookup replaces them,
  // so neither may be read before its flag.
  links_.body_known = false;
  links_.receivers_known = false;
}

RigidBody* Collider::attached_rigidbody() const {
  check_links(World::current());
  // A body switched to being destroyed since is passed over from then on (that moves
  // no structure version); nothing nearer can have come without moving it.
  if (links_.body_known && !(links_.body && links_.body->is_destroying())) return links_.body;
  links_.body = nullptr;
  for (const GameObject* g = &game_object(); g && !links_.body; g = g->parent()) links_.body = g->get_component<RigidBody>();
  // A null result is kept too, so a static collider does not climb its ancestors on each call.
  links_.body_known = true;
  return links_.body;
}

const std::vector<Collider::Receiver>& Collider::trigger_receivers() const {
  return trigger_receivers(World::current());
}

const std::vector<Collider::Receiver>& Collider::trigger_receivers(const World& world) const {
  check_links(world);
  if (!links_.receivers_known) {
    links_.receivers.clear();
    for (auto& c : game_object().components()) {
      if (c->phases() & kPhaseTriggers) links_.receivers.push_back({c.get(), Handle<Component>(c.get())});
    }
    links_.receivers_known = true;
  }
  return links_.receivers;
}

// The casts hold only while each class hands the base constructor the kind that matches its own
// type.
Collider::ShapeSettings Collider::shape_settings() const {
  switch (kind_) {
    case WorldShape::Kind::Box:
      return {static_cast<const BoxCollider*>(this)->size, 0, 0, 0};
    case WorldShape::Kind::Sphere:
      return {Vec3{}, static_cast<const SphereCollider*>(this)->radius, 0, 0};
    case WorldShape::Kind::Capsule: {
      const auto* c = static_cast<const CapsuleCollider*>(this);
      return {Vec3{}, c->radius, c->height, static_cast<int>(c->direction)};
    }
  }
  return {};
}

void Collider::refresh_shape() const {
  uint64_t pose = transform().pose_version();
  ShapeSettings settings = shape_settings();
  // One counter serves all colliders. The first stamp given is 1, which leaves 0 to a shape never
  // worked out; relaxed order is enough because only distinct numbers matter.
  static std::atomic<uint64_t> stamps{0};
  cache_.stamp = stamps.fetch_add(1, std::memory_order_relaxed) + 1;
  cache_.shape = compute_world_shape();
  cache_.bounds = geometry::bounds_of(cache_.shape);
  cache_.pose = pose;
  cache_.center = center;
  cache_.settings = settings;
  cache_.valid = true;
}

Vec3 Collider::closest_point(Vec3 p) const { return geometry::closest_point(world_shape(), p); }

// The tolerance takes up rounding: for a box, closest_point goes into box space and back, so even
// an inside point can return slightly moved.
bool Collider::contains(Vec3 p) const { return geometry::distance_to(world_shape(), p) <= 1e-5f; }

std::optional<RaycastHit> Collider::raycast(Vec3 origin, Vec3 direction, float max_distance) const {
  // Normalized first, so the limit and the hit distance are in world units whatever length the
  // caller passes.
  Vec3 d = direction.normalized();
  if (d == Vec3::zero()) return std::nullopt;
  auto r = geometry::raycast(world_shape(), origin, d, max_distance);
  if (!r) return std::nullopt;
  RaycastHit hit;
  hit.collider = const_cast<Collider*>(this);
  hit.point = r->point;
  hit.normal = r->normal;
  hit.distance = r->distance;
  return hit;
}

void Collider::awake() {
  ensure_physics_system();
  PhysicsScene::current().add(this);
}

WorldShape BoxCollider::compute_world_shape() const {
  const Transform& t = transform();
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.center = t.transform_point(center);
  // A mirrored scale must not give a negative half size, which clamp_box could not take: size 2 at
  // scale -3 gives 3.
  s.half = abs3(Vec3::Scale(size, t.lossy_scale())) * 0.5f;
  s.rotation = t.rotation();
  return s;
}

WorldShape SphereCollider::compute_world_shape() const {
  const Transform& t = transform();
  Vec3 sc = abs3(t.lossy_scale());
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  s.center = t.transform_point(center);
  // The largest scale wins, so the sphere stays round: radius 0.5 at scale (1, 2, 1) becomes 1.
  s.radius = std::fabs(radius) * std::max({sc.x, sc.y, sc.z});
  s.a = s.b = s.center;
  return s;
}

WorldShape CapsuleCollider::compute_world_shape() const {
  const Transform& t = transform();
  Vec3 sc = abs3(t.lossy_scale());
  float along, across;
  Vec3 axis;
  switch (direction) {
    case X:
      along = sc.x;
      across = std::max(sc.y, sc.z);
      axis = Vec3::right();
      break;
    case Z:
      along = sc.z;
      across = std::max(sc.x, sc.y);
      axis = Vec3::forward();
      break;
    default:
      along = sc.y;
      across = std::max(sc.x, sc.z);
      axis = Vec3::up();
      break;
  }
  WorldShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.center = t.transform_point(center);
  s.radius = std::fabs(radius) * across;
  // The height includes the caps, so the radius comes off each half: height 2 and radius 0.5 leave
  // 0.5, while height 0.8 would give -0.1 and is held at 0, a sphere.
  float half_segment = std::max(0.0f, std::fabs(height) * along * 0.5f - s.radius);
  Vec3 w = t.rotation() * axis;
  // The end `a` stays on the negative side of the axis: CharacterController::move raises it as the
  // lower end.
  s.a = s.center - w * half_segment;
  s.b = s.center + w * half_segment;
  return s;
}

}  // namespace engine
