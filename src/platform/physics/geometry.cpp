/*
 * Answers nearest-point, ray, overlap and sweep questions about spheres, capsules and boxes in
 * world space, keeping nothing between calls. Spheres and capsules are treated as a point or
 * segment with a radius round it; boxes are mostly handled by turning the query into their own
 * axes. Distances to a box rest on closest_point, which the segment searches sample repeatedly,
 * and the sweep in turn steps by what segment_closest returns. Ray directions are expected at unit
 * length, because the sphere test leaves their squared length out.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry {

namespace {

// Compared with lengths in some places and with squared lengths in others; against a squared
// length it stands for 0.001 units.
constexpr float kEps = 1e-6f;

float component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void set_component(Vec3& v, int i, float x) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = x; }

Vec3 box_axis(const WorldShape& s, int i) {
  static constexpr Vec3 kAxes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  return s.rotation * kAxes[i];
}

// Only a shift and a turn, no scale, so lengths measured in box space hold in the world as well.
Vec3 to_box(const WorldShape& s, Vec3 p) { return s.rotation.inverse() * (p - s.center); }
Vec3 from_box(const WorldShape& s, Vec3 local) { return s.center + s.rotation * local; }

Vec3 clamp_box(Vec3 local, Vec3 half) {
  return {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
          std::clamp(local.z, -half.z, half.z)};
}

std::optional<RayResult> ray_sphere(Vec3 c, float r, Vec3 o, Vec3 d, float max_distance) {
  Vec3 m = o - c;
  float b = Vec3::Dot(m, d);
  float cc = m.sqrMagnitude() - r * r;
  // Outside the sphere and heading away from it.
  if (cc > 0 && b > 0) return std::nullopt;
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  // From inside, the nearer root is negative and becomes 0, a hit at the origin itself. From 5
  // units off a sphere of radius 1, head on: b = -5, cc = 24, disc = 1, t = 4.
  float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > max_distance) return std::nullopt;
  Vec3 p = o + d * t;
  Vec3 n = (p - c).normalized();
  // At the exact centre no direction leads outward, so the normal faces back along the ray.
  if (n == Vec3::zero()) n = -d;
  return RayResult{t, p, n};
}

std::optional<RayResult> ray_capsule(const WorldShape& s, Vec3 o, Vec3 d, float max_distance) {
  Vec3 axis = s.b - s.a;
  float len = axis.magnitude();
  if (len < kEps) return ray_sphere(s.a, s.radius, o, d, max_distance);
  Vec3 u = axis / len;
  std::optional<RayResult> best;
  auto keep = [&](std::optional<RayResult> r) {
    if (r && (!best || r->distance < best->distance)) best = r;
  };
  // The side of the cylinder between the two caps.
  Vec3 m = o - s.a;
  // Taking out the parts along the axis leaves a ray against a circle in the plane across it.
  Vec3 dp = d - u * Vec3::Dot(d, u);
  Vec3 mp = m - u * Vec3::Dot(m, u);
  float A = dp.sqrMagnitude();
  // Nearly along the axis, the division by A would blow up; such a ray is left to the caps.
  if (A > kEps) {
    float B = 2 * Vec3::Dot(mp, dp);
    float C = mp.sqrMagnitude() - s.radius * s.radius;
    float disc = B * B - 4 * A * C;
    if (disc >= 0) {
      float t = (-B - std::sqrt(disc)) / (2 * A);
      if (t < 0 && C <= 0) t = 0;  // starting inside the side
      if (t >= 0 && t <= max_distance) {
        float along = Vec3::Dot(m + d * t, u);
        // Beyond either end the endless cylinder is not part of the capsule, and the caps decide.
        if (along >= 0 && along <= len) {
          Vec3 p = o + d * t;
          Vec3 n = (mp + dp * t).normalized();
          keep(RayResult{t, p, n});
        }
      }
    }
  }
  keep(ray_sphere(s.a, s.radius, o, d, max_distance));
  keep(ray_sphere(s.b, s.radius, o, d, max_distance));
  return best;
}

std::optional<RayResult> ray_box(const WorldShape& s, Vec3 o, Vec3 d, float max_distance) {
  Vec3 lo = to_box(s, o);
  Vec3 ld = s.rotation.inverse() * d;
  float tmin = -kInfinity, tmax = kInfinity;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = component(lo, i), di = component(ld, i), h = component(s.half, i);
    // Running parallel to this pair of faces, the ray either misses outright or is not limited by
    // them; dividing by di would be meaningless.
    if (std::fabs(di) < kEps) {
      if (oi < -h || oi > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - oi) / di, t2 = (h - oi) / di;
    float s1 = -1;
    // t1 must be the entry. With half size 1, origin 3 and direction -1, t1 = 4 and t2 = 2 swap,
    // so the ray enters at 2 through the positive face and the sign becomes 1.
    if (t1 > t2) {
      std::swap(t1, t2);
      s1 = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s1;
    }
    tmax = std::min(tmax, t2);
    // One pair of faces is left before another is entered, so the ray passes the box by.
    if (tmin > tmax) return std::nullopt;
  }
  if (tmax < 0) return std::nullopt;
  if (tmin < 0 || axis < 0) {
    // Origin inside the box.
    return RayResult{0, o, -d};
  }
  if (tmin > max_distance) return std::nullopt;
  Vec3 n;
  set_component(n, axis, sign);
  return RayResult{tmin, o + d * tmin, s.rotation * n};
}

float segment_box_distance(Vec3 a, Vec3 b, const WorldShape& box) {
  // The distance to a convex set is convex along a segment: ternary search finds it.
  auto f = [&](float t) { return distance_to(box, a + (b - a) * t); };
  float lo = 0, hi = 1;
  // Each round keeps two thirds of the range; after 48 about 3.5e-9 of it is left, finer than a
  // float resolves near 1.
  for (int i = 0; i < 48; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (f(m1) <= f(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  // The search only closes in on 0 or 1 without reaching them, so the ends are measured
  // themselves.
  return std::min({f((lo + hi) * 0.5f), f(0), f(1)});
}

bool box_box(const WorldShape& a, const WorldShape& b, float margin) {
  // Growing the faces reaches farther at a corner than the rounded margin of the other pairs: a
  // margin of 0.1 puts the corner about 0.17 out.
  Vec3 ha = a.half + Vec3::one() * margin;
  Vec3 hb = b.half;
  Vec3 A[3] = {box_axis(a, 0), box_axis(a, 1), box_axis(a, 2)};
  Vec3 B[3] = {box_axis(b, 0), box_axis(b, 1), box_axis(b, 2)};
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vec3::Dot(A[i], B[j]);
      // For nearly parallel edges the cross axis shrinks to almost nothing; without this small
      // addition, rounding noise could pass for a gap there.
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-5f;
    }
  }
  Vec3 tw = b.center - a.center;
  float t[3] = {Vec3::Dot(tw, A[0]), Vec3::Dot(tw, A[1]), Vec3::Dot(tw, A[2])};
  float ea[3] = {ha.x, ha.y, ha.z}, eb[3] = {hb.x, hb.y, hb.z};
  // The boxes are apart once, on some axis, their centres lie farther apart than both half widths
  // together: halves of 1 and centres 2.5 apart along a shared axis give 2.5 against about 2. The
  // face axes of each box come first.
  for (int i = 0; i < 3; ++i) {
    float ra = ea[i];
    float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    float rb = eb[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // The nine cross products of edge directions catch boxes that are separated edge to edge, which
  // no face axis shows.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      float d = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      if (d > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

Vec3 closest_on_segment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  if (len2 < kEps * kEps) return a;
  float t = std::clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

void closest_between_segments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vec3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vec3::Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vec3::Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments have no single nearest pair and denom goes to zero, so s starts at 0 and
      // t is found to suit it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is held to an end, the s it came from no longer fits and is worked out again. For
      // (0,0,0)-(4,0,0) and (1,3,0)-(3,1,0), t = 1.5 is held to 1 and s goes from 1 to 0.75, the
      // point (3,0,0).
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

Vec3 closest_point(const WorldShape& s, Vec3 p) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere:
    case WorldShape::Kind::Capsule: {
      Vec3 c = s.kind == WorldShape::Kind::Sphere ? s.center : closest_on_segment(p, s.a, s.b);
      Vec3 d = p - c;
      float m = d.magnitude();
      // Returning here also keeps the division below from meeting a zero length.
      if (m <= s.radius) return p;
      return c + d / m * s.radius;
    }
    case WorldShape::Kind::Box:
      return from_box(s, clamp_box(to_box(s, p), s.half));
  }
  return p;
}

float distance_to(const WorldShape& s, Vec3 p) { return (closest_point(s, p) - p).magnitude(); }

Bounds bounds_of(const WorldShape& s) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere:
      return {s.center, Vec3::one() * s.radius};
    case WorldShape::Kind::Capsule: {
      Vec3 lo{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)};
      Vec3 hi{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)};
      Vec3 r = Vec3::one() * s.radius;
      return Bounds::from_min_max(lo - r, hi + r);
    }
    case WorldShape::Kind::Box: {
      Vec3 ax = box_axis(s, 0) * s.half.x, ay = box_axis(s, 1) * s.half.y, az = box_axis(s, 2) * s.half.z;
      // Each world extent adds up what the three half axes contribute to it: a box of half sizes 1
      // turned 45 degrees about the up axis gets about 1.414 in x and z and 1 in y.
      Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
             std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
      return {s.center, e};
    }
  }
  return {};
}

std::optional<RayResult> raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float max_distance) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere:
      return ray_sphere(s.center, s.radius, origin, dir, max_distance);
    case WorldShape::Kind::Capsule:
      return ray_capsule(s, origin, dir, max_distance);
    case WorldShape::Kind::Box:
      return ray_box(s, origin, dir, max_distance);
  }
  return std::nullopt;
}

std::optional<float> raycast_bounds(const Bounds& b, Vec3 origin, Vec3 dir, float max_distance) {
  WorldShape box;
  box.kind = WorldShape::Kind::Box;
  box.center = b.center;
  box.half = b.extents;
  // An origin inside the bounds gives 0, not the way out.
  auto r = ray_box(box, origin, dir, max_distance);
  if (!r) return std::nullopt;
  return r->distance;
}

bool overlap(const WorldShape& a, const WorldShape& b, float margin) {
  using K = WorldShape::Kind;
  // Mixed pairs are put in the order sphere, capsule, box, so only half of them need code. One
  // swap at most is made, and the margin means the same either way.
  if (a.kind == K::Box && b.kind != K::Box) return overlap(b, a, margin);
  if (a.kind == K::Capsule && b.kind == K::Sphere) return overlap(b, a, margin);
  if (a.kind == K::Sphere) {
    float reach = a.radius + margin;
    switch (b.kind) {
      case K::Sphere:
        return (a.center - b.center).magnitude() <= reach + b.radius;
      case K::Capsule:
        return (a.center - closest_on_segment(a.center, b.a, b.b)).magnitude() <= reach + b.radius;
      case K::Box:
        return distance_to(b, a.center) <= reach;
    }
  }
  if (a.kind == K::Capsule) {
    if (b.kind == K::Capsule) {
      Vec3 c1, c2;
      closest_between_segments(a.a, a.b, b.a, b.b, c1, c2);
      return (c1 - c2).magnitude() <= a.radius + b.radius + margin;
    }
    return segment_box_distance(a.a, a.b, b) <= a.radius + margin;
  }
  return box_box(a, b, margin);
}

float segment_closest(Vec3 a, Vec3 b, const WorldShape& s, Vec3& on_segment, Vec3& on_shape) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere:
    case WorldShape::Kind::Capsule: {
      Vec3 core;
      if (s.kind == WorldShape::Kind::Sphere) {
        core = s.center;
        on_segment = closest_on_segment(core, a, b);
      } else {
        closest_between_segments(a, b, s.a, s.b, on_segment, core);
      }
      Vec3 d = on_segment - core;
      float m = d.magnitude();
      // The segment reaches into the shape: both points coincide, so the caller gets no direction
      // from them and must go by the 0.
      if (m <= s.radius) {
        on_shape = on_segment;
        return 0;
      }
      on_shape = core + d / m * s.radius;
      return m - s.radius;
    }
    case WorldShape::Kind::Box: {
      // The distance to a convex set is convex along the segment: a golden-section
      // search finds its least value.
      auto f = [&](float t) { return distance_to(s, a + (b - a) * t); };
      constexpr float kGold = 0.618034f;
      float lo = 0, hi = 1;
      float x1 = hi - kGold * (hi - lo), x2 = lo + kGold * (hi - lo);
      float f1 = f(x1), f2 = f(x2);
      for (int i = 0; i < 28; ++i) {
        if (f1 <= f2) {
          hi = x2;
          // The sample that stays inside the range is reused, so a round costs one new distance.
          // This works only because x2 and f2 take the old values before x1 and f1 are replaced.
          // After 28 rounds about 1.4e-6 of the segment is left.
          x2 = x1;
          f2 = f1;
          x1 = hi - kGold * (hi - lo);
          f1 = f(x1);
        } else {
          lo = x1;
          x1 = x2;
          f1 = f2;
          x2 = lo + kGold * (hi - lo);
          f2 = f(x2);
        }
      }
      float best = (lo + hi) * 0.5f;
      float fb = f(best);
      for (float end : {0.0f, 1.0f}) {
        float fe = f(end);
        // Strictly less, so that where the distance is level the point found by the search stays.
        if (fe < fb) {
          fb = fe;
          best = end;
        }
      }
      on_segment = a + (b - a) * best;
      on_shape = closest_point(s, on_segment);
      return (on_shape - on_segment).magnitude();
    }
  }
  on_segment = a;
  on_shape = a;
  return 0;
}

std::optional<RayResult> capsule_sweep(const WorldShape& capsule, Vec3 dir, float max_distance, float skin,
                                       const WorldShape& target) {
  // The gap between the moving capsule and a convex shape is convex along the way, and
  // its slope is the way's share along the normal: Newton steps from the start never
  // pass the first point where the gap comes down to the skin.
  constexpr float kSlack = 1e-5f;
  constexpr float kAlong = 1e-4f;  // slopes this shallow move along the surface
  float t = 0;
  for (int i = 0; i < 24; ++i) {
    Vec3 off = dir * t;
    Vec3 on_segment, on_shape;
    float d = segment_closest(capsule.a + off, capsule.b + off, target, on_segment, on_shape);
    float gap = d - capsule.radius;
    // Checked at the start alone: a shape already reached into is passed, which lets a body move
    // on when a door has swung into it. In later rounds a gap slightly too small from rounding
    // still counts as a hit below.
    if (i == 0 && gap <= -kSlack) return std::nullopt;  // inside it already
    if (d <= kEps) return std::nullopt;
    // Points from the target towards the capsule, so a negative slope means closing in.
    Vec3 n = (on_segment - on_shape) / d;
    float slope = Vec3::Dot(dir, n);
    if (gap <= skin + kSlack) {
      // Without this, a capsule resting at skin distance would be stopped even when it moves along
      // the wall or away from it.
      if (slope >= -kAlong) return std::nullopt;  // touching, but not pressing on
      return RayResult{t, on_shape, n};
    }
    if (slope >= -kAlong) return std::nullopt;  // the gap shrinks no further
    // Radius 0.3, skin 0.005 and a flat wall 2 from the segment: head on, the gap is 1.7 and the
    // step 1.695, which lands on the skin at once; at 45 degrees the slope is about -0.707 and the
    // step about 2.397.
    float next = t + (gap - skin) / -slope;
    if (next > max_distance) return std::nullopt;
    t = next;
  }
  // The rounds ran out while still closing in. As the steps do not overshoot, this reports a stop
  // slightly early instead of letting the capsule through.
  Vec3 off = dir * t;
  Vec3 on_segment, on_shape;
  float d = segment_closest(capsule.a + off, capsule.b + off, target, on_segment, on_shape);
  if (d <= kEps) return std::nullopt;
  return RayResult{t, on_shape, (on_segment - on_shape) / d};
}

}  // namespace engine::geometry
