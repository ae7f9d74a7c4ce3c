/*
 * Answers ray, capsule and sphere queries against the scene's colliders, and advances the
 * simulation step by step. Queries narrow the scene to candidates by box, then ask the geometry
 * functions for the exact answer. A step runs the registered movers, moves the bodies, sweeps the
 * collider boxes for touching pairs, and compares those pairs with the previous step's to decide
 * which contact calls to make. Colliders and bodies are kept by ascending instance id, and that
 * order settles ties and the order of calls. Contact handlers may destroy objects or start another
 * step, so reporting works through handles and lists that belong to the step.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/app.h"
#include "platform/core/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/geometry.h"

namespace engine {

namespace {

// Solid colliders within this distance of each other count as touching, so that a body
// resting on the ground keeps its contact instead of flickering in and out.
constexpr float kContactSkin = 0.01f;

// Filters for one cast. `exclude` is borrowed, so the vector it points to has to outlive the cast;
// null excludes nothing.
struct CastOptions {
  LayerMask mask = kAllLayers;
  const std::vector<Collider*>* exclude = nullptr;
};

// Hits reach `fn` in scan order, not by distance: first_hit compares them and raycast_all sorts
// them. A direction that normalizes to zero, or a negative or NaN distance, reports nothing, while
// a distance of 0 is still accepted.
template <class Fn>
void for_each_hit(Vec3 origin, Vec3 direction, float max_distance, const CastOptions& opt, Fn&& fn) {
  Vec3 d = direction.normalized();
  if (d == Vec3::zero() || !(max_distance >= 0)) return;
  // A ray of finite length searches the box round it; an endless one the whole scene.
  Bounds reach = std::isfinite(max_distance) ? Bounds::from_min_max(origin, origin)
                                             : Bounds(Vec3::zero(), Vec3::one() * kInfinity);
  // An endless ray keeps the unbounded box, since multiplying a zero component of the direction by
  // infinity would put a NaN into the end point.
  if (std::isfinite(max_distance)) {
    Vec3 end = origin + d * max_distance;
    reach = Bounds::from_min_max(Vec3{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
                                 Vec3{std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)});
  }
  // A finite ray meets no box that stays clear of the box round it by more than any
  // rounding of the box test could make up: those are passed over before that test.
  bool finite = std::isfinite(max_distance) && std::isfinite(origin.x) && std::isfinite(origin.y) &&
                std::isfinite(origin.z);
  Vec3 near_lo = reach.min(), near_hi = reach.max();
  // The slack grows with the size of the numbers, as float rounding does. A ray of length 100
  // whose origin has 50 as its largest coordinate gets 1e-4 * (1 + 100 + 50) = 0.0151, and a box
  // reaching out to 200 adds another 0.02 below.
  float slack = 1e-4f * (1.0f + (finite ? max_distance : 0.0f) +
                         std::max({std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)}));
  auto clear_of_reach = [&](const Bounds& b) {
    Vec3 lo = b.min(), hi = b.max();
    if (!(std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) &&
          std::isfinite(hi.y) && std::isfinite(hi.z))) {
      // The comparisons below can't be relied on for infinite or NaN corners, so such a box is
      // left to the full test.
      return false;
    }
    float m = slack + 1e-4f * std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                        std::fabs(hi.y), std::fabs(hi.z)});
    return lo.x > near_hi.x + m || hi.x < near_lo.x - m || lo.y > near_hi.y + m || hi.y < near_lo.y - m ||
           lo.z > near_hi.z + m || hi.z < near_lo.z - m;
  };
  // Nothing below runs game code: the scene is scanned in place.
  PhysicsScene::current().scan_candidates(reach, [&](Collider* c) {
    // The tests run from cheap to costly: flags and layer, the exclusion list, the boxes, and last
    // the shape itself.
    if (c->is_trigger || !mask_has(opt.mask, c->layer())) return;
    if (opt.exclude && std::find(opt.exclude->begin(), opt.exclude->end(), c) != opt.exclude->end()) return;
    const Bounds& box = c->bounds();
    if (finite && clear_of_reach(box)) return;
    if (!geometry::ray_meets_bounds(box, origin, d, max_distance)) return;
    const WorldShape& s = c->world_shape();
    // Without this a cast that begins inside a collider, or within 1e-5 of its surface, would
    // report that collider at once instead of what lies beyond it.
    if (geometry::distance_to(s, origin) <= 1e-5f) return;  // the ray starts inside it
    auto r = geometry::raycast(s, origin, d, max_distance);
    if (!r) return;
    RaycastHit hit;
    hit.collider = c;
    hit.point = r->point;
    hit.normal = r->normal;
    hit.distance = r->distance;
    fn(hit);
  });
}

// Has to look at every hit, because for_each_hit gives no order of distance; the strict comparison
// keeps the one found first.
std::optional<RaycastHit> first_hit(Vec3 origin, Vec3 direction, float max_distance, const CastOptions& opt) {
  std::optional<RaycastHit> best;
  for_each_hit(origin, direction, max_distance, opt, [&](const RaycastHit& h) {
    if (!best || h.distance < best->distance) best = h;  // ties: the earlier collider
  });
  return best;
}

Vec3 body_velocity(Collider* c) { return c ? velocity_of(*c) : Vec3::zero(); }

// The first of `candidates` (called with a visitor) that the capsule meets.
template <class Scan>
std::optional<RaycastHit> first_capsule_hit(const WorldShape& capsule, Vec3 dir, float max_distance, float skin,
                                            Scan&& scan) {
  std::optional<RaycastHit> best;
  scan([&](Collider* c) {
    auto r = geometry::capsule_sweep(capsule, dir, max_distance, skin, c->world_shape());
    // Writing the test as a negated less-than also turns away a NaN distance once there is a best
    // hit.
    if (!r || (best && !(r->distance < best->distance))) return;  // ties: the earlier collider
    RaycastHit hit;
    hit.collider = c;
    hit.point = r->point;
    hit.normal = r->normal;
    hit.distance = r->distance;
    best = hit;
  });
  return best;
}

// The box a capsule sweeps through.
Bounds swept_bounds(const WorldShape& capsule, Vec3 dir, float distance, float skin) {
  // Joins the box at the start with the same box at the end, then widens it by the skin and a
  // little more for rounding. A capsule with extents (0.5, 1, 0.5) moving 3 along x with a skin of
  // 0.01 gives (2, 1, 0.5), then (2.011, 1.011, 0.511). `distance` must be finite, or the centre
  // of the second box is not a number.
  Bounds from = geometry::bounds_of(capsule);
  Bounds to(from.center + dir * distance, from.extents);
  from.encapsulate(to);
  from.extents += Vec3::one() * (skin + 1e-3f);
  return from;
}

// Calls `visit` with the live solids of `mask` whose boxes reach into `box`, but for
// those `passes` accepts. Nothing here runs game code: the scene is scanned in place.
template <class Visit>
void visit_solids(const Bounds& box, LayerMask mask, const std::function<bool(const Collider&)>& passes,
                  Visit&& visit) {
  PhysicsScene::current().scan_candidates(box, [&](Collider* c) {
    // The scan may offer colliders whose boxes miss `box`, so the boxes are compared here, before
    // the caller's filter is asked. An empty `passes` lets every remaining solid through to
    // `visit`.
    if (c->is_trigger || !mask_has(mask, c->layer()) || !c->bounds().intersects(box)) return;
    if (passes && passes(*c)) return;
    visit(c);
  });
}

// The controller flag wins over a body, so a controller that also has a body still counts as
// Motion::Controller. A collider with neither is static.
Motion motion_from(bool controller, const RigidBody* body) {
  if (controller) return Motion::Controller;
  if (!body) return Motion::Static;
  return body->is_dynamic() ? Motion::Dynamic : Motion::Kinematic;
}

// Moves a shape as far as `cast` allows, then turns what is left of the motion along the face it
// met, for at most four casts. With motion (3, 0, 4) and a hit at distance 2 on a face with normal
// (-1, 0, 0), the shape moves (1.2, 0, 1.6); (1.8, 0, 2.4) remains, its part into the face is
// -1.8, and the slide goes on with (0, 0, 2.4). A collider met in several passes appears in `hits`
// once for each.
template <class Cast>
Physics::Slide slide_with(const WorldShape& start, Vec3 motion, Cast&& cast) {
  Physics::Slide out;
  // A motion with no vertical part has to stay level, so slopes are treated as upright walls:
  // their normals lose y and the slide can't climb or sink along them.
  const bool flat = motion.y == 0;
  WorldShape at = start;
  Vec3 remaining = motion;
  Vec3 first_normal;
  bool have_first = false;
  for (int i = 0; i < 4; ++i) {
    float len = remaining.magnitude();
    // Also ends the loop when the length is NaN, and keeps the division below away from zero.
    if (!(len > 1e-7f)) break;
    Vec3 dir = remaining / len;
    std::optional<RaycastHit> hit = cast(at, dir, len);
    if (!hit) {
      out.moved += remaining;
      break;
    }
    Vec3 step = dir * hit->distance;
    out.moved += step;
    // All three points move together, because the next cast starts from this shape and each of
    // them describes its position.
    at.a += step;
    at.b += step;
    at.center += step;
    out.hits.push_back(hit->collider);
    remaining = dir * (len - hit->distance);
    Vec3 n = hit->normal;
    if (flat) n.y = 0;
    n = n.normalized();
    // In a level slide a floor or ceiling with a vertical normal has nothing left once y is
    // dropped. There is no direction to slide in, so the move ends with the distance gained so
    // far.
    if (n == Vec3::zero()) break;
    float into = Vec3::Dot(remaining, n);
    if (into < 0) remaining -= n * into;
    // `first_normal` is the face met in the pass before this one. If sliding along the new face
    // would push back into that one, the motion is caught between the two.
    if (have_first && Vec3::Dot(remaining, first_normal) < 0) {
      // In a corner: along the crease of the two faces, or nowhere when it is upright.
      Vec3 crease = Vec3::Cross(first_normal, n);
      float c2 = crease.sqrMagnitude();
      // The crease is not of unit length, so the projection divides by its squared length. Nearly
      // parallel faces give a crease too short to divide by, and in a level slide both normals are
      // horizontal, which makes the crease vertical; both cases stop the motion.
      remaining = flat || c2 < 1e-8f ? Vec3::zero() : crease * (Vec3::Dot(remaining, crease) / c2);
    }
    if (flat) remaining.y = 0;
    first_normal = n;
    have_first = true;
  }
  return out;
}

// Components of a collider's own object that take contact calls of `phase`, held by
// handle so that a handler may destroy anything, its own object included.
std::vector<Handle<Component>> receivers(GameObject& go, uint32_t phase) {
  // Handles are collected before any handler runs, so the caller's loop does not walk the object's
  // component list while handlers change it.
  std::vector<Handle<Component>> out;
  bool any = false;
  for (auto& c : go.components()) any = any || (c->phases() & phase);
  if (!any) return out;  // most contacts touch walls and floors that take no calls
  for (auto& c : go.components()) {
    if ((c->phases() & phase) && !c->is_destroying()) out.emplace_back(c.get());
  }
  return out;
}

bool both_live(const Handle<Collider>& a, const Handle<Collider>& b) {
  Collider* x = a.get();
  Collider* y = b.get();
  return x && y && x->is_live() && y->is_live();
}

// One side of a contact: the collider while its handle still resolves.
struct Side {
  // Refers to the handle inside a contact entry, so the list holding that entry must stay
  // unchanged while the side is in use. `ptr` may be followed only while the handle is alive in
  // the registry, which is what get() checks.
  const Handle<Collider>& handle;
  Collider* ptr;
  Collider* get(const Registry& reg) const { return handle.alive_in(reg) ? ptr : nullptr; }
};

bool both_live(const Side& a, const Side& b, const Registry& reg) {
  Collider* x = a.get(reg);
  Collider* y = b.get(reg);
  return x && y && x->is_live() && y->is_live();
}

enum class TriggerCall { Enter, Stay, Exit };

// Trigger calls go to the components of the collider's own object that take them, as
// they were when the call began: a handler may destroy anything, its own object
// included, and components added meanwhile wait for the next call.
void call_receivers(TriggerCall kind, const Collider::Receiver* list, size_t n, const Side& self, const Side& other,
                    const Registry& reg) {
  bool called = false;  // until a handler has run, nothing can have changed the sides
  for (size_t i = 0; i < n; ++i) {
    // The handle is checked before the stored pointer is touched, since an earlier handler in this
    // loop may have destroyed the component.
    Component* c = list[i].handle.alive_in(reg) ? list[i].component : nullptr;
    if (!c || !c->is_active_and_enabled()) continue;
    // A stay call a component does not take itself would do nothing.
    if (kind == TriggerCall::Stay && !(c->phases() & kPhaseTriggerStay)) continue;
    if (called && !both_live(self, other, reg)) continue;
    called = true;
    // Reading `ptr` directly relies on the checks before it: deliver_trigger has found both sides
    // live before the first call, and both_live tests them again before each later one.
    Collider& o = *other.ptr;
    switch (kind) {
      case TriggerCall::Enter:
        c->on_trigger_enter(o);
        break;
      case TriggerCall::Stay:
        c->on_trigger_stay(o);
        break;
      case TriggerCall::Exit:
        c->on_trigger_exit(o);
        break;
    }
  }
}

void deliver_trigger(TriggerCall kind, const Side& self, const Side& other, const Registry& reg, const World& world) {
  Collider* me = self.get(reg);
  if (!me) return;
  const std::vector<Collider::Receiver>& all = me->trigger_receivers(world);
  if (all.empty()) return;  // most contacts touch walls and floors
  Collider* you = other.get(reg);
  if (!you || !me->is_live() || !you->is_live()) return;
  // The receivers are copied because a handler may change or destroy the collider that owns the
  // list. A single receiver is copied to the stack, which spares the common case an allocation.
  if (all.size() == 1) {
    Collider::Receiver one = all[0];
    call_receivers(kind, &one, 1, self, other, reg);
  } else {
    std::vector<Collider::Receiver> copy = all;
    call_receivers(kind, copy.data(), copy.size(), self, other, reg);
  }
}

void deliver_collision(const Handle<Collider>& self, const Handle<Collider>& other, Vec3 contact) {
  if (!both_live(self, other)) return;
  Collision info;
  info.collider = other;
  info.rigidbody = other->attached_rigidbody();
  // The velocity is that of the other collider as seen from this one: 3 along x for the other and
  // 1 for this one gives 2. The two calls for a pair therefore get opposite values.
  info.relative_velocity = body_velocity(other.get()) - body_velocity(self.get());
  info.contact_point = contact;
  for (auto& h : receivers(self->game_object(), kPhaseCollisions)) {
    Component* c = h.get();
    // Checked again for every component, as the handler before it may have switched off or
    // destroyed the component or either collider.
    if (!c || !c->is_active_and_enabled() || !both_live(self, other)) continue;
    c->on_collision_enter(info);
  }
}

}  // namespace

LayerMask layer_mask(std::initializer_list<std::string_view> names) {
  LayerMask m = 0;
  for (auto n : names) m |= layer_bit(layer_from_name(n));
  return m;
}

// ----------------------------------------------------------------------------- queries

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask) {
  CastOptions opt;
  opt.mask = mask;
  return first_hit(origin, direction, max_distance, opt);
}

// On a miss `hit` keeps whatever the caller had in it.
bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance, LayerMask mask) {
  auto r = raycast(origin, direction, max_distance, mask);
  if (!r) return false;
  hit = *r;
  return true;
}

std::vector<RaycastHit> Physics::raycast_all(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask) {
  CastOptions opt;
  opt.mask = mask;
  std::vector<RaycastHit> out;
  for_each_hit(origin, direction, max_distance, opt, [&](const RaycastHit& h) { out.push_back(h); });
  // The stable sort leaves hits at equal distances in scan order, so results do not shuffle
  // between runs.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

// Colliders that already contain `from` do not block the line, and two equal points give a zero
// direction and so false.
bool Physics::linecast(Vec3 from, Vec3 to, LayerMask mask) {
  return raycast(from, to - from, (to - from).magnitude(), mask).has_value();
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 center, float radius, LayerMask mask, bool include_triggers) {
  std::vector<Collider*> out;
  // A radius of 0 tests a point; negative and NaN radii find nothing.
  if (!(radius >= 0)) return out;
  WorldShape probe;
  probe.kind = WorldShape::Kind::Sphere;
  probe.center = probe.a = probe.b = center;
  probe.radius = radius;
  Bounds pb = geometry::bounds_of(probe);
  PhysicsScene::current().scan_candidates(pb, [&](Collider* c) {
    if ((c->is_trigger && !include_triggers) || !mask_has(mask, c->layer())) return;
    if (!c->bounds().intersects(pb)) return;
    if (geometry::overlap(probe, c->world_shape(), 0)) out.push_back(c);
  });
  return out;
}

std::optional<RaycastHit> Physics::capsule_cast(Vec3 a, Vec3 b, float radius, Vec3 direction, float max_distance,
                                               LayerMask mask, const std::function<bool(const Collider&)>& passes) {
  Vec3 dir = direction.normalized();
  if (dir == Vec3::zero() || !(max_distance >= 0) || !(radius >= 0)) return std::nullopt;
  WorldShape capsule;
  capsule.kind = WorldShape::Kind::Capsule;
  capsule.a = a;
  capsule.b = b;
  capsule.center = (a + b) * 0.5f;
  capsule.radius = radius;
  // An endless cast is cut to a million units, because the swept box needs a finite length to have
  // a centre.
  float reach = std::isfinite(max_distance) ? max_distance : 1e6f;
  return first_capsule_hit(capsule, dir, reach, 0.0f, [&](auto&& visit) {
    visit_solids(swept_bounds(capsule, dir, reach, 0.0f), mask, passes, visit);
  });
}

// Each pass of the slide searches the scene anew with the box of its own leg, so a collider
// reached only after turning along a wall is found as well.
Physics::Slide Physics::slide_capsule(const WorldShape& capsule, Vec3 motion, float skin, LayerMask mask,
                                      const std::function<bool(const Collider&)>& passes) {
  return slide_with(capsule, motion, [&](const WorldShape& at, Vec3 dir, float len) {
    return first_capsule_hit(at, dir, len, skin, [&](auto&& visit) {
      visit_solids(swept_bounds(at, dir, len, skin), mask, passes, visit);
    });
  });
}

// Slides against a list gathered beforehand instead of searching the scene. The pointers must stay
// valid throughout the call; colliders in the list that are off or have become triggers are passed
// over, and no layer mask is applied.
Physics::Slide Physics::slide_capsule_among(const WorldShape& capsule, Vec3 motion, float skin,
                                            const std::vector<Collider*>& among) {
  return slide_with(capsule, motion, [&](const WorldShape& at, Vec3 dir, float len) {
    return first_capsule_hit(at, dir, len, skin, [&](auto&& visit) {
      Bounds box = swept_bounds(at, dir, len, skin);
      for (Collider* c : among) {
        if (c->is_live() && !c->is_trigger && c->bounds().intersects(box)) visit(c);
      }
    });
  });
}

// The controller test must come first, as it is what allows the cast. A collider that is no
// controller and has no body counts as standing still.
Vec3 velocity_of(const Collider& c) {
  if (c.is_character_controller()) return static_cast<const CharacterController&>(c).velocity();
  RigidBody* b = c.attached_rigidbody();
  return b ? b->motion_velocity() : Vec3::zero();
}

Vec3 Physics::gravity() { return PhysicsScene::current().gravity; }
void Physics::set_gravity(Vec3 g) { PhysicsScene::current().gravity = g; }
void Physics::step(float dt) { PhysicsScene::current().step(dt); }

// ------------------------------------------------------------------------ PhysicsScene

PhysicsScene& PhysicsScene::current() { return app().global<PhysicsScene>(); }

// Inserts at the place that keeps ids ascending, which the binary search here depends on. Adding a
// collider twice changes nothing, and the counter rises only for a real insertion, which makes
// both the grid and the sweep look at the list again.
void PhysicsScene::add(Collider* c) {
  uint64_t id = c->instance_id();
  auto it = std::lower_bound(colliders_.begin(), colliders_.end(), id,
                             [](const Entry& e, uint64_t v) { return e.id < v; });
  if (it != colliders_.end() && it->id == id) return;
  colliders_.insert(it, Entry{id, Handle<Collider>(c), c});
  ++add_count_;
}

namespace {
// Rounds down rather than toward zero: half a cell below zero belongs to cell -1, while a plain
// cast would merge it into cell 0.
int64_t grid_coord(float v) { return static_cast<int64_t>(std::floor(v / PhysicsScene::kGridCell)); }
// Packs the low 32 bits of both coordinates into one key. The cast to unsigned keeps a negative z
// from spreading its sign bits over the half that holds x: (-1, 2) becomes 0xFFFFFFFF00000002.
uint64_t grid_key(int64_t x, int64_t z) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}
// A collider covering 8 by 8 cells is still filed in each of them; at 9 by 8, which is 72, it goes
// to the `huge` list that every grid query includes.
constexpr int64_t kMaxCellsPerCollider = 64;
constexpr int64_t kMaxCellsPerQuery = 1024;
}  // namespace

// Rebuilds the grid at most once for each combination of frame, step and number of additions. In
// between, a collider stays filed under the box it had, widened by kGridMargin, so one that moves
// by less than that margin is still in its cells.
void PhysicsScene::refresh_grid() {
  int64_t frame = app().time().frame_count();
  if (grid_.frame == frame && grid_.steps == step_count_ && grid_.adds == add_count_) return;
  grid_.frame = frame;
  grid_.steps = step_count_;
  grid_.adds = add_count_;
  grid_.items.clear();
  grid_.cells.clear();
  grid_.huge.clear();
  // Every collider, on or off: one switched on later in the frame is still found.
  size_t n = 0;
  for (auto& e : colliders_) n += e.collider ? 1 : 0;
  grid_.active = n >= kGridMinColliders;
  if (!grid_.active) return;
  for (auto& e : colliders_) {
    Collider* c = e.collider.get();
    if (!c) continue;
    uint32_t index = static_cast<uint32_t>(grid_.items.size());
    // Items are added in the order of `colliders_`, so an index also stands for the rank by id;
    // grid_candidates relies on this when it sorts.
    grid_.items.emplace_back(c);
    Bounds b = c->bounds();
    Vec3 lo = b.min() - Vec3::one() * kGridMargin, hi = b.max() + Vec3::one() * kGridMargin;
    // Cells divide x and z only, so y may be unbounded. Infinite or NaN values in the other two
    // can't be turned into cell numbers.
    if (!std::isfinite(lo.x) || !std::isfinite(lo.z) || !std::isfinite(hi.x) || !std::isfinite(hi.z)) {
      grid_.huge.push_back(index);
      continue;
    }
    int64_t x0 = grid_coord(lo.x), x1 = grid_coord(hi.x), z0 = grid_coord(lo.z), z1 = grid_coord(hi.z);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerCollider) {
      grid_.huge.push_back(index);
      continue;
    }
    for (int64_t x = x0; x <= x1; ++x) {
      for (int64_t z = z0; z <= z1; ++z) grid_.cells[grid_key(x, z)].push_back(index);
    }
  }
  // Stamps and mark start together at 0. Each query raises the mark first, so a fresh stamp never
  // looks as if it had been taken.
  grid_.stamp.assign(grid_.items.size(), 0);
  grid_.mark = 0;
}

// Fills `grid_.found` with the indices of colliders filed near `box`. On false, for an unbounded
// box or one over more than 1024 cells, `found` still holds an earlier query's result and must not
// be read.
bool PhysicsScene::grid_candidates(const Bounds& box) {
  Vec3 lo = box.min(), hi = box.max();
  if (!std::isfinite(lo.x) || !std::isfinite(lo.z) || !std::isfinite(hi.x) || !std::isfinite(hi.z)) return false;
  int64_t x0 = grid_coord(lo.x), x1 = grid_coord(hi.x), z0 = grid_coord(lo.z), z1 = grid_coord(hi.z);
  if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerQuery) return false;
  // When the counter wraps round to 0, stamps from old queries could match new marks, so they are
  // wiped and counting restarts at 1.
  if (++grid_.mark == 0) {
    std::fill(grid_.stamp.begin(), grid_.stamp.end(), 0);
    grid_.mark = 1;
  }
  grid_.found.clear();
  auto take = [&](uint32_t i) {
    // A collider is filed in every cell it covers, and the stamp makes it count once however many
    // of those cells the query visits.
    if (grid_.stamp[i] == grid_.mark) return;
    grid_.stamp[i] = grid_.mark;
    grid_.found.push_back(i);
  };
  for (uint32_t i : grid_.huge) take(i);
  for (int64_t x = x0; x <= x1; ++x) {
    for (int64_t z = z0; z <= z1; ++z) {
      auto it = grid_.cells.find(grid_key(x, z));
      if (it == grid_.cells.end()) continue;
      for (uint32_t i : it->second) take(i);
    }
  }
  // Puts the candidates back in id order, whatever cells they came from; casts that keep the
  // earlier of two equal hits depend on it.
  std::sort(grid_.found.begin(), grid_.found.end());
  return true;
}

void PhysicsScene::add(RigidBody* b) {
  uint64_t id = b->instance_id();
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), id,
                             [](const BodyEntry& e, uint64_t v) { return e.id < v; });
  if (it != bodies_.end() && it->id == id) return;
  bodies_.insert(it, BodyEntry{id, Handle<RigidBody>(b)});
}

std::vector<Collider*> PhysicsScene::live_colliders() {
  std::vector<Collider*> out;
  out.reserve(colliders_.size());
  bool stale = false;
  for (auto& e : colliders_) {
    Collider* c = e.collider.get();
    if (!c) {
      stale = true;
      continue;
    }
    if (c->is_live()) out.push_back(c);
  }
  // Entries whose collider is gone are erased after the loop, as erasing inside it would shift the
  // entries being walked. Colliders that are merely switched off stay in the list.
  if (stale) {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](const Entry& e) { return !e.collider; }),
                     colliders_.end());
  }
  return out;
}

std::vector<RigidBody*> PhysicsScene::live_bodies() {
  std::vector<RigidBody*> out;
  collect_live_bodies(out);
  return out;
}

// Fills a vector the caller provides, so that move_bodies can reuse the same storage from step to
// step. Dead entries are dropped on the way, as in live_colliders.
void PhysicsScene::collect_live_bodies(std::vector<RigidBody*>& out) {
  out.clear();
  bool stale = false;
  for (auto& e : bodies_) {
    RigidBody* b = e.body.get();
    if (!b) {
      stale = true;
      continue;
    }
    if (b->is_active_and_enabled()) out.push_back(b);
  }
  if (stale) {
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const BodyEntry& e) { return !e.body; }),
                  bodies_.end());
  }
}

// The name is the key: a second mover under the same name is ignored and the first one stays.
void PhysicsScene::add_mover(const std::string& name, std::function<void(float)> fn) {
  for (auto& m : movers_) {
    if (m.first == name) return;
  }
  movers_.emplace_back(name, std::move(fn));
}

void PhysicsScene::step(float dt) {
  if (!(dt > 0)) return;  // no physics while game time stands still
  // Raised before anything moves, since the new number marks the sweep items and pairs of this
  // step and makes the grid out of date. Movers come next, then bodies, so that contacts are found
  // at the positions both have left.
  ++step_count_;
  for (size_t i = 0; i < movers_.size(); ++i) movers_[i].second(dt);
  move_bodies(dt);
  // A step run from inside a contact handler must leave the outer step's lists alone.
  StepLists nested;
  StepLists& lists = depth_ == 0 ? lists_ : nested;
  // Counts the step down again on every way out, an exception from a handler included; otherwise
  // later steps would all be taken for nested ones.
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);
  lists.triggers.clear();
  lists.solids.clear();
  find_contacts(lists.triggers, lists.solids);
  // `swept_` is passed by value: a step started by a handler overwrites the member, while this
  // report must go on comparing with the versions its own contacts were found in.
  report_triggers(lists.triggers, lists.before, swept_);
  report_collisions(lists.solids, lists.before);
}

void PhysicsScene::move_bodies(float dt) {
  std::vector<RigidBody*>& bodies = body_room_;  // nothing here runs game code
  collect_live_bodies(bodies);
  if (bodies.empty()) return;
  bool any_dynamic = std::any_of(bodies.begin(), bodies.end(), [](RigidBody* b) { return b->is_dynamic(); });
  if (any_dynamic) {
    std::unordered_map<RigidBody*, std::vector<Collider*>> shapes;
    for (Collider* c : live_colliders()) {
      if (c->is_trigger) continue;
      RigidBody* b = c->attached_rigidbody();
      if (b && b->is_dynamic()) shapes[b].push_back(c);
    }
    for (RigidBody* b : bodies) {
      Handle<RigidBody> h(b);
      if (!h || !b->is_active_and_enabled() || !b->is_dynamic()) continue;
      static const std::vector<Collider*> kNone;
      auto it = shapes.find(b);
      const std::vector<Collider*>& own = it == shapes.end() ? kNone : it->second;
      // Integrate this body.
      Vec3 v = b->velocity + b->pending_acceleration_ * dt;
      // Gathered acceleration acts for one step and must be cleared, or it would be applied again
      // in the next.
      b->pending_acceleration_ = Vec3::zero();
      if (b->use_gravity) v += gravity * dt;
      // With a drag of 2 and a dt of 0.02 the velocity keeps 0.96 of itself. A drag of 60 would
      // give -0.2 and turn the body round, so the factor stops at 0.
      if (b->drag > 0) v *= std::max(0.0f, 1.0f - b->drag * dt);
      Vec3 pos = b->transform().position();
      // A body without solid colliders is treated as a point at its position.
      Bounds box(pos, Vec3::zero());
      bool have_box = false;
      for (Collider* c : own) {
        Bounds cb = c->bounds();
        if (!have_box) {
          box = cb;
          have_box = true;
        } else {
          box.encapsulate(cb);
        }
      }
      Vec3 d = v * dt;
      // Taken before landing clears the downward part, so the speed of the fall is still known
      // after the body has come to rest.
      b->moved_velocity_ = v;
      float bottom = box.min().y;
      float dy = d.y;
      bool grounded = false;
      // Looks for ground with one ray, down through the middle of the box at its new x and z,
      // starting `step_height` above the bottom. With a bottom at 1.0, a step height of 0.3 and
      // d.y of -0.1, it runs from 1.3 to just below 0.9. A ledge at 1.2 is hit, so dy becomes +0.2
      // and the body is lifted onto it. A rising body skips this and is not grounded.
      if (d.y <= 0) {
        Vec3 origin{box.center.x + d.x, bottom + step_height, box.center.z + d.z};
        CastOptions opt;
        // The ray passes through the body's own space, so its own colliders must not count as
        // ground.
        opt.exclude = &own;
        auto hit = first_hit(origin, Vec3::down(), step_height - d.y + 1e-4f, opt);
        if (hit && bottom + d.y <= hit->point.y) {
          dy = hit->point.y - bottom;
          v.y = 0;
          grounded = true;
        }
      }
      b->grounded_ = grounded;
      b->velocity = v;
      b->transform().set_position(pos + Vec3{d.x, dy, d.z});
    }
  }
  for (RigidBody* b : bodies) {
    Handle<RigidBody> h(b);
    if (!h) continue;
    Vec3 p = b->transform().position();
    // Measured from the change in position, so it also covers bodies moved by other code: 0.1 in a
    // step of 0.02 gives 5. The first step has nothing to compare with and gives zero. The
    // division relies on step() having refused a dt of 0.
    b->observed_velocity_ = b->has_last_position_ ? (p - b->last_position_) / dt : Vec3::zero();
    b->last_position_ = p;
    b->has_last_position_ = true;
  }
}

// Looks a pair up by linear probing. A first id of 0 marks an empty slot, so real ids must not be
// 0. The table is kept at most half full, so the probe is sure to meet a free slot: 64 slots take
// 32 pairs, and the next call doubles them. The returned reference holds only until the table is
// next rebuilt.
PhysicsScene::PairOverlap& PhysicsScene::PairTable::find_or_add(const PairKey& key, bool& fresh) {
  if ((used_ + 1) * 2 > slots_.size()) grow();
  size_t mask = slots_.size() - 1;
  for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
    PairSlot& s = slots_[i];
    if (s.key == key) {
      fresh = false;
      return s.known;
    }
    if (s.key.first == 0) {
      s.key = key;
      s.known = PairOverlap{};
      ++used_;
      fresh = true;
      return s.known;
    }
  }
}

// Copies the wanted entries into a new table, as removing one in place would break the probe
// chains running through it. `size` must be a power of two, because the mask stands in for a
// remainder.
template <class Keep>
void PhysicsScene::PairTable::rebuild(size_t size, Keep keep) {
  std::vector<PairSlot> old = std::move(slots_);
  slots_.assign(size, PairSlot{});
  used_ = 0;
  size_t mask = size - 1;
  for (const PairSlot& o : old) {
    if (o.key.first == 0 || !keep(o)) continue;
    size_t i = hash(o.key) & mask;
    while (slots_[i].key.first != 0) i = (i + 1) & mask;
    slots_[i] = o;
    ++used_;
  }
}

void PhysicsScene::PairTable::grow() {
  rebuild(slots_.empty() ? 64 : slots_.size() * 2, [](const PairSlot&) { return true; });
}

// Keeps the pairs last looked up in `step` and sizes the table to be at most a quarter full: 100
// kept pairs need 400 slots, which gives 512.
void PhysicsScene::PairTable::keep_step(uint64_t step) {
  size_t kept = 0;
  for (const PairSlot& o : slots_) kept += o.key.first != 0 && o.known.step == step;
  size_t size = 64;
  while (size < kept * 4) size *= 2;
  rebuild(size, [step](const PairSlot& o) { return o.known.step == step; });
}

// Brings the sweep list up to date in two passes: first the items already there are refreshed or
// dropped, then colliders that have come to life are appended. Body, receivers and shape are each
// read again only when their version or stamp has moved on.
void PhysicsScene::refresh_sweep() {
  const Registry& reg = current_registry();
  const World& world = World::current();
  const Versions now{world.structure_version(), world.activity_version(), add_count_};
  const bool same_world = now == swept_;
  swept_ = now;
  const uint64_t mark = step_count_;
  auto fill = [&](SweepItem& it) {
    Collider* c = it.c;
    // What the collider found through its object holds while nothing was added,
    // removed, re-parented or switched on or off since.
    if (it.structure != now.structure || it.activity != now.activity) {
      it.body = c->attached_rigidbody();
      it.calls = it.stays = false;
      for (const Collider::Receiver& r : c->trigger_receivers(world)) {
        if (!r.component->is_active_and_enabled()) continue;
        it.calls = true;
        it.stays = it.stays || (r.component->phases() & kPhaseTriggerStay);
      }
      it.structure = now.structure;
      it.activity = now.activity;
    }
    Collider::ShapeView view = c->shape_view();
    it.trigger = c->is_trigger;
    it.motion = motion_from(c->is_character_controller(), it.body);
    it.dynamic = it.motion == Motion::Dynamic || it.motion == Motion::Controller;
    // The box follows the shape: one with the same stamp is the same (stamps start at 1).
    if (it.stamp == view.stamp) return;
    Bounds b = *view.bounds;
    // Each box grows by the skin, so two boxes meet when up to 0.02 apart. That is wider than the
    // 0.01 the solid shape test allows, so the sweep does not lose a contact which that test would
    // accept.
    b.extents += Vec3::one() * kContactSkin;
    it.shape = view.shape;
    it.stamp = view.stamp;
    it.lo = b.min();
    it.hi = b.max();
    it.bad = std::isnan(it.lo.x) || std::isnan(it.lo.y) || std::isnan(it.lo.z) || std::isnan(it.hi.x) ||
             std::isnan(it.hi.y) || std::isnan(it.hi.z);
  };
  // Those kept from the last step, while they are live (as they still are when the
  // world has not changed since).
  size_t kept = 0;
  for (size_t i = 0; i < sweep_.size(); ++i) {
    SweepItem& it = sweep_[i];
    bool unchanged = it.structure == now.structure && it.activity == now.activity;
    if (!unchanged && (!it.handle.alive_in(reg) || !it.c->is_live())) continue;
    // The mark on the collider tells the second pass that it is already listed; without it the
    // collider would be added twice.
    it.c->swept_.step = mark;
    fill(it);
    // Closes gaps in place and keeps the items in their sorted order, which find_contacts counts
    // on for a cheap sort.
    if (kept != i) sweep_[kept] = it;
    ++kept;
  }
  sweep_.resize(kept);
  if (same_world) return;  // none can have come to life or gone
  // Then those that have come to life since, in creation order.
  bool stale = false;
  for (auto& e : colliders_) {
    Collider* c = e.get(reg);
    if (!c) {
      stale = true;
      continue;
    }
    if (c->swept_.step == mark || !c->is_live()) continue;
    c->swept_.step = mark;
    SweepItem it{};
    it.c = c;
    it.handle = e.collider;
    it.id = c->instance_id();
    it.object = &c->game_object();
    // A value that differs from the current version on purpose, so that fill() looks up the body
    // and the receivers. The zeroed stamp does the same for the shape.
    it.structure = ~now.structure;
    fill(it);
    sweep_.push_back(it);
  }
  if (stale) {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](const Entry& e) { return !e.collider; }),
                     colliders_.end());
  }
}

// Sorts a list by pair and remembers the permutation. Keys arriving as C, A, B give the order 1,
// 2, 0; when the next step brings the same keys in the same sequence, that order is applied
// without sorting.
void PhysicsScene::sort_contacts(ContactList& list, SortMemo& memo) {
  size_t n = list.size();
  bool same = n == memo.keys.size();
  for (size_t i = 0; same && i < n; ++i) same = list[i].first == memo.keys[i];
  if (!same) {
    memo.keys.resize(n);
    memo.order.resize(n);
    for (size_t i = 0; i < n; ++i) {
      memo.keys[i] = list[i].first;
      memo.order[i] = static_cast<uint32_t>(i);
    }
    std::sort(memo.order.begin(), memo.order.end(), [&](uint32_t a, uint32_t b) { return memo.keys[a] < memo.keys[b]; });
  }
  if (n < 2) return;
  sort_room_.resize(n);
  for (size_t i = 0; i < n; ++i) sort_room_[i] = list[memo.order[i]];
  list.swap(sort_room_);
}

void PhysicsScene::find_contacts(ContactList& triggers, ContactList& solids) {
  refresh_sweep();
  std::vector<SweepItem>& items = sweep_;
  // Two shapes that have not changed since the last step touch as they did then.
  auto shapes_touch = [&](const SweepItem& first, const SweepItem& second, bool trigger) {
    bool fresh = false;
    PairOverlap& known = overlaps_.find_or_add(PairKey{first.id, second.id}, fresh);
    // The kind of contact is part of the test because the margin depends on it: triggers must
    // really overlap, solids may be a skin apart.
    if (fresh || known.stamp_a != first.stamp || known.stamp_b != second.stamp || known.trigger != trigger) {
      known.stamp_a = first.stamp;
      known.stamp_b = second.stamp;
      known.trigger = trigger;
      known.touching = geometry::overlap(*first.shape, *second.shape, trigger ? 0.0f : kContactSkin);
    }
    // Marked even when the answer was already known, since keep_step drops pairs that were not
    // looked up in its step.
    known.step = step_count_;
    return known.touching;
  };
  // Sweep along x or z, whichever the boxes crowd less (their mean length against the
  // span they cover): each box meets the boxes that start before it ends. The list is
  // kept in the last step's order, so a few moves sort it again.
  auto crowding = [&](float Vec3::*axis) {
    // Ten boxes of length 1 spread over 50 units give 0.2, over 5 units 2.0; the axis with the
    // smaller value leaves fewer boxes to compare. Unbounded boxes are left out, as they would
    // spoil the sum and the span.
    float lo = kInfinity, hi = -kInfinity;
    double length = 0;
    for (const SweepItem& it : items) {
      if (!std::isfinite(it.lo.*axis) || !std::isfinite(it.hi.*axis)) continue;
      lo = std::min(lo, it.lo.*axis);
      hi = std::max(hi, it.hi.*axis);
      length += it.hi.*axis - it.lo.*axis;
    }
    return hi > lo ? length / (static_cast<double>(hi) - lo) : 0.0;
  };
  float Vec3::*axis = crowding(&Vec3::z) < crowding(&Vec3::x) ? &Vec3::z : &Vec3::x;
  for (SweepItem& it : items) it.key = it.lo.*axis;
  // Boxes with a NaN go last: they meet nothing.
  auto before = [](const SweepItem& a, const SweepItem& b) {
    // Settled before the keys are compared, because a NaN key compares false both ways and would
    // upset the order. Equal keys fall back on the id, which makes the order definite.
    if (a.bad != b.bad) return b.bad;
    return a.key != b.key ? a.key < b.key : a.id < b.id;
  };
  for (size_t i = 1; i < items.size(); ++i) {
    if (!before(items[i], items[i - 1])) continue;
    SweepItem moving = items[i];
    size_t k = i;
    do {
      items[k] = items[k - 1];
      --k;
    } while (k > 0 && before(moving, items[k - 1]));
    items[k] = moving;
  }
  size_t good = items.size();
  while (good > 0 && items[good - 1].bad) --good;
  // Two static solids never touch: a pair needs a trigger, a dynamic body's collider or
  // a controller, so a collider that is none of them looks only at the ones that are.
  active_.clear();
  // Holds positions in the sorted list, in ascending order, so the sweep below can move through
  // them with a single index.
  for (size_t i = 0; i < good; ++i) {
    if (items[i].trigger || items[i].dynamic) active_.push_back(static_cast<uint32_t>(i));
  }
  auto meet = [&](const SweepItem& cur, const SweepItem& o) {
    if (!(cur.lo.x <= o.hi.x && cur.hi.x >= o.lo.x && cur.lo.y <= o.hi.y && cur.hi.y >= o.lo.y &&
          cur.lo.z <= o.hi.z && cur.hi.z >= o.lo.z)) {
      return;
    }
    // Colliders of one object, or of one body, do not make contacts with each other.
    if (cur.object == o.object) return;
    if (cur.body && cur.body == o.body) return;
    PairContact kind = pair_contact(cur.trigger, cur.motion, o.trigger, o.motion);
    if (kind == PairContact::None) return;
    bool trigger = kind == PairContact::Trigger;
    // The lower id goes first, so a pair has the same key whichever item the sweep reached first:
    // 7 meeting 3 is filed as (3, 7). The overlap memory and the comparison with the last step
    // both need this.
    const SweepItem& first = cur.id < o.id ? cur : o;
    const SweepItem& second = cur.id < o.id ? o : cur;
    if (!shapes_touch(first, second, trigger)) return;
    (trigger ? triggers : solids)
        .emplace_back(PairKey{first.id, second.id},
                      Contact{first.handle, second.handle, first.c, second.c, first.calls, second.calls, first.stays,
                              second.stays});
  };
  size_t next_active = 0;  // the first entry of active_ after i
  for (size_t i = 0; i < good; ++i) {
    while (next_active < active_.size() && active_[next_active] <= i) ++next_active;
    const SweepItem& cur = items[i];
    float end = cur.hi.*axis;
    // An active item looks at everything after it, while a passive one looks only at later active
    // ones. For passive P0, active A1 and passive P2, P0 meets A1, A1 meets P2, and P0 with P2 is
    // skipped. Looking forward only means that no pair is met twice.
    if (cur.trigger || cur.dynamic) {
      for (size_t k = i + 1; k < good && items[k].key <= end; ++k) meet(cur, items[k]);
    } else {
      for (size_t q = next_active; q < active_.size() && items[active_[q]].key <= end; ++q) meet(cur, items[active_[q]]);
    }
  }
  // Pairs whose boxes have drawn apart are forgotten now and then.
  if (step_count_ % kOverlapSweepSteps == 0) overlaps_.keep_step(step_count_);
  // Each pair was met once; the lists go by pair.
  sort_contacts(triggers, trigger_order_);
  sort_contacts(solids, solid_order_);
}

void PhysicsScene::report_triggers(ContactList& now, ContactList& before, Versions found_in) {
  // `before` takes the last step's contacts and `triggers_` a copy of the new ones. The copy
  // matters: a nested step replaces `triggers_` while this one is still walking `now`.
  before.swap(triggers_);
  triggers_ = now;
  const Registry& reg = current_registry();
  const World& world = World::current();
  // A side found with nothing switched on to call has nothing still, while nothing in
  // the world was added, removed or switched on or off since.
  auto deliver = [&](TriggerCall kind, const Side& self, bool calls, const Side& other) {
    if (calls || world.structure_version() != found_in.structure || world.activity_version() != found_in.activity) {
      deliver_trigger(kind, self, other, reg, world);
    }
  };
  // Walks the two lists side by side, which needs both sorted by pair. With (1,2) and (1,5) before
  // and (1,5) and (3,4) now, the first pair gets an exit, the second a stay and the third an
  // enter.
  auto b = before.begin();
  auto n = now.begin();
  while (b != before.end() || n != now.end()) {
    if (n == now.end() || (b != before.end() && b->first < n->first)) {
      // Ended. A collider that was switched off or destroyed leaves without an exit.
      Side x{b->second.a, b->second.pa}, y{b->second.b, b->second.pb};
      // Exits skip the shortcut above: the flags in this entry date from the previous step and say
      // nothing about the receivers now.
      deliver_trigger(TriggerCall::Exit, x, y, reg, world);
      deliver_trigger(TriggerCall::Exit, y, x, reg, world);
      ++b;
    } else if (b == before.end() || n->first < b->first) {
      Side x{n->second.a, n->second.pa}, y{n->second.b, n->second.pb};
      deliver(TriggerCall::Enter, x, n->second.a_calls, y);
      deliver(TriggerCall::Enter, y, n->second.b_calls, x);
      ++n;
    } else {
      Side x{n->second.a, n->second.pa}, y{n->second.b, n->second.pb};
      deliver(TriggerCall::Stay, x, n->second.a_stays, y);
      deliver(TriggerCall::Stay, y, n->second.b_stays, x);
      ++b;
      ++n;
    }
  }
}

void PhysicsScene::report_collisions(ContactList& now, ContactList& before) {
  before.swap(collisions_);
  collisions_ = now;
  for (auto& [key, contact] : now) {
    auto was = std::lower_bound(before.begin(), before.end(), key, [](const auto& e, const PairKey& k) { return e.first < k; });
    // Only pairs that were not touching in the last step are reported, so a resting contact makes
    // one call and not one per step.
    if (was != before.end() && was->first == key) continue;
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    // A handler called for an earlier pair may have destroyed either collider.
    if (!a || !b) continue;
    WorldShape sa = a->world_shape(), sb = b->world_shape();
    // The contact point lies halfway between a point of each shape. Unit spheres at x = 0 and x =
    // 2.005 give 1 and 1.005, so the point is at 1.0025. It is worked out before the first call,
    // and both sides get the same one.
    Vec3 pa = geometry::closest_point(sa, sb.center);
    Vec3 pb = geometry::closest_point(sb, pa);
    Vec3 point = (pa + pb) * 0.5f;
    deliver_collision(contact.a, contact.b, point);
    deliver_collision(contact.b, contact.a, point);
  }
}

// May be called repeatedly for the same world: the name check keeps the step from being
// registered, and so run, twice. The scene is looked up on each run and not captured.
void ensure_physics_system() {
  World& w = World::current();
  if (!w.has_system("physics")) {
    w.add_system(SystemPhase::Physics, "physics", [] { PhysicsScene::current().step(delta_time()); });
  }
}

}  // namespace engine
