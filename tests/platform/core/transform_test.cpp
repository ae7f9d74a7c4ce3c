// Transforms: Euler convention, parenting, look-at, rotation about own axes, and points
// between local and world space.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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

namespace {
// The world pose worked out from the local values alone, the same arithmetic the
// transform uses, so a kept value must match it bit for bit.
Vec3 fresh_position(const Transform& t) {
  Vec3 p = t.local_position();
  for (const Transform* a = t.parent(); a; a = a->parent())
    p = a->local_position() + a->local_rotation() * Vec3::Scale(a->local_scale(), p);
  return p;
}
Quat fresh_rotation(const Transform& t) {
  return t.parent() ? (fresh_rotation(*t.parent()) * t.local_rotation()).normalized() : t.local_rotation();
}
Vec3 fresh_scale(const Transform& t) {
  return t.parent() ? Vec3::Scale(fresh_scale(*t.parent()), t.local_scale()) : t.local_scale();
}
bool same_bits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

TEST(Transform, WorldPoseFollowsEveryMoveOfItselfOrAnAncestor) {
  Application app;
  auto* top = GameObject::create("Top");
  auto* mid = GameObject::create("Mid", top);
  auto* leaf = GameObject::create("Leaf", mid);
  auto* other = GameObject::create("Other");
  other->transform().set_position({-4, 1, 7});
  other->transform().set_euler_angles({10, 20, 30});
  leaf->transform().set_local_position({1, 2, 3});
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"top moves", [&] { top->transform().set_position({5, 0, -1}); }},
      {"top turns", [&] { top->transform().rotate({0, 37, 0}); }},
      {"top scales", [&] { top->transform().set_local_scale({2, 1, 3}); }},
      {"mid moves", [&] { mid->transform().set_local_position({0, 4, 0}); }},
      {"mid turns", [&] { mid->transform().set_local_euler_angles({15, 0, 80}); }},
      {"leaf moves", [&] { leaf->transform().translate({1, 0, 0}); }},
      {"leaf turns", [&] { leaf->transform().rotate({0, 0, 45}); }},
      {"mid changes parent", [&] { mid->transform().set_parent(&other->transform(), false); }},
      {"the new ancestor moves", [&] { other->transform().set_position({3, 3, 3}); }},
      {"mid becomes a root", [&] { mid->transform().set_parent(nullptr, false); }},
      {"leaf takes a new parent keeping its pose", [&] { leaf->transform().set_parent(&top->transform()); }},
  };
  for (const Step& s : steps) {
    // Read first, so that a kept value from before the change is there to go stale.
    (void)leaf->transform().position();
    (void)leaf->transform().rotation();
    (void)leaf->transform().lossy_scale();
    s.change();
    const Transform& t = leaf->transform();
    EXPECT_TRUE(same_bits(t.position(), fresh_position(t))) << s.what;
    EXPECT_TRUE(same_bits(t.rotation(), fresh_rotation(t))) << s.what;
    EXPECT_TRUE(same_bits(t.lossy_scale(), fresh_scale(t))) << s.what;
  }
}
