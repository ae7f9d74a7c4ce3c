// Baking the navigation mesh: the faces the bake leaves out never change the mesh. Each
// layout is baked from every face and as the bakes do, and the two meshes must match
// byte for byte (vertices, polygons, detail and search tree).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/navmesh.h"
#include "platform/physics/physics.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

struct Solid {
  Vec3 center;
  Vec3 size;
  NavArea area;
  Vec3 euler;  // degrees
  enum Shape { Box, Sphere, Capsule } shape = Box;
};

struct Layout {
  std::string name;
  std::vector<Solid> solids;
};

constexpr NavArea W = NavArea::Walkable;
constexpr NavArea O = NavArea::Obstacle;

const std::vector<Layout>& layouts() {
  static const std::vector<Layout> all = {
      // Floors one unit thick with walls standing on them, as in the town.
      {"FloorsAndWalls",
       {{{0, -0.5f, 0}, {40, 1, 16}, W, {}},
        {{0, -0.5f, 12}, {10, 1, 8}, W, {}},
        {{0, -0.5f, 7.8f}, {10, 1, 1.4f}, W, {}},
        {{-3, 1.5f, 8}, {4, 3, 0.2f}, O, {}},
        {{3, 1.5f, 8}, {4, 3, 0.2f}, O, {}},
        {{0, 1.5f, 16}, {10, 3, 0.2f}, O, {}},
        {{-5, 1.5f, 12}, {0.2f, 3, 8}, O, {}}}},
      // A walkable block taller than a walker beside the floor, from the same bottom.
      {"TallBlockOnTheBottom",
       {{{0, -0.5f, 0}, {16, 1, 16}, W, {}},
        {{2, 1, 2}, {3, 4, 3}, W, {}},
        {{-3, 0.5f, -3}, {2, 3, 2}, W, {}}}},
      // A step up and a platform standing on the floor; a crate and a pole on it.
      {"StepsAndPlatform",
       {{{0, -0.5f, 0}, {20, 1, 20}, W, {}},
        {{4, 0.15f, 0}, {4, 0.3f, 6}, W, {}},
        {{-4, 0.5f, 4}, {6, 1, 6}, W, {}},
        {{0, 0.5f, -5}, {1, 1, 1}, O, {}, Solid::Sphere},
        {{-6, 1, -6}, {0.6f, 2, 0.6f}, O, {}, Solid::Capsule}}},
      // A floor turned about the vertical and one tilted into a ramp.
      {"TurnedAndTilted",
       {{{0, -0.5f, 0}, {14, 1, 14}, W, {0, 30, 0}},
        {{10, 0.5f, 0}, {8, 1, 4}, W, {0, 0, 12}}}},
      // An obstacle sunk below the floor: the lowest faces are its own.
      {"ObstacleBelowTheFloor",
       {{{0, -0.5f, 0}, {16, 1, 16}, W, {}},
        {{0, -1, 0}, {2, 3, 2}, O, {}}}},
      // A thin floor at the bottom beside a thick one: too near the bottom to leave any out.
      {"FloorNearTheBottom",
       {{{0, -0.95f, 0}, {10, 0.1f, 10}, W, {}},
        {{10, -0.5f, 0}, {10, 1, 10}, W, {}}}},
      // Floors at two heights, the upper one over the lower.
      {"FloorAboveAFloor",
       {{{0, -0.5f, 0}, {16, 1, 16}, W, {}},
        {{0, 2.6f, 0}, {6, 0.2f, 6}, W, {}}}},
  };
  return all;
}

std::vector<GameObject*> build(const Layout& layout) {
  std::vector<GameObject*> made;
  int i = 0;
  for (const Solid& s : layout.solids) {
    auto* go = GameObject::create(layout.name + std::to_string(i++));
    go->transform().set_position(s.center);
    go->transform().set_rotation(Quat::Euler(s.euler.x, s.euler.y, s.euler.z));
    Collider* c = nullptr;
    switch (s.shape) {
      case Solid::Box:
        c = go->add_component<BoxCollider>();
        static_cast<BoxCollider*>(c)->size = s.size;
        break;
      case Solid::Sphere:
        c = go->add_component<SphereCollider>();
        static_cast<SphereCollider*>(c)->radius = s.size.x / 2;
        break;
      case Solid::Capsule: {
        auto* cap = go->add_component<CapsuleCollider>();
        cap->radius = s.size.x / 2;
        cap->height = s.size.y;
        c = cap;
        break;
      }
    }
    c->navigation = s.area;
    made.push_back(go);
  }
  return made;
}

}  // namespace

TEST(NavMeshBake, LeavingOutHiddenFacesKeepsEveryLayoutsMesh) {
  for (const Layout& layout : layouts()) {
    SCOPED_TRACE(layout.name);
    Application app;
    build(layout);
    std::vector<unsigned char> every = NavMesh::bake_bytes(true);
    ASSERT_FALSE(every.empty());
    EXPECT_TRUE(NavMesh::bake_bytes(false) == every);
    EXPECT_EQ(NavMesh::bake_count(), 0);  // a comparison is no bake
  }
}

TEST(NavMeshBake, LeavingOutHiddenFacesKeepsTheTownsMesh) {
  support::Game game;
  game.load_town();
  std::vector<unsigned char> every = NavMesh::bake_bytes(true);
  ASSERT_FALSE(every.empty());
  EXPECT_TRUE(NavMesh::bake_bytes(false) == every);
}

TEST(NavMeshBake, EveryCellHeightAndClimbKeepsTheMesh) {
  // The faces left out depend on the height cells and the climb: try them round the
  // values where the floors' undersides come within a climb of the walkable tops.
  const Layout& layout = layouts()[0];
  for (float cell_height : {0.05f, 0.1f, 0.25f, 0.3f}) {
    for (float climb : {0.2f, 0.4f, 0.7f, 0.9f}) {
      SCOPED_TRACE(std::to_string(cell_height) + " " + std::to_string(climb));
      Application app;
      NavBakeSettings st;
      st.cell_height = cell_height;
      st.agent_max_climb = climb;
      NavMesh::set_bake_settings(st);
      build(layout);
      std::vector<unsigned char> every = NavMesh::bake_bytes(true);
      ASSERT_FALSE(every.empty());
      EXPECT_TRUE(NavMesh::bake_bytes(false) == every);
    }
  }
}

TEST(NavMeshBake, ALayoutBuiltAgainBakesAgainToTheSameMesh) {
  Application app;
  Layout layout = layouts()[0];
  auto path = [] { return NavMesh::find_path({-10, 0, 0}, {2, 0, 12}); };
  std::vector<GameObject*> first = build(layout);
  std::vector<Vec3> before = path();
  ASSERT_FALSE(before.empty());
  size_t polygons = NavMesh::polygon_count();

  // The same colliders anew, as when the scene is loaded again: a bake, the same mesh.
  for (GameObject* go : first) go->set_active(false);
  std::vector<GameObject*> second = build(layout);
  app.step();
  EXPECT_EQ(path(), before);
  EXPECT_EQ(NavMesh::bake_count(), 2);
  EXPECT_EQ(NavMesh::polygon_count(), polygons);

  // Then with the doorway shut by the east wall: a new mesh, another way round.
  for (GameObject* go : second) go->set_active(false);
  layout.solids[4].center.x = 1;
  build(layout);
  app.step();
  EXPECT_NE(path(), before);
  EXPECT_EQ(NavMesh::bake_count(), 3);
}
