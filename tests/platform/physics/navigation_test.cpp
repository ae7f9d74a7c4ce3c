// Navigation agents: straight walking in the physics step, stop and resume, warp.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {
class EnterCounter : public Component {
 public:
  int entered = 0;
  void on_trigger_enter(Collider&) override { ++entered; }
};
}  // namespace

TEST(NavMeshAgent, WalksStraightOnTheGroundFacingWhereItGoes) {
  Application app;
  auto* go = GameObject::create("Grany");
  go->transform().set_position({0, 1, 0});
  auto* nav = go->add_component<NavMeshAgent>();
  nav->speed = 2;
  nav->angular_speed = 720;
  ASSERT_TRUE(nav->set_destination({10, 0, 0}));
  app.step_seconds(1);
  EXPECT_NEAR(go->transform().position().x, 2.0f, 0.01f);
  EXPECT_EQ(go->transform().position().y, 1.0f);
  EXPECT_NEAR(go->transform().forward().x, 1.0f, 1e-3f);
  EXPECT_NEAR(nav->velocity().x, 2.0f, 0.01f);
  EXPECT_NEAR(nav->remaining_distance(), 8.0f, 0.01f);

  nav->set_is_stopped(true);
  app.step_seconds(1);
  EXPECT_NEAR(go->transform().position().x, 2.0f, 0.01f);
  nav->set_is_stopped(false);
  nav->stopping_distance = 1;
  app.step_seconds(10);
  EXPECT_NEAR(go->transform().position().x, 9.0f, 0.01f);
  EXPECT_TRUE(nav->arrived());

  nav->reset_path();
  EXPECT_FALSE(nav->has_path());
  EXPECT_TRUE(nav->warp({-5, 1, -5}));
  EXPECT_EQ(go->transform().position(), (Vec3{-5, 1, -5}));
}

// An agent halts once it is within a hair of its stopping distance; standing there, it
// has arrived, whichever side of the exact distance the last step's rounding left it.
TEST(NavMeshAgent, AnAgentThatHaltsJustShortOfItsStoppingDistanceHasArrived) {
  Application app;
  auto* go = GameObject::create("Grany");
  auto* nav = go->add_component<NavMeshAgent>();
  nav->speed = 2;
  nav->stopping_distance = 0.5f;
  for (float beyond : {0.0f, 6e-8f, 5e-4f}) {
    ASSERT_TRUE(nav->warp({0, 0, 0}));
    ASSERT_TRUE(nav->set_destination({0.5f + beyond, 0, 0}));
    app.step_seconds(1);
    EXPECT_EQ(go->transform().position(), Vec3::zero()) << beyond << " beyond: no step";
    EXPECT_TRUE(nav->arrived()) << beyond << " beyond";
  }
  ASSERT_TRUE(nav->set_destination({0.502f, 0, 0}));
  EXPECT_FALSE(nav->arrived()) << "beyond the tolerance it walks on";
  app.step_seconds(1);
  EXPECT_TRUE(nav->arrived());
}

TEST(NavMeshAgent, SwitchedOffAgentIgnoresCallsAndStandsStill) {
  Application app;
  auto* go = GameObject::create("PoliceCar");
  auto* nav = go->add_component<NavMeshAgent>();
  nav->set_destination({0, 0, 10});
  nav->set_enabled(false);
  EXPECT_FALSE(nav->set_destination({0, 0, -10}));
  EXPECT_FALSE(nav->warp({5, 0, 5}));
  app.step_seconds(1);
  EXPECT_EQ(go->transform().position(), Vec3::zero());
  nav->set_enabled(true);
  app.step_seconds(1);
  EXPECT_NEAR(go->transform().position().z, 3.5f, 0.01f);  // the first destination held
}

TEST(NavMeshAgent, MovesBeforeContactsAreFoundInTheSameStep) {
  Application app;
  auto* zone = GameObject::create("Zone");
  zone->transform().set_position({0, 0, 1.05f});
  zone->add_component<BoxCollider>()->is_trigger = true;  // near face at z = 0.55
  auto* counter = zone->add_component<EnterCounter>();
  auto* walker = GameObject::create("Walker");
  walker->add_component<SphereCollider>()->radius = 0.5f;  // front at z = 0.5
  auto* nav = walker->add_component<NavMeshAgent>();
  nav->speed = 6;  // 0.1 a frame
  nav->set_destination({0, 0, 5});
  app.step();
  EXPECT_EQ(counter->entered, 1);
}

// --- on a baked navigation mesh ---------------------------------------------------------

#include "platform/navigation/navmesh.h"

namespace {
GameObject* box(const char* name, Vec3 pos, Vec3 size, NavArea area) {
  auto* go = GameObject::create(name);
  go->transform().set_position(pos);
  auto* c = go->add_component<BoxCollider>();
  c->size = size;
  c->navigation = area;
  return go;
}

// A 20 x 20 floor split along x = 0 by a wall with a 2-unit doorway at z in [6, 8].
void wall_with_doorway() {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavArea::Walkable);
  box("WallSouth", {0, 1.5f, -2}, {0.3f, 3, 16}, NavArea::Obstacle);   // z in [-10, 6]
  box("WallNorth", {0, 1.5f, 9}, {0.3f, 3, 2}, NavArea::Obstacle);     // z in [8, 10]
}
}  // namespace

TEST(NavMeshAgent, WalksRoundAWallThroughTheDoorway) {
  Application app;
  wall_with_doorway();
  auto* go = GameObject::create("Grany");
  go->transform().set_position({-5, 0, 0});
  auto* nav = go->add_component<NavMeshAgent>();
  nav->speed = 4;
  ASSERT_TRUE(nav->set_destination({5, 0, 0}));
  ASSERT_TRUE(NavMesh::has_mesh());
  EXPECT_GT(nav->remaining_distance(), 14.0f);  // round by the doorway, not 10 straight
  bool crossed_in_doorway = false;
  float last_x = -5;
  for (int i = 0; i < 60 * 8 && !nav->arrived(); ++i) {
    app.step();
    float x = go->transform().position().x;
    if (last_x < 0 && x >= 0) {
      float z = go->transform().position().z;
      crossed_in_doorway = z > 6.0f && z < 8.0f;
    }
    last_x = x;
  }
  EXPECT_TRUE(crossed_in_doorway);
  EXPECT_TRUE(nav->arrived());
  EXPECT_NEAR(go->transform().position().x, 5.0f, 0.05f);
  EXPECT_NEAR(go->transform().position().z, 0.0f, 0.05f);
}

TEST(NavMeshAgent, DestinationOffTheMeshGoesToItsNearestPoint) {
  Application app;
  wall_with_doorway();
  auto* go = GameObject::create("Walker");
  go->transform().set_position({-5, 0, 0});
  auto* nav = go->add_component<NavMeshAgent>();
  nav->speed = 10;
  ASSERT_TRUE(nav->set_destination({-30, 0, 0}));  // 20 beyond the floor's edge
  EXPECT_FALSE(nav->path_failed());
  app.step_seconds(3);
  EXPECT_TRUE(nav->arrived());
  float x = go->transform().position().x;
  EXPECT_LT(x, -9.0f);   // at the edge, less the walkers' radius
  EXPECT_GT(x, -10.0f);
}

TEST(NavMeshAgent, SamePathEveryRunAndAReBakeWhenTheWallsMove) {
  std::vector<Vec3> first;
  for (int run = 0; run < 2; ++run) {
    Application app;
    wall_with_doorway();
    auto path = NavMesh::find_path({-5, 0, 0}, {5, 0, -5});
    ASSERT_FALSE(path.empty());
    if (run == 0) first = path;
    else EXPECT_EQ(path, first);
    EXPECT_EQ(NavMesh::bake_count(), 1);
    NavMesh::find_path({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(NavMesh::bake_count(), 1);  // nothing changed: no second bake
  }

  Application app;
  wall_with_doorway();
  auto* go = GameObject::create("Walker");
  go->transform().set_position({-5, 0, 7});
  auto* nav = go->add_component<NavMeshAgent>();
  nav->speed = 1;
  nav->set_destination({5, 0, 7});
  EXPECT_NEAR(nav->remaining_distance(), 10.0f, 0.1f);  // straight through the doorway
  box("DoorwayShut", {0, 1.5f, 7}, {0.3f, 3, 2}, NavArea::Obstacle);
  app.step();
  EXPECT_EQ(NavMesh::bake_count(), 2);
  EXPECT_TRUE(nav->arrived() || nav->remaining_distance() < 5.1f);  // stands at the wall now
}

TEST(NavMeshAgent, AKinematicBodyItMovesHasItsVelocityInCollisions) {
  Application app;
  auto* walker = GameObject::create("Walker");
  walker->add_component<RigidBody>()->is_kinematic = true;
  walker->add_component<SphereCollider>()->radius = 0.5f;
  auto* nav = walker->add_component<NavMeshAgent>();
  nav->speed = 3;
  nav->set_destination({20, 0, 0});
  app.step_frames(3);
  EXPECT_NEAR(walker->get_component<RigidBody>()->motion_velocity().x, 3.0f, 0.01f);
}

// A door leaf in the doorway is no wall on the mesh, but an agent with a capsule of its
// own waits at it while it is shut and walks on once it has swung aside.
TEST(NavMeshAgent, ADoorLeafKeepsItsDoorwayOpenOnTheMeshAndHoldsTheAgentWhileShut) {
  Application app;
  wall_with_doorway();
  GameObject* door = box("Door", {0, 1, 7}, {0.1f, 2, 2}, NavArea::Door);
  auto* go = GameObject::create("Grany");
  go->transform().set_position({-5, 0, 7});
  auto* body = go->add_component<CapsuleCollider>();
  body->radius = 0.35f;
  body->height = 1.7f;
  body->center = Vec3(0, 0.85f, 0);
  go->add_component<RigidBody>()->is_kinematic = true;
  auto* nav = go->add_component<NavMeshAgent>();
  nav->speed = 4;
  ASSERT_TRUE(nav->set_destination({5, 0, 7}));
  EXPECT_NEAR(nav->remaining_distance(), 10.0f, 0.1f);  // straight through the doorway
  app.step_seconds(3);
  EXPECT_NEAR(go->transform().position().x, -0.05f - 0.35f - 0.005f, 0.01f);
  EXPECT_FALSE(nav->arrived());
  door->transform().set_position({0, 1, 9.5f});  // swung aside
  app.step_seconds(2);
  EXPECT_TRUE(nav->arrived());
  EXPECT_NEAR(go->transform().position().x, 5.0f, 0.05f);
}

// The way round what else stands about: a crate in the way is baked in beside the walls
// for this path alone.
TEST(NavMesh, APathRoundObstaclesGoesRoundThemAndLeavesTheMeshAsItWas) {
  Application app;
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavArea::Walkable);
  GameObject* crate = box("Crate", {0, 1, 0}, {4, 2, 4}, NavArea::None);
  const Vec3 from{-6, 0, 0}, to{6, 0, 0};
  ASSERT_EQ(NavMesh::find_path(from, to).size(), 1u);  // the crate is not on the mesh
  const int bakes = NavMesh::bake_count();
  std::vector<Vec3> round =
      NavMesh::find_path_round(from, to, {crate->get_component<BoxCollider>()->world_shape()});
  ASSERT_GE(round.size(), 2u);
  float length = 0;
  Vec3 at = from;
  for (Vec3 c : round) {
    length += (Vec3(c.x, 0, c.z) - Vec3(at.x, 0, at.z)).magnitude();
    at = c;
  }
  EXPECT_GT(length, 12.5f);
  EXPECT_NEAR(round.back().x, 6.0f, 0.05f);
  EXPECT_EQ(NavMesh::bake_count(), bakes);
  EXPECT_EQ(NavMesh::find_path(from, to).size(), 1u);
}

// A footpath leads the walking player's ways on from the ground, but the agents' mesh
// leaves it out and stays the size of the ground.
TEST(NavMesh, AFootpathCarriesTheWalkersWayButNotTheAgentsMesh) {
  Application app;
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavArea::Walkable);
  box("Path", {60, -0.5f, 0}, {100, 1, 4}, NavArea::Footpath);  // x in [10, 110]
  const Vec3 far{100, 0, 0};
  ASSERT_TRUE(NavMesh::update());
  const size_t polys = NavMesh::polygon_count();
  EXPECT_LT(NavMesh::nearest_point(far, 5.0f).value_or(Vec3(0, 0, 0)).x, 11.0f);  // not on it
  std::vector<Vec3> way = NavMesh::find_path_round({-5, 0, 0}, far, {});
  ASSERT_FALSE(way.empty());
  EXPECT_NEAR(way.back().x, 100.0f, 0.05f);
  EXPECT_EQ(NavMesh::polygon_count(), polys);
}
