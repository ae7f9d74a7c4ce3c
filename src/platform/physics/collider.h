// Colliders: the shapes the physics step and the scene queries see. A collider's shape
// lives in its object's space (centre offset, size, radius) and is placed in the world
// by the object's transform; its layer is the object's layer. Hidden objects and
// switched-off colliders take part in nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class RigidBody;
class World;

// One bit per layer.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask kNoLayers = 0;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr LayerMask layer_bit(int layer) {
  return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}
inline bool mask_has(LayerMask mask, int layer) { return (mask & layer_bit(layer)) != 0; }

// Axis-aligned box in world space.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size

  Bounds() = default;
  Bounds(Vec3 c, Vec3 e) : center(c), extents(e) {}
  static Bounds from_min_max(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool contains(Vec3 p) const;
  // The point of the box (surface or inside) nearest to `p`; `p` itself when inside.
  Vec3 closest_point(Vec3 p) const;
  bool intersects(const Bounds& o) const;
  void encapsulate(const Bounds& o);
};

// What a ray hit: the collider, the point on its surface, the surface normal there and
// the distance from the ray's origin.
struct RaycastHit {
  Handle<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0;

  GameObject* game_object() const;
  Transform* transform() const;
  RigidBody* rigidbody() const;
};

// A primitive in world space, as the physics step sees a collider this frame.
struct WorldShape {
  enum class Kind { Sphere, Capsule, Box };
  Kind kind = Kind::Sphere;
  Vec3 center;        // sphere and box centre; capsule midpoint
  float radius = 0;   // sphere, capsule
  Vec3 a, b;          // capsule segment ends (sphere centres)
  Vec3 half;          // box half sizes along its own axes
  Quat rotation;      // box axes
};

// How the navigation mesh sees a static collider: not at all, as ground to walk on, as
// something to walk round, as a door: never baked, so that its doorway stays open on
// the mesh, but an agent with a capsule of its own slides along the leaf wherever it
// stands now instead of walking through it (it waits for the door to swing aside), or as
// a footpath: ground that only the walking player's ways run on, left out of the mesh
// the agents walk (a way far from where any of them goes would only make their mesh
// larger).
enum class NavArea { None, Walkable, Obstacle, Door, Footpath };

class Collider : public Component {
 public:
  // A trigger reports enter/stay/exit and is passed through by rays and bodies.
  bool is_trigger = false;
  // Static colliders marked here are baked into the navigation mesh.
  NavArea navigation = NavArea::None;
  // Shape centre in the object's own space.
  Vec3 center;

  int layer() const { return game_object().layer(); }
  // A character controller's own capsule (it moves itself, see character_controller.h).
  bool is_character_controller() const { return controller_; }
  // Takes part in physics now: enabled, on an object shown in the hierarchy.
  bool is_live() const { return is_active_and_enabled(); }

  // The rigid body that moves this collider: one on its own object or the nearest
  // ancestor's; null for a static collider. Looked up again only when the world's
  // objects, components or hierarchy have changed.
  RigidBody* attached_rigidbody() const;

  // The components of this collider's object that take trigger calls, in their order
  // on the object (ones being destroyed included), each with a handle to check it by.
  // Kept like the rigid body above; a caller that runs game code must copy the list
  // first.
  struct Receiver {
    Component* component;
    Handle<Component> handle;
  };
  const std::vector<Receiver>& trigger_receivers() const;
  // The same, for a caller holding the current world.
  const std::vector<Receiver>& trigger_receivers(const World& world) const;

  // The shape in the world now. Kept from call to call and worked out again only when
  // the object (or an ancestor) has moved or the shape's own settings have changed.
  const WorldShape& world_shape() const {
    if (!shape_current()) refresh_shape();
    return cache_.shape;
  }
  // World-space bounding box of the shape.
  const Bounds& bounds() const {
    if (!shape_current()) refresh_shape();
    return cache_.bounds;
  }
  // Changes whenever the world shape is worked out again (never the same for two
  // colliders), so that results found from the shape can be kept until it changes.
  uint64_t shape_stamp() const {
    if (!shape_current()) refresh_shape();
    return cache_.stamp;
  }
  // All three at once.
  struct ShapeView {
    const WorldShape* shape;
    const Bounds* bounds;
    uint64_t stamp;
  };
  ShapeView shape_view() const {
    if (!shape_current()) refresh_shape();
    return {&cache_.shape, &cache_.bounds, cache_.stamp};
  }
  // The point of the shape nearest to `p` (`p` itself when inside).
  Vec3 closest_point(Vec3 p) const;
  bool contains(Vec3 p) const;
  // The first point along the ray within `max_distance`, for this shape alone.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance) const;

  void awake() override;

 protected:
  // The shape's own settings, as far as this kind has them.
  struct ShapeSettings {
    Vec3 size;
    float radius = 0;
    float height = 0;
    int direction = 0;
  };
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  // Each kind says which it is when made, so that the settings are read without a call
  // through the kind's table (the shape is checked on every query).
  explicit Collider(WorldShape::Kind kind) : kind_(kind) {}
  ShapeSettings shape_settings() const;
  bool controller_ = false;
  virtual WorldShape compute_world_shape() const = 0;

 private:
  struct ShapeCache {
    bool valid = false;
    uint64_t stamp = 0;
    uint64_t pose = 0;
    Vec3 center;
    ShapeSettings settings;
    WorldShape shape;
    Bounds bounds;
  };
  // Whether the kept shape still holds; if not, it is worked out again.
  bool shape_current() const;
  void refresh_shape() const;
  WorldShape::Kind kind_;
  mutable ShapeCache cache_;

  // What the collider found through its object: kept per world and structure version.
  // A copy starts with nothing known.
  struct LinkCache {
    uint64_t world = 0;
    uint64_t structure = 0;
    bool body_known = false;
    bool receivers_known = false;
    RigidBody* body = nullptr;
    std::vector<Receiver> receivers;

    LinkCache() = default;
    LinkCache(const LinkCache&) {}
    LinkCache& operator=(const LinkCache&) { return *this; }
  };
  // Forgets what was found when the world's structure has moved on since.
  void check_links(const World& world) const;
  mutable LinkCache links_;

  // The last physics step that kept this collider in its sweep list (a copy: none).
  friend class PhysicsScene;
  struct SweepMark {
    uint64_t step = 0;

    SweepMark() = default;
    SweepMark(const SweepMark&) {}
    SweepMark& operator=(const SweepMark&) { return *this; }
  };
  SweepMark swept_;
};

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();

  BoxCollider() : Collider(WorldShape::Kind::Box) {}

 protected:
  WorldShape compute_world_shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  SphereCollider() : Collider(WorldShape::Kind::Sphere) {}

 protected:
  WorldShape compute_world_shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  enum Direction { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  // End to end, spherical caps included.
  float height = 2.0f;
  Direction direction = Y;

  CapsuleCollider() : Collider(WorldShape::Kind::Capsule) {}

 protected:
  WorldShape compute_world_shape() const override;
};

inline bool Collider::shape_current() const {
  // Compared bit for bit, so that a NaN or the sign of a zero never keeps a stale shape;
  // a kind's settings that it does not have stay zero.
  if (!cache_.valid || cache_.pose != transform().pose_version() ||
      std::memcmp(&cache_.center, &center, sizeof center) != 0) {
    return false;
  }
  const ShapeSettings& was = cache_.settings;
  if (kind_ == WorldShape::Kind::Box) {
    return std::memcmp(&was.size, &static_cast<const BoxCollider*>(this)->size, sizeof(Vec3)) == 0;
  }
  if (kind_ == WorldShape::Kind::Sphere) {
    return std::memcmp(&was.radius, &static_cast<const SphereCollider*>(this)->radius, sizeof(float)) == 0;
  }
  const auto* c = static_cast<const CapsuleCollider*>(this);
  return std::memcmp(&was.radius, &c->radius, sizeof(float)) == 0 &&
         std::memcmp(&was.height, &c->height, sizeof(float)) == 0 &&
         was.direction == static_cast<int>(c->direction);
}

// What a collision callback receives: the other collider, its body, the velocity of the
// receiver relative to the other side and where they touched.
struct Collision {
  Handle<Collider> collider;
  Handle<RigidBody> rigidbody;
  Vec3 relative_velocity;
  Vec3 contact_point;

  // The other side's object: its rigid body's object, or the collider's own.
  GameObject* game_object() const;
  Transform* transform() const;
};

}  // namespace engine
