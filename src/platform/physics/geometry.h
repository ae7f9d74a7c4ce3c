// Shape geometry behind the colliders: nearest points, bounds, ray hits and overlap
// tests for spheres, capsules and oriented boxes in world space.
#pragma once

#include <optional>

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
// Whether that ray meets the box at all: the same answer, found more cheaply.
bool ray_meets_bounds(const Bounds& b, Vec3 origin, Vec3 dir, float max_distance);

// The shapes overlap or lie within `margin` of each other.
bool overlap(const WorldShape& a, const WorldShape& b, float margin);

}  // namespace engine::geometry
