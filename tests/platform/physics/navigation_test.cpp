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
