// The navigation mesh of the current scene: baked from the static colliders marked as
// walkable ground or as obstacles, the first time a path is asked for and again whenever
// those colliders change (checked at most once a frame). Paths run on the mesh round the
// obstacles; a point off the mesh is taken to its nearest point on it. Without any
// walkable collider there is no mesh and paths are straight lines.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace engine {


// What the mesh is baked for: the size of the walkers and the steps they can take.
struct NavBakeSettings {
  float cell_size = 0.2f;
  float cell_height = 0.1f;
  float agent_radius = 0.3f;
  float agent_height = 1.8f;
  float agent_max_climb = 0.4f;
  float max_slope_degrees = 45.0f;
};

class NavMesh {
 public:
  // Settings for the next bake (a change bakes again on the next query).
  static void set_bake_settings(const NavBakeSettings& s);
  static NavBakeSettings bake_settings();

  // Bakes now if the marked colliders changed since the last bake; true when a mesh
  // exists afterwards.
  static bool update();
  static bool has_mesh();
  // Number of bakes so far in this application (tests tell a re-bake by it).
  static int bake_count();
  // Polygons of the current mesh (0 without one).
  static size_t polygon_count();

  // The mesh of the marked colliders as they are now, baked afresh (no bake is counted)
  // and given as the bytes the mesh is stored in: from every face of the colliders, or
  // without the faces that cannot change it, as the bakes leave them out. Tests compare
  // the two byte for byte. Empty when no mesh comes out.
  static std::vector<unsigned char> bake_bytes(bool every_face);

  // The solid colliders marked as doors, switched on, with their boxes, as they were at
  // the last check (at most once a frame).
  struct DoorLeaf {
    Handle<Collider> leaf;
    Bounds box;
  };
  static const std::vector<DoorLeaf>& doors();

  // The nearest point of the mesh, or nothing without a mesh (or when none lies within
  // `search_radius`).
  static std::optional<Vec3> nearest_point(Vec3 p, float search_radius = 50.0f);
  // The corners of the path from `from` to `to`, the last one being the end: `to`
  // itself, its nearest point on the mesh, or the nearest reachable point when `to`
  // cannot be reached. Empty when `from` is not near the mesh. Without a mesh the
  // straight line (one corner, `to`).
  static std::vector<Vec3> find_path(Vec3 from, Vec3 to);
  // The same on the mesh with `obstacles` (shapes in the world, each walked round as its
  // box) baked in beside the marked colliders: the way round whatever else stands in a
  // walker's way now. Baked afresh, over the ground within 24 units of the way's ends,
  // unless the faces are those of the last such call.
  static std::vector<Vec3> find_path_round(Vec3 from, Vec3 to, const std::vector<WorldShape>& obstacles);
};

}  // namespace engine
