// The navigation mesh on Recast (baking) and Detour (queries). Nothing of either library
// leaves this file.
#include "platform/navigation/navmesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 128;
constexpr int kQueryNodes = 4096;

struct RcDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

bool same_shape(const WorldShape& a, const WorldShape& b) {
  return a.kind == b.kind && a.center == b.center && a.half == b.half && a.radius == b.radius && a.a == b.a &&
         a.b == b.b && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
         a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}

// A static collider baked into the mesh, as the signature that tells a change.
struct Marked {
  uint64_t id;
  NavArea area;
  WorldShape shape;
  // The collider's shape stamp when the shape was taken: while it holds, so does the
  // shape, and the shape itself need not be compared.
  uint64_t stamp = 0;
  bool same_as(const Collider& c) {
    if (id != c.instance_id() || area != c.navigation) return false;
    const Collider::ShapeView now = c.shape_view();
    if (now.stamp == stamp) return true;
    if (!same_shape(shape, *now.shape)) return false;
    stamp = now.stamp;
    return true;
  }
};

struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  Vec3 lo{kInfinity, kInfinity, kInfinity};
  Vec3 hi{-kInfinity, -kInfinity, -kInfinity};
  // Only this part of the ground (x and z) is baked; all of it when unbounded.
  float clip_lo[2] = {-kInfinity, -kInfinity};
  float clip_hi[2] = {kInfinity, kInfinity};

  void add_vertex(Vec3 v) {
    verts.push_back(v.x);
    verts.push_back(v.y);
    verts.push_back(v.z);
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // The twelve triangles of a box, wound so that every face looks outward.
  void add_box(Vec3 center, Vec3 half, Quat rot, unsigned char area) {
    int base = static_cast<int>(verts.size() / 3);
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
      Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
      corner[i] = center + rot * local;
      add_vertex(corner[i]);
    }
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (auto& f : kFaces) {
      const int q[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
      for (auto& t : q) {
        int a = t[0], b = t[1], c = t[2];
        Vec3 n = Vec3::Cross(corner[b] - corner[a], corner[c] - corner[a]);
        Vec3 mid = (corner[a] + corner[b] + corner[c]) / 3.0f;
        if (Vec3::Dot(n, mid - center) < 0) std::swap(b, c);
        tris.push_back(base + a);
        tris.push_back(base + b);
        tris.push_back(base + c);
        areas.push_back(area);
      }
    }
  }
};

// The box a shape is baked as: a box itself, the bounding box of anything else.
Bounds geometry_bounds(const WorldShape& s) {
  return s.kind == WorldShape::Kind::Box ? Bounds{s.center, s.half} : geometry::bounds_of(s);
}

struct DtFree {
  void operator()(unsigned char* p) const { dtFree(p); }
};

// The tile data of one bake (null when nothing is walkable, or on `failure`).
struct Baked {
  std::unique_ptr<unsigned char, DtFree> data;
  int size = 0;
  int polys = 0;
  const char* failure = nullptr;
};

// The faces of the marked colliders, footpaths among the ground when asked for; false
// when none of them is walkable.
bool gather(const std::vector<Marked>& marked, Geometry& geo, bool footpaths = false) {
  bool any_walkable = false;
  // Ground first, obstacles after: where an obstacle stands on the ground, its span
  // covers the ground's and keeps the obstacle's (unwalkable) mark.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Marked& m : marked) {
      if (m.area == NavArea::Footpath && !footpaths) continue;
      bool walkable = m.area == NavArea::Walkable || m.area == NavArea::Footpath;
      if (walkable != (pass == 0)) continue;
      any_walkable |= walkable;
      const WorldShape& s = m.shape;
      if (s.kind == WorldShape::Kind::Box) {
        geo.add_box(s.center, s.half, s.rotation, walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
      } else {
        Bounds b = geometry_bounds(s);
        geo.add_box(b.center, b.extents, Quat::identity(), walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
      }
    }
  }
  return any_walkable;
}

// Faces that cannot change the mesh are left out of the rasterising unless `every_face`:
// the flat, unwalkable faces lying at the very bottom of all the geometry (the undersides
// of the ground), as long as everything walkable stands more than a climb above them.
// Such a face gives the lowest span of its column, one cell high, at the lowest height a
// span can have. It is never the ceiling of a walkable span (there is none below it), it
// only ever merges into a span starting at most one cell higher, and that span keeps its
// top and its area, a null area never winning a merge. Beside a walkable span it is never
// a floor to step down to: the gap under it is too low, and the gap above it, when high
// enough, gives a drop deeper than a climb just as the open column would. The filters
// and the compact height field come out the same, and with them the mesh.
Baked bake_faces(const Geometry& geo, const NavBakeSettings& st, bool every_face) {
  Baked out;
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = st.cell_size;
  cfg.ch = st.cell_height;
  cfg.walkableSlopeAngle = st.max_slope_degrees;
  cfg.walkableHeight = static_cast<int>(std::ceil(st.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(st.agent_max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(st.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  Vec3 lo = geo.lo - Vec3{1, 1, 1};
  Vec3 hi = geo.hi + Vec3{1, 1, 1};
  lo.x = std::max(lo.x, geo.clip_lo[0]), lo.z = std::max(lo.z, geo.clip_lo[1]);
  hi.x = std::min(hi.x, geo.clip_hi[0]), hi.z = std::min(hi.z, geo.clip_hi[1]);
  if (!(lo.x < hi.x && lo.z < hi.z)) {
    Baked none;
    return none;
  }
  cfg.bmin[0] = lo.x, cfg.bmin[1] = lo.y, cfg.bmin[2] = lo.z;
  cfg.bmax[0] = hi.x, cfg.bmax[1] = hi.y, cfg.bmax[2] = hi.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  auto failed = [&out](const char* what) {
    out.data.reset();
    out.failure = what;
    return std::move(out);
  };
  rcContext ctx(false);
  RcPtr<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failed("height field");
  // Steep faces of the ground boxes are no floor.
  std::vector<unsigned char> areas = geo.areas;
  int nt = static_cast<int>(geo.tris.size() / 3);
  int nv = static_cast<int>(geo.verts.size() / 3);
  for (int i = 0; i < nt; ++i) {
    if (areas[i] != RC_WALKABLE_AREA) continue;
    unsigned char one = 0;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nv, &geo.tris[i * 3], 1, &one);
    areas[i] = one;
  }
  std::vector<int> kept_tris;
  const std::vector<int>* tris = &geo.tris;
  if (!every_face) {
    // The rasteriser's height cells: a span from height y starts at floor((y - bmin) / ch).
    auto vy = [&geo](int t, int k) { return geo.verts[static_cast<size_t>(geo.tris[t * 3 + k]) * 3 + 1]; };
    const float ich = 1.0f / cfg.ch;
    const float bottom = (geo.lo.y - cfg.bmin[1]) * ich;
    const int bottom_min = static_cast<int>(std::floor(bottom));
    const int bottom_max = std::max(static_cast<int>(std::ceil(bottom)), bottom_min + 1);
    bool walkable_above = true;
    for (int i = 0; i < nt && walkable_above; ++i) {
      if (areas[i] == RC_NULL_AREA) continue;
      float low = std::min({vy(i, 0), vy(i, 1), vy(i, 2)});
      walkable_above = static_cast<int>(std::floor((low - cfg.bmin[1]) * ich)) > bottom_max + cfg.walkableClimb;
    }
    if (walkable_above) {
      kept_tris.reserve(geo.tris.size());
      size_t kept = 0;
      for (int i = 0; i < nt; ++i) {
        if (areas[i] == RC_NULL_AREA && vy(i, 0) == geo.lo.y && vy(i, 1) == geo.lo.y && vy(i, 2) == geo.lo.y)
          continue;
        kept_tris.insert(kept_tris.end(), geo.tris.begin() + i * 3, geo.tris.begin() + i * 3 + 3);
        areas[kept++] = areas[i];
      }
      areas.resize(kept);
      tris = &kept_tris;
    }
  }
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nv, tris->data(), areas.data(),
                            static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
    return failed("rasterising");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return failed("compact height field");
  hf.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("erosion");
  if (!rcBuildDistanceField(&ctx, *chf)) return failed("distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return failed("regions");
  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return failed("contours");
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return failed("polygons");
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return failed("detail mesh");
  if (pmesh->npolys == 0) return out;  // nothing wide enough to walk on
  if (pmesh->nverts >= 0xffff) return failed("too many vertices for one tile");
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = st.agent_height;
  params.walkableRadius = st.agent_radius;
  params.walkableClimb = st.agent_max_climb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return failed("mesh data");
  out.data.reset(data);
  out.size = size;
  out.polys = pmesh->npolys;
  return out;
}

// The faces and settings of the last bake that came through, and what it gave.
struct LastBake {
  bool valid = false;
  Geometry geo;
  NavBakeSettings settings;
  std::vector<unsigned char> tile;  // empty: no mesh
  int polys = 0;

  template <class T>
  static bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
  }
  bool same_input(const Geometry& g, const NavBakeSettings& s) const {
    return std::memcmp(&settings, &s, sizeof s) == 0 && std::memcmp(geo.clip_lo, g.clip_lo, sizeof g.clip_lo) == 0 &&
           std::memcmp(geo.clip_hi, g.clip_hi, sizeof g.clip_hi) == 0 && same_bits(geo.verts, g.verts) &&
           same_bits(geo.tris, g.tris) && same_bits(geo.areas, g.areas);
  }
  void remember(const Geometry& g, const NavBakeSettings& s, const Baked& b) {
    geo = g;
    settings = s;
    tile.assign(b.data.get(), b.data.get() + (b.data ? b.size : 0));
    polys = b.polys;
    valid = true;
  }
  Baked copy() const {
    Baked b;
    if (tile.empty()) return b;
    b.data.reset(static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM)));
    if (!b.data) {
      b.failure = "mesh data";
      return b;
    }
    std::memcpy(b.data.get(), tile.data(), tile.size());
    b.size = static_cast<int>(tile.size());
    b.polys = polys;
    return b;
  }
};

// A baked mesh with its query.
struct Tile {
  RcPtr<dtNavMesh> mesh;
  RcPtr<dtNavMeshQuery> query;
  dtQueryFilter filter;
  size_t polys = 0;

  void clear() {
    mesh.reset();
    query.reset();
    polys = 0;
  }

  // Takes over the tile data of a bake; the failure, if any.
  const char* load(Baked& b) {
    clear();
    if (!b.data) return nullptr;
    RcPtr<dtNavMesh> nm(dtAllocNavMesh());
    if (!nm || dtStatusFailed(nm->init(b.data.get(), b.size, DT_TILE_FREE_DATA))) return "mesh";
    b.data.release();  // the mesh owns it now
    RcPtr<dtNavMeshQuery> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(nm.get(), kQueryNodes))) return "query";
    polys = static_cast<size_t>(b.polys);
    mesh = std::move(nm);
    query = std::move(q);
    return nullptr;
  }

  // The polygon under or nearest to `p`: a tight search first, then a wide one.
  bool nearest(Vec3 p, float radius, dtPolyRef& ref, Vec3& out) {
    const float pos[3] = {p.x, p.y, p.z};
    const float tight[3] = {1.0f, 2.0f, 1.0f};
    float hit[3];
    ref = 0;
    if (dtStatusSucceed(query->findNearestPoly(pos, tight, &filter, &ref, hit)) && ref) {
      out = {hit[0], hit[1], hit[2]};
      return true;
    }
    const float wide[3] = {radius, radius, radius};
    if (dtStatusSucceed(query->findNearestPoly(pos, wide, &filter, &ref, hit)) && ref) {
      out = {hit[0], hit[1], hit[2]};
      return true;
    }
    return false;
  }

  // See NavMesh::find_path (the tile exists).
  std::vector<Vec3> path(Vec3 from, Vec3 to) {
    dtPolyRef start_ref, end_ref;
    Vec3 start, end;
    if (!nearest(from, 50.0f, start_ref, start)) return {};
    if (!nearest(to, 1000.0f, end_ref, end)) return {};
    dtPolyRef path[kMaxPathPolys];
    int npath = 0;
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(query->findPath(start_ref, end_ref, s, e, &filter, path, &npath, kMaxPathPolys)) ||
        npath == 0)
      return {};
    if (path[npath - 1] != end_ref) {
      // Out of reach: go as near as the last polygon of the path allows.
      float c[3];
      if (dtStatusSucceed(query->closestPointOnPoly(path[npath - 1], e, c, nullptr))) dtVcopy(e, c);
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    if (dtStatusFailed(query->findStraightPath(s, e, path, npath, corners, flags, refs, &ncorners, kMaxCorners)) ||
        ncorners == 0)
      return {};
    std::vector<Vec3> out;
    out.reserve(static_cast<size_t>(ncorners));
    // The first corner is where the walk starts.
    for (int i = 1; i < ncorners; ++i) out.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    if (out.empty()) out.push_back({e[0], e[1], e[2]});
    return out;
  }
};

struct NavState {
  NavBakeSettings settings;
  bool settings_changed = false;
  std::vector<Marked> baked;
  bool ever_checked = false;
  int64_t checked_frame = -1;
  int bakes = 0;
  Tile main;
  LastBake last;
  // The mesh of the last walk round obstacles, and its faces.
  Tile walk;
  LastBake walk_last;

  static NavState& get() { return app().global<NavState>(); }

  // The doors switched on at the last check.
  std::vector<NavMesh::DoorLeaf> doors;

  static bool marked(const Collider& c) {
    return (c.navigation == NavArea::Walkable || c.navigation == NavArea::Obstacle ||
            c.navigation == NavArea::Footpath) &&
           !c.is_trigger && !c.attached_rigidbody();
  }

  std::vector<Marked> collect() {
    std::vector<Marked> out;
    for (Collider* c : PhysicsScene::current().live_colliders()) {
      if (marked(*c)) out.push_back({c->instance_id(), c->navigation, c->world_shape(), c->shape_stamp()});
    }
    return out;
  }

  // The marked colliders are those of the last bake (none before the first), unchanged:
  // what collect() would give, found without copying it out. The doors are found on the
  // way.
  bool unchanged() {
    doors.clear();
    size_t k = 0;
    bool same = true;
    // Nothing here runs game code: the colliders are scanned in place.
    PhysicsScene::current().scan_live([&](Collider* c) {
      if (c->navigation == NavArea::Door && !c->is_trigger) doors.push_back({c, c->bounds()});
      if (!same || !marked(*c)) return;
      if (k == baked.size() || !baked[k].same_as(*c)) {
        same = false;
        return;
      }
      ++k;
    });
    return same && k == baked.size();
  }

  bool update() {
    int64_t frame = app().time().frame_count();
    if (ever_checked && frame == checked_frame && !settings_changed) return main.mesh != nullptr;
    ever_checked = true;
    checked_frame = frame;
    // Before the first bake nothing is baked: no mesh while nothing is marked.
    if (unchanged() && !settings_changed) return main.mesh != nullptr;
    settings_changed = false;
    baked = collect();
    bake();
    return main.mesh != nullptr;
  }

  void bake() {
    ++bakes;
    main.clear();
    Geometry geo;
    if (!gather(baked, geo)) return;
    if (const char* failure = bake_into(main, last, geo)) fail(failure, main);
  }

  // Bakes `geo` into `tile`, or copies the last bake of the same faces; the failure.
  const char* bake_into(Tile& tile, LastBake& memo, const Geometry& geo) {
    Baked b;
    if (memo.valid && memo.same_input(geo, settings)) {
      b = memo.copy();  // the same faces bake the same mesh (a scene loaded again)
    } else {
      memo.valid = false;
      b = bake_faces(geo, settings, false);
      if (b.failure) return b.failure;
      memo.remember(geo, settings, b);
    }
    return tile.load(b);
  }

  void fail(const char* what, Tile& tile) {
    std::fprintf(stderr, "engine: the navigation mesh could not be baked (%s); agents walk straight\n", what);
    tile.clear();
  }
};

}  // namespace

void NavMesh::set_bake_settings(const NavBakeSettings& s) {
  NavState& n = NavState::get();
  n.settings = s;
  n.settings_changed = true;
}
NavBakeSettings NavMesh::bake_settings() { return NavState::get().settings; }
bool NavMesh::update() { return NavState::get().update(); }
bool NavMesh::has_mesh() { return NavState::get().main.mesh != nullptr; }
const std::vector<NavMesh::DoorLeaf>& NavMesh::doors() { return NavState::get().doors; }
int NavMesh::bake_count() { return NavState::get().bakes; }
size_t NavMesh::polygon_count() { return NavState::get().main.polys; }

std::vector<unsigned char> NavMesh::bake_bytes(bool every_face) {
  NavState& n = NavState::get();
  Geometry geo;
  if (!gather(n.collect(), geo)) return {};
  Baked b = bake_faces(geo, n.settings, every_face);
  if (!b.data) return {};
  return std::vector<unsigned char>(b.data.get(), b.data.get() + b.size);
}

std::optional<Vec3> NavMesh::nearest_point(Vec3 p, float search_radius) {
  NavState& n = NavState::get();
  if (!n.update()) return std::nullopt;
  dtPolyRef ref;
  Vec3 out;
  if (!n.main.nearest(p, search_radius, ref, out)) return std::nullopt;
  return out;
}

std::vector<Vec3> NavMesh::find_path(Vec3 from, Vec3 to) {
  NavState& n = NavState::get();
  if (!n.update()) return {to};
  return n.main.path(from, to);
}

std::vector<Vec3> NavMesh::find_path_round(Vec3 from, Vec3 to, const std::vector<WorldShape>& obstacles) {
  NavState& n = NavState::get();
  if (!n.update()) return {to};
  std::vector<Marked> marked = n.baked;
  for (const WorldShape& s : obstacles) marked.push_back({0, NavArea::Obstacle, s});
  Geometry geo;
  if (!gather(marked, geo, true)) return {to};
  // The ground round the way there is enough: a detour seldom leads farther off.
  constexpr float kRoom = 24.0f;
  geo.clip_lo[0] = std::min(from.x, to.x) - kRoom, geo.clip_lo[1] = std::min(from.z, to.z) - kRoom;
  geo.clip_hi[0] = std::max(from.x, to.x) + kRoom, geo.clip_hi[1] = std::max(from.z, to.z) + kRoom;
  if (const char* failure = n.bake_into(n.walk, n.walk_last, geo)) {
    n.fail(failure, n.walk);
    return {to};
  }
  if (!n.walk.mesh) return {};
  return n.walk.path(from, to);
}

}  // namespace engine
