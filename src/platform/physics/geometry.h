// Shape geometry behind the colliders: nearest points, bounds, ray hits and overlap
// tests for spheres, capsules and oriented boxes in world space.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/physics/collider.h"

namespace engine::geometry {

Vec3 closest_on_segment(Vec3 p, Vec3 a, Vec3 b);
// Nearest points between segments p1-q1 and p2-q2.
void closest_between_segments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);

Vec3 closest_point(const WorldShape& s, Vec3 p);
float distance_to(const WorldShape& s, Vec3 p);
Bounds bounds_of(const WorldShape& s);

struct RayResult {
  float distance;
  Vec3 point;
  Vec3 normal;
};
// `dir` must be of unit length; hits at distances in [0, max_distance].
std::optional<RayResult> raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float max_distance);
// Ray against a world box; the entry distance (0 when the origin is inside).
std::optional<float> raycast_bounds(const Bounds& b, Vec3 origin, Vec3 dir, float max_distance);
// Whether that ray meets the box at all: the same answer, found more cheaply. The box
// test turns the ray into the box's own axes; a world box has none to turn by, and for
// finite numbers that turn changes at most the sign of a zero, which no comparison here
// tells apart. Anything else takes the long way.
inline bool ray_meets_bounds(const Bounds& b, Vec3 origin, Vec3 dir, float max_distance) {
  constexpr float kParallel = 1e-6f;  // as the box test's
  Vec3 o = origin - b.center;
  if (!(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) && std::isfinite(dir.x) &&
        std::isfinite(dir.y) && std::isfinite(dir.z))) {
    return raycast_bounds(b, origin, dir, max_distance).has_value();
  }
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  bool entered = false;
  auto slab = [&](float oi, float di, float h) {
    if (std::fabs(di) < kParallel) return !(oi < -h || oi > h);
    float t1 = (-h - oi) / di, t2 = (h - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      entered = true;
    }
    tmax = std::min(tmax, t2);
    return !(tmin > tmax);
  };
  if (!slab(o.x, dir.x, b.extents.x) || !slab(o.y, dir.y, b.extents.y) || !slab(o.z, dir.z, b.extents.z)) {
    return false;
  }
  if (tmax < 0) return false;
  if (tmin < 0 || !entered) return true;  // the origin is inside
  return !(tmin > max_distance);
}

// The shapes overlap or lie within `margin` of each other.
bool overlap(const WorldShape& a, const WorldShape& b, float margin);

// Nearest points between the segment a-b and a shape: `on_segment` and `on_shape`, and
// their distance (0 where the segment reaches into the shape).
float segment_closest(Vec3 a, Vec3 b, const WorldShape& s, Vec3& on_segment, Vec3& on_shape);

// A capsule moved along `dir` (unit length) by up to `max_distance`, until it comes
// within `skin` of `target`: how far it got, the point of `target` it met and the
// normal there (pointing from `target` toward the capsule). Nothing when it gets by, when
// it is moving away from or along what it touches, or when it already reaches into
// `target` at the start (what it is inside of never holds it).
std::optional<RayResult> capsule_sweep(const WorldShape& capsule, Vec3 dir, float max_distance, float skin,
                                       const WorldShape& target);

}  // namespace engine::geometry
