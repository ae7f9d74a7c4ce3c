// Colliders: the shapes the physics step and the scene queries see. A collider's shape
// lives in its object's space (centre offset, size, radius) and is placed in the world
// by the object's transform; its layer is the object's layer. Hidden objects and
// switched-off colliders take part in nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class RigidBody;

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

// How the navigation mesh sees a static collider: not at all, as ground to walk on, or
// as something to walk round.
enum class NavArea { None, Walkable, Obstacle };

class Collider : public Component {
 public:
  // A trigger reports enter/stay/exit and is passed through by rays and bodies.
  bool is_trigger = false;
  // Static colliders marked here are baked into the navigation mesh.
  NavArea navigation = NavArea::None;
  // Shape centre in the object's own space.
  Vec3 center;

  int layer() const { return game_object().layer(); }
  // Takes part in physics now: enabled, on an object shown in the hierarchy.
  bool is_live() const { return is_active_and_enabled(); }

  // The rigid body that moves this collider: one on its own object or the nearest
  // ancestor's; null for a static collider.
  RigidBody* attached_rigidbody() const;

  virtual WorldShape world_shape() const = 0;
  // World-space bounding box of the shape.
  Bounds bounds() const;
  // The point of the shape nearest to `p` (`p` itself when inside).
  Vec3 closest_point(Vec3 p) const;
  bool contains(Vec3 p) const;
  // The first point along the ray within `max_distance`, for this shape alone.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance) const;

  void awake() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();
  WorldShape world_shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  WorldShape world_shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  enum Direction { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  // End to end, spherical caps included.
  float height = 2.0f;
  Direction direction = Y;
  WorldShape world_shape() const override;
};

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
