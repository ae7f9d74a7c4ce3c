// Scene queries (ray casts, overlap spheres, capsule sweeps) and the physics step: bodies
// move, then trigger enter/stay/exit and collision enter go out to the components on
// each collider's own object. Everything answers in creation order, so runs repeat
// exactly.
//
// What moves a collider: nothing (a static collider: game code may still place it), a
// kinematic body (moved by its navigation agent or by code), a dynamic body (moved by
// its velocity, falling and resting), or a character controller (moved by its own
// sweeps, stopped by solids). A kinematic body's velocity is how far it moved since the
// last step, a controller's that of its last move, a dynamic body's its own.
//
// Contact rules (one rule for every pair; `pair_contact` below is it):
// - a pair of colliders is in contact while their shapes overlap; colliders on the same
//   object or moved by the same rigid body never touch each other;
// - a pair with a trigger on either side gives trigger calls, whatever the other side
//   is and however it moves (static, a body, a controller, another trigger): enter once,
//   stay on every physics step while the overlap lasts (also when nothing moves), and
//   exit when it ends; switching either collider or its object off, or destroying it,
//   ends the contact with no exit, and switching it on again inside the volume enters
//   again;
// - a pair of solids gives collision enter once when they start touching, with the
//   relative velocity and the contact point, when one side is on a dynamic body, or
//   when a character controller meets a kinematic body or another controller; two solids
//   that are both static or kinematic, and a controller with a static solid (which it
//   slides along), give no calls;
// - the step runs while game time moves (none at time scale 0).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

// Layer names to a mask; names no scene has given add nothing.
LayerMask layer_mask(std::initializer_list<std::string_view> names);

class Physics {
 public:
  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  // The first solid collider along the ray within `max_distance` on a layer of `mask`.
  // Triggers, hidden objects, switched-off colliders and a collider that contains the
  // origin are passed through. A zero direction hits nothing.
  static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kInfinity,
                                           LayerMask mask = kAllLayers);
  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance = kInfinity,
                      LayerMask mask = kAllLayers);
  // Every such hit along the ray, nearest first (ties in creation order).
  static std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance = kInfinity,
                                             LayerMask mask = kAllLayers);
  // Whether anything solid lies between two points.
  static bool linecast(Vec3 from, Vec3 to, LayerMask mask = kAllLayers);
  // Colliders whose shape reaches into the sphere, in creation order. Triggers only
  // when asked for.
  static std::vector<Collider*> overlap_sphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                               bool include_triggers = false);
  // The first solid collider that a capsule (its sphere centres `a` and `b`) meets when
  // moved along `direction` by up to `max_distance`: `distance` is how far it gets,
  // `point` where it touches and `normal` the way out of what it met. Triggers, hidden
  // objects, switched-off colliders and colliders the capsule already reaches into are
  // passed through, as is whatever `passes` accepts (which must add and destroy nothing).
  static std::optional<RaycastHit> capsule_cast(Vec3 a, Vec3 b, float radius, Vec3 direction,
                                                float max_distance = kInfinity, LayerMask mask = kAllLayers,
                                                const std::function<bool(const Collider&)>& passes = {});

  // Moves a capsule (a world shape) by `motion`, stopped `skin` short of the solids of
  // `mask` that `passes` does not pass, sliding along them, at most four times: the
  // motion it made and what stopped it on the way, in the order met. A horizontal
  // motion slides horizontally.
  struct Slide {
    Vec3 moved;
    std::vector<Handle<Collider>> hits;
  };
  static Slide slide_capsule(const WorldShape& capsule, Vec3 motion, float skin, LayerMask mask = kAllLayers,
                             const std::function<bool(const Collider&)>& passes = {});
  // The same against a list of colliders only (the ones it may meet), passed in order.
  static Slide slide_capsule_among(const WorldShape& capsule, Vec3 motion, float skin,
                                   const std::vector<Collider*>& among);

  static Vec3 gravity();
  static void set_gravity(Vec3 g);

  // Runs one physics step now (the frame does this itself; tests rarely need it).
  static void step(float dt);
};

// How a pair of live colliders meets in the physics step (see the rules at the top).
enum class PairContact { None, Trigger, Collision };
enum class Motion { Static, Kinematic, Dynamic, Controller };
constexpr PairContact pair_contact(bool trigger_a, Motion a, bool trigger_b, Motion b) {
  if (trigger_a || trigger_b) return PairContact::Trigger;
  if (a == Motion::Dynamic || b == Motion::Dynamic) return PairContact::Collision;
  if ((a == Motion::Controller && (b == Motion::Kinematic || b == Motion::Controller)) ||
      (b == Motion::Controller && a == Motion::Kinematic)) {
    return PairContact::Collision;
  }
  return PairContact::None;
}
// Its velocity as its contacts report it.
Vec3 velocity_of(const Collider& c);

// Per-application physics state: the colliders and bodies in creation order and the
// contacts carried from step to step. Reached through `PhysicsScene::current()`.
class PhysicsScene {
 public:
  static PhysicsScene& current();

  void add(Collider* c);
  void add(RigidBody* b);
  // Live colliders in creation order (stale entries dropped on the way).
  std::vector<Collider*> live_colliders();
  std::vector<RigidBody*> live_bodies();

  void step(float dt);

  // Movers run first in every step, before bodies fall and contacts are found (the
  // navigation agents hook in here). Added once each, by name.
  void add_mover(const std::string& name, std::function<void(float dt)> fn);

  Vec3 gravity = Physics::kDefaultGravity;
  // Bodies step up onto ledges this high (kerbs) and stay on the ground below them.
  float step_height = 0.3f;

  // Calls `fn` with every live collider whose shape may reach into `box`, in creation
  // order. In a crowded scene a uniform grid of the colliders (rebuilt when a frame or a
  // physics step has passed, or colliders were added) picks the candidates; a collider
  // moved by more than `kGridMargin` since then, within the same frame, can be missed.
  // A small scene is searched whole.
  template <class Fn>
  void for_each_candidate(const Bounds& box, Fn&& fn);
  // The same with no copy of the list taken first: `fn` must add and destroy nothing.
  template <class Fn>
  void scan_candidates(const Bounds& box, Fn&& fn);
  // Every live collider in creation order, with no copy taken first: `fn` must add and
  // destroy nothing.
  template <class Fn>
  void scan_live(Fn&& fn);
  static constexpr size_t kGridMinColliders = 192;
  static constexpr float kGridCell = 4.0f;
  static constexpr float kGridMargin = 1.0f;
  // Whether the last query used the grid (benchmarks and tests read it).
  bool grid_in_use() const { return grid_.active; }

  // Number of trigger and collision contacts carried into the next step.
  size_t trigger_contact_count() const { return triggers_.size(); }
  size_t collision_contact_count() const { return collisions_.size(); }

 private:
  struct Entry {
    uint64_t id;
    Handle<Collider> collider;
    Collider* ptr;  // good while the handle resolves
    Collider* get(const Registry& reg) const { return collider.alive_in(reg) ? ptr : nullptr; }
  };
  struct BodyEntry {
    uint64_t id;
    Handle<RigidBody> body;
  };
  // The pointers are good while their handles resolve; the flags tell whether the
  // side's object had components taking trigger calls that were switched on, when the
  // contact was found.
  struct Contact {
    Handle<Collider> a;
    Handle<Collider> b;
    Collider* pa;
    Collider* pb;
    bool a_calls = true;
    bool b_calls = true;
    bool a_stays = true;  // the same for receivers with a stay call of their own
    bool b_stays = true;
  };
  using PairKey = std::pair<uint64_t, uint64_t>;
  // Contacts by pair, sorted by key, each pair once.
  using ContactList = std::vector<std::pair<PairKey, Contact>>;

  // The world's structure and activity versions and the count of colliders added.
  struct Versions {
    uint64_t structure = ~0ull;
    uint64_t activity = ~0ull;
    uint64_t adds = ~0ull;
    bool operator==(const Versions&) const = default;
  };
  void move_bodies(float dt);
  void collect_live_bodies(std::vector<RigidBody*>& out);
  std::vector<RigidBody*> body_room_;
  void fall_and_rest(RigidBody& body, float dt);
  void find_contacts(ContactList& triggers, ContactList& solids);
  // `before` ends up holding what was carried over (the lists keep their room).
  void report_triggers(ContactList& now, ContactList& before, Versions found_in);
  void report_collisions(ContactList& now, ContactList& before);

  struct Grid {
    bool active = false;
    int64_t frame = -1;
    uint64_t steps = ~0ull;
    uint64_t adds = ~0ull;
    std::vector<Handle<Collider>> items;  // creation order
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    std::vector<uint32_t> huge;           // too big for the cells: always a candidate
    std::vector<uint32_t> stamp;
    uint32_t mark = 0;
    std::vector<uint32_t> found;
  };
  void refresh_grid();
  // Candidate indices for `box` into grid_.found (sorted); false when the box covers so
  // many cells that a whole search is cheaper.
  bool grid_candidates(const Bounds& box);
  // Calls `fn` with the live grid candidates for `box` and says true, or says false when
  // the whole scene is to be searched instead.
  template <class Fn>
  bool scan_grid(const Bounds& box, Fn& fn);

  // What the last test of a pair's shapes found, by the shapes' stamps.
  struct PairOverlap {
    uint64_t stamp_a = 0;
    uint64_t stamp_b = 0;
    uint64_t step = 0;
    bool trigger = false;
    bool touching = false;
  };
  static constexpr uint64_t kOverlapSweepSteps = 256;
  // Pair results by key, open addressing; instance ids are never 0, so a first id of 0
  // marks a free slot.
  struct PairSlot {
    PairKey key{0, 0};
    PairOverlap known;
  };
  class PairTable {
   public:
    // The entry for `key`, made empty when new (`fresh`).
    PairOverlap& find_or_add(const PairKey& key, bool& fresh);
    // Keeps only the pairs met in `step`.
    void keep_step(uint64_t step);

   private:
    void grow();
    // Starts a table of `size` slots (a power of two) holding the entries of `old` that
    // `keep` accepts.
    template <class Keep>
    void rebuild(size_t size, Keep keep);
    static size_t hash(const PairKey& k) {
      uint64_t h = (k.first * 0x9E3779B97F4A7C15ull) ^ (k.second * 0xC2B2AE3D27D4EB4Full);
      return static_cast<size_t>(h ^ (h >> 29));
    }
    std::vector<PairSlot> slots_;
    size_t used_ = 0;
  };

  // A live collider as the contact sweep sees it this step.
  struct SweepItem {
    Collider* c;
    Handle<Collider> handle;
    uint64_t id;
    const WorldShape* shape;
    uint64_t stamp;
    Vec3 lo, hi;  // the box, grown by the contact skin
    const GameObject* object;
    RigidBody* body;
    // The world's structure and activity versions when the collider was last seen live
    // and `body` and `calls` were found.
    uint64_t structure;
    uint64_t activity;
    bool calls;  // its object has components taking trigger calls, switched on
    bool stays;  // ... and some of them have a stay call of their own
    float key;           // lo along the sweep axis
    bool bad;            // a NaN in the box: it touches nothing
    bool trigger;
    bool dynamic;  // it moves itself into others: a dynamic body or a controller
    Motion motion;
  };
  // Brings sweep_ up to date with the live colliders, in the order of the last step.
  void refresh_sweep();

  // The contacts of a step come in sweep order, mostly the same pairs as in the step
  // before: the order that sorted them then is tried first.
  struct SortMemo {
    std::vector<PairKey> keys;  // as they came
    std::vector<uint32_t> order;
  };
  void sort_contacts(ContactList& list, SortMemo& memo);

  Grid grid_;
  PairTable overlaps_;
  std::vector<SweepItem> sweep_;
  std::vector<uint32_t> active_;  // sweep_ indices of triggers and dynamic bodies' colliders
  SortMemo trigger_order_, solid_order_;
  ContactList sort_room_;
  uint64_t step_count_ = 0;
  uint64_t add_count_ = 0;
  std::vector<std::pair<std::string, std::function<void(float)>>> movers_;
  std::vector<Entry> colliders_;
  std::vector<BodyEntry> bodies_;
  ContactList triggers_;
  ContactList collisions_;
  // Room for the outermost step's lists (a step run from a contact handler uses its own).
  struct StepLists {
    ContactList triggers, solids, before;
  };
  // The world as the sweep last saw it.
  Versions swept_;
  StepLists lists_;
  int depth_ = 0;
};

template <class Fn>
bool PhysicsScene::scan_grid(const Bounds& box, Fn& fn) {
  refresh_grid();
  if (!grid_.active || !grid_candidates(box)) return false;
  for (uint32_t i : grid_.found) {
    Collider* c = grid_.items[i].get();
    if (c && c->is_live()) fn(c);
  }
  return true;
}

template <class Fn>
void PhysicsScene::for_each_candidate(const Bounds& box, Fn&& fn) {
  if (scan_grid(box, fn)) return;
  for (Collider* c : live_colliders()) fn(c);
}

template <class Fn>
void PhysicsScene::scan_candidates(const Bounds& box, Fn&& fn) {
  if (scan_grid(box, fn)) return;
  scan_live(fn);
}

template <class Fn>
void PhysicsScene::scan_live(Fn&& fn) {
  const Registry& reg = current_registry();
  for (const Entry& e : colliders_) {
    Collider* c = e.get(reg);
    if (c && c->is_live()) fn(c);
  }
}

// Registers the physics step with the current world once.
void ensure_physics_system();

}  // namespace engine
