// Transforms: Euler convention, parenting, look-at, rotation about own axes, and points
// between local and world space.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace engine;

namespace {
void expect_near(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}
// Same rotation (q and -q are the same turn).
void expect_same_rotation(Quat a, Quat b) { EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-4f); }
}  // namespace

TEST(Euler, AppliesZThenXThenY) {
  // Turning forward by (x=90, y=90): X first tips forward down to -Y... then Y leaves it.
  struct Case {
    Vec3 euler;
    Vec3 axis;
    Vec3 expect;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},   // yaw turns forward to the right
      {{90, 0, 0}, Vec3::forward(), Vec3::down()},    // pitch 90 looks down
      {{0, 0, 90}, Vec3::right(), Vec3::up()},        // roll turns right to up
      {{90, 90, 0}, Vec3::up(), {1, 0, 0}},           // up tips to forward (X), then yaws to right (Y)
      {{0, 90, 90}, Vec3::right(), Vec3::up()},       // right rolls to up (Z); yaw leaves up alone
      {{90, 0, 90}, Vec3::right(), Vec3::forward()},  // right rolls to up (Z), then pitches to forward (X)
  };
  for (const auto& c : cases) expect_near(Quat::Euler(c.euler) * c.axis, c.expect);
}

TEST(Euler, ReadsBackInZeroTo360) {
  const Vec3 cases[] = {{0, -90, 0}, {10, 20, 30}, {-30, 200, -45}, {45, 359.5f, 0}, {0, 0, 0}, {80, 170, 350}};
  for (Vec3 e : cases) {
    Vec3 back = Quat::Euler(e).eulerAngles();
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0.0f) << e;
      EXPECT_LT(v, 360.0f) << e;
    }
    expect_same_rotation(Quat::Euler(back), Quat::Euler(e));
  }
  expect_near(Quat::Euler(0, -90, 0).eulerAngles(), {0, 270, 0});
  expect_near(Quat::Euler(-30, 200, -45).eulerAngles(), {330, 200, 315});
  // Looking straight down is a gimbal lock: the turn lands in Y.
  Vec3 down = Quat::Euler(90, 30, 0).eulerAngles();
  expect_same_rotation(Quat::Euler(down), Quat::Euler(90, 30, 0));
  EXPECT_NEAR(down.x, 90, 1e-2f);
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalPoseOnRequest) {
  Application app;
  auto* parent = GameObject::create("Parent");
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_euler_angles({0, 90, 0});
  parent->transform().set_local_scale({2, 2, 2});
  auto* kid = GameObject::create("Kid");
  kid->transform().set_position({1, 2, 3});
  kid->transform().set_euler_angles({0, 45, 0});

  kid->transform().set_parent(&parent->transform());
  expect_near(kid->transform().position(), {1, 2, 3});
  expect_near(kid->transform().euler_angles(), {0, 45, 0});
  expect_near(kid->transform().lossy_scale(), {1, 1, 1});
  expect_near(kid->transform().local_euler_angles(), {0, 315, 0});

  kid->transform().set_parent(nullptr);
  expect_near(kid->transform().position(), {1, 2, 3});

  // Plain re-parenting keeps the local values, so the world pose moves with the parent.
  kid->transform().set_local_position({1, 0, 0});
  kid->transform().set_parent(&parent->transform(), false);
  expect_near(kid->transform().local_position(), {1, 0, 0});
  expect_near(kid->transform().position(), {10, 0, -2});
}

TEST(Transform, ReparentingRefusesCyclesAndFollowsTheNewParentsActiveState) {
  Application app;
  auto* a = GameObject::create("A");
  auto* b = GameObject::create("B", a);
  a->transform().set_parent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  a->transform().set_parent(&a->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);

  auto* hidden = GameObject::create("Hidden");
  hidden->set_active(false);
  b->transform().set_parent(&hidden->transform());
  EXPECT_FALSE(b->active_in_hierarchy());
  EXPECT_EQ(a->transform().child_count(), 0);
  EXPECT_EQ(hidden->transform().get_child(0), &b->transform());
}

TEST(Transform, PointsAndDirectionsBetweenLocalAndWorld) {
  Application app;
  auto* go = GameObject::create("G");
  go->transform().set_position({5, 0, 0});
  go->transform().set_euler_angles({0, 90, 0});
  go->transform().set_local_scale({2, 1, 1});
  expect_near(go->transform().transform_point({0, 0, 1}), {6, 0, 0});
  expect_near(go->transform().transform_point({1, 0, 0}), {5, 0, -2});
  expect_near(go->transform().inverse_transform_point({6, 0, 0}), {0, 0, 1});
  expect_near(go->transform().inverse_transform_point(go->transform().transform_point({3, -1, 2})), {3, -1, 2});
  expect_near(go->transform().forward(), Vec3::right());
  expect_near(go->transform().transform_direction(Vec3::forward()), Vec3::right());
  expect_near(go->transform().inverse_transform_direction(Vec3::right()), Vec3::forward());
}

TEST(Transform, LookAtAndRotationAboutOwnAxes) {
  Application app;
  auto* go = GameObject::create("G");
  go->transform().set_position({1, 0, 1});
  go->transform().look_at(Vec3{1, 0, 5});
  expect_near(go->transform().forward(), Vec3::forward());
  go->transform().look_at(Vec3{-3, 0, 1});
  expect_near(go->transform().forward(), Vec3::left());
  expect_near(go->transform().up(), Vec3::up());

  // Own axes: after a yaw of 90, a pitch about the object's X turns forward down.
  go->transform().set_rotation(Quat::Euler(0, 90, 0));
  go->transform().rotate({90, 0, 0});
  expect_near(go->transform().forward(), Vec3::down());
  // World axes: a yaw about the world's Y.
  go->transform().set_rotation(Quat::identity());
  go->transform().rotate({0, 90, 0}, Space::World);
  expect_near(go->transform().forward(), Vec3::right());
  go->transform().rotate(Vec3::up(), -90);
  expect_near(go->transform().forward(), Vec3::forward());
  go->transform().translate({0, 0, 2});
  expect_near(go->transform().position(), {1, 0, 3});
}

TEST(Transform, ChildrenKeepOrderAndAreFoundByPath) {
  Application app;
  auto* root = GameObject::create("Root");
  auto* a = GameObject::create("A", root);
  auto* b = GameObject::create("B", root);
  GameObject::create("Deep", b);
  EXPECT_EQ(root->transform().find("B/Deep")->game_object().name(), "Deep");
  EXPECT_EQ(root->transform().find("B/Nope"), nullptr);
  b->transform().set_sibling_index(0);
  EXPECT_EQ(root->transform().get_child(0), &b->transform());
  EXPECT_EQ(a->transform().sibling_index(), 1);
  EXPECT_EQ(root->transform().get_child(5), nullptr);
}
