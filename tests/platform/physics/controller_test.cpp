// The character controller's moves against what stands round it, capsule sweeps, and the
// contacts that bodies moved by code, by agents or by a controller make in the step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

// `pos` is the middle of the box and `size` its full extent: a wall at z = 1.5 that is 0.2 thick
// has its near face at 1.4.
GameObject* box(const std::string& name, Vec3 pos, Vec3 size) {
  auto* go = GameObject::create(name);
  go->transform().set_position(pos);
  go->add_component<BoxCollider>()->size = size;
  return go;
}

// `at` is where the feet stand: the capsule's centre is 1 above it, so the body spans 0 to 2 in
// height. A blocked walker ends 0.405 short of a face, its radius plus a gap of 0.005.
CharacterController* walker(Vec3 at) {
  auto* go = GameObject::create("Walker");
  go->transform().set_position(at);
  auto* body = go->add_component<CharacterController>();
  body->center = Vec3(0, 1, 0);
  body->radius = 0.4f;
  body->height = 2;
  return body;
}

}  // namespace

// One move of 2 units north from the origin, against one thing placed in the way.
TEST(CharacterController, WhatStopsAMoveAndWhatItPassesBy) {
  struct Case {
    const char* what;
    // Takes the walker so that a case can attach something to it; the others ignore it.
    std::function<void(CharacterController&)> place;
    Vec3 ends_at;  // where the move ends (x, z; the height stays 0)
    bool blocked;
  };
  const std::vector<Case> cases = {
      {"nothing", [](CharacterController&) {}, {0, 0, 2}, false},
      {"a wall across the way",
       [](CharacterController&) { box("Wall", {0, 1.5f, 1.5f}, {6, 3, 0.2f}); },
       {0, 0, 1.4f - 0.4f - 0.005f}, true},
      {"a trigger", [](CharacterController&) { box("Zone", {0, 1, 1.5f}, {6, 2, 0.2f})->get_component<BoxCollider>()->is_trigger = true; },
       {0, 0, 2}, false},
      {"a kerb lower than the step", [](CharacterController&) { box("Kerb", {0, 0.1f, 1.5f}, {6, 0.2f, 0.4f}); },
       {0, 0, 2}, false},
      {"a wall it already stands in", [](CharacterController&) { box("Leaf", {0, 1, 0.2f}, {2, 2, 0.1f}); },
       {0, 0, 2}, false},
      {"what it carries", [](CharacterController& w) {
         // This box fills z from 0.5 to 1.5, right in the way, and would stop the move if it were
         // not a child of the walker.
         GameObject* held = box("Held", {0, 1, 1}, {1, 1, 1});
         held->transform().set_parent(&w.transform(), true);
       },
       {0, 0, 2}, false},
      {"a sphere", [](CharacterController&) {
         auto* go = GameObject::create("Ball");
         go->transform().set_position({0, 1, 2});
         go->add_component<SphereCollider>()->radius = 0.5f;
       },
       {0, 0, 2 - 0.5f - 0.4f - 0.005f}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new application for each case, made before the walker, keeps one case's obstacle out of
    // the next.
    Application app;
    CharacterController* w = walker({0, 0, 0});
    k.place(*w);
    Vec3 moved = w->move({0, 0, 2});
    Vec3 at = w->transform().position();
    EXPECT_NEAR(at.x, k.ends_at.x, 2e-3f);
    EXPECT_NEAR(at.z, k.ends_at.z, 2e-3f);
    // Exact on purpose: the kerb is passed without leaving the walker raised, though at z = 2 he
    // still overlaps its far edge at 1.7.
    EXPECT_EQ(at.y, 0.0f);
    // move() returns the way really covered, not the way asked for; from the origin that equals
    // the position.
    EXPECT_EQ(moved, at);
    EXPECT_EQ(w->blocked(), k.blocked);
    EXPECT_EQ(w->hits().size(), k.blocked ? 1u : 0u);
  }
}

TEST(CharacterController, SlidesAlongAWallAndStopsInACorner) {
  Application app;
  box("WallNorth", {0, 1.5f, 2}, {20, 3, 0.2f});  // its south face at z = 1.9
  CharacterController* w = walker({0, 0, 1.0f});
  // Forty-five degrees into the wall: the part along it remains.
  Vec3 moved = w->move(Vec3(1, 0, 1).normalized() * 2);
  Vec3 at = w->transform().position();
  EXPECT_NEAR(at.z, 1.9f - 0.4f - 0.005f, 2e-3f);
  // Of the 2 units only the part along the wall is kept, 2 * cos 45, about 1.414. Sliding does not
  // turn the rest of the length sideways.
  EXPECT_GT(at.x, 1.3f);
  EXPECT_LT(at.x, std::sqrt(2.0f) + 1e-3f);
  EXPECT_NEAR((moved - (at - Vec3(0, 0, 1.0f))).magnitude(), 0.0f, 1e-5f);
  ASSERT_EQ(w->hits().size(), 1u);
  EXPECT_EQ(w->hits()[0]->name(), "WallNorth");

  // Into the corner with a wall to the east: no way on at all.
  box("WallEast", {at.x + 1.0f, 1.5f, 0}, {0.2f, 3, 10});
  Vec3 before = w->transform().position();
  w->move(Vec3(1, 0, 1).normalized() * 2);
  Vec3 after = w->transform().position();
  // The east wall's near face is 1.0 - 0.1 = 0.9 away, which leaves 0.9 - 0.405 = 0.495 to go in
  // x. In z the walker already stands against the north wall.
  EXPECT_NEAR(after.x, before.x + 1.0f - 0.1f - 0.4f - 0.005f, 2e-3f);
  EXPECT_NEAR(after.z, before.z, 2e-3f);
  EXPECT_TRUE(w->blocked());
}

// A door leaf turns about its hinge with its object, and its collider with it: shut it
// stops the walker, swung open it lets him through the doorway.
TEST(CharacterController, ADoorLeafStopsItShutAndNotSwungOpen) {
  Application app;
  box("WallWest", {-2.8f, 1.5f, 0}, {4, 3, 0.2f});
  box("WallEast", {2.8f, 1.5f, 0}, {4, 3, 0.2f});
  auto* hinge = GameObject::create("Door");
  // The hinge is the object's origin and the leaf hangs off it by the collider's center, so
  // turning the object swings the leaf. Shut, it covers x from -0.6 to 0.6 in an opening from -0.8
  // to 0.8.
  hinge->transform().set_position({-0.6f, 0, 0});
  auto* leaf = hinge->add_component<BoxCollider>();
  leaf->center = Vec3(0.6f, 1.1f, 0);
  leaf->size = Vec3(1.2f, 2.2f, 0.08f);
  CharacterController* w = walker({0.2f, 0, -2});
  w->move({0, 0, 4});
  EXPECT_NEAR(w->transform().position().z, -0.04f - 0.4f - 0.005f, 2e-3f);
  ASSERT_FALSE(w->hits().empty());
  EXPECT_EQ(w->hits()[0]->name(), "Door");

  // The leaf's far edge comes round to x = -0.6 + 1.2 * cos 80, about -0.39, clear of the walker's
  // side at 0.2 - 0.4 = -0.2. No step runs in between, so the next move must already see the
  // turned collider.
  hinge->transform().set_local_euler_angles({0, -80, 0});
  w->move({0, 0, 4});
  EXPECT_NEAR(w->transform().position().z, -0.445f + 4, 2e-3f);
  EXPECT_FALSE(w->blocked());
}

TEST(CapsuleCast, ACrowdedSceneAnswersAsEveryColliderSweptWould) {
  Application app;
  std::vector<Collider*> all;
  // Twenty columns by twenty rows, 2 units apart, turned by differing angles. Every fifth box is a
  // trigger, and as 20 divides by 5 these fill whole columns, at x = 0, 10, 20 and 30.
  for (int i = 0; i < 400; ++i) {
    auto* go = GameObject::create("B" + std::to_string(i));
    go->transform().set_position({(i % 20) * 2.0f, 1, (i / 20) * 2.0f});
    go->transform().set_local_euler_angles({0, static_cast<float>(i * 17 % 90), 0});
    auto* c = go->add_component<BoxCollider>();
    c->size = Vec3(0.6f, 2, 0.3f);
    c->is_trigger = i % 5 == 0;
    all.push_back(c);
  }
  struct Sweep {
    Vec3 from;
    Vec3 dir;
    float distance;
  };
  // A box reaches at most 0.34 from its centre, so the first sweep, 0.4 to each side of x = 1,
  // slips between two columns, and the last starts beyond the final one. Both must answer with no
  // hit.
  const Sweep sweeps[] = {{{1, 0, -3}, {0, 0, 1}, 40},
                          {{-3, 0, 5}, Vec3(1, 0, 0.3f).normalized(), 50},
                          {{19, 0, 19}, Vec3(-1, 0, -1).normalized(), 3},
                          {{41, 0, 1}, {1, 0, 0}, 10}};
  for (const Sweep& s : sweeps) {
    // The centres of the capsule's two end spheres: with radius 0.4 the body spans 0 to 2 in
    // height.
    Vec3 a = s.from + Vec3(0, 0.4f, 0), b = s.from + Vec3(0, 1.6f, 0);
    WorldShape capsule;
    capsule.kind = WorldShape::Kind::Capsule;
    capsule.a = a;
    capsule.b = b;
    capsule.radius = 0.4f;
    Collider* want = nullptr;
    float nearest = kInfinity;
    for (Collider* c : all) {
      // The cast is expected to pass through triggers, so the reference answer leaves them out as
      // well.
      if (c->is_trigger) continue;
      auto r = geometry::capsule_sweep(capsule, s.dir, s.distance, 0, c->world_shape());
      if (r && r->distance < nearest) {
        nearest = r->distance;
        want = c;
      }
    }
    auto hit = Physics::capsule_cast(a, b, 0.4f, s.dir, s.distance);
    EXPECT_EQ(hit ? hit->collider.get() : nullptr, want);
    if (hit && want) {
      EXPECT_NEAR(hit->distance, nearest, 1e-4f);
    }
  }
  // Guards the comparison itself: without the grid, the cast would not have been tried on the path
  // meant for crowded scenes.
  EXPECT_TRUE(PhysicsScene::current().grid_in_use());
}

// ---------------------------------------------------------------------- contacts

namespace {

// Held by the running application through calls(), so each case's new Application starts with an
// empty list.
struct Calls {
  std::vector<std::string> lines;
  Vec3 relative;
};
Calls& calls() { return app().global<Calls>(); }

class Recorder : public Component {
 public:
  void on_trigger_enter(Collider& o) override { calls().lines.push_back(name() + ".enter(" + o.name() + ")"); }
  void on_collision_enter(const Collision& c) override {
    calls().lines.push_back(name() + ".hit(" + c.collider->name() + ")");
    // The two sides see opposite velocities, so only the mover's view is kept.
    if (name() == "Mover") calls().relative = c.relative_velocity;
  }
};

enum class Kind { Static, Kinematic, Dynamic, Controller, Trigger };

// A collider of `kind` named `name` at `at`.
Collider* make(Kind kind, const std::string& name, Vec3 at) {
  auto* go = GameObject::create(name);
  go->transform().set_position(at);
  go->add_component<Recorder>();
  Collider* c = nullptr;
  if (kind == Kind::Controller) {
    auto* body = go->add_component<CharacterController>();
    body->center = Vec3(0, 1, 0);
    c = body;
  } else {
    auto* shape = go->add_component<BoxCollider>();
    shape->center = Vec3(0, 1, 0);
    c = shape;
  }
  c->is_trigger = kind == Kind::Trigger;
  if (kind == Kind::Kinematic || kind == Kind::Dynamic) {
    auto* body = go->add_component<RigidBody>();
    body->is_kinematic = kind == Kind::Kinematic;
    // There is no floor in these scenes; with gravity a dynamic body would fall out of the mover's
    // path.
    body->use_gravity = false;
  }
  return c;
}

}  // namespace

// A mover of each kind driven by code at 6 units a second into something standing of
// each kind: the calls the step gives, and the mover's relative velocity.
TEST(Contacts, OneRuleSaysWhichPairsGiveTriggerAndWhichCollisionCalls) {
  struct Case {
    Kind mover, stands;
    std::vector<std::string> lines;
  };
  // As the cases show, a collision call needs a controller or a dynamic body on one side, while a
  // trigger gives enter calls to both. Kinematic against static or kinematic gives nothing,
  // however deep they overlap.
  const std::vector<Case> cases = {
      {Kind::Kinematic, Kind::Controller, {"Mover.hit(Standing)", "Standing.hit(Mover)"}},
      {Kind::Controller, Kind::Kinematic, {"Mover.hit(Standing)", "Standing.hit(Mover)"}},
      {Kind::Kinematic, Kind::Dynamic, {"Mover.hit(Standing)", "Standing.hit(Mover)"}},
      {Kind::Kinematic, Kind::Trigger, {"Mover.enter(Standing)", "Standing.enter(Mover)"}},
      {Kind::Controller, Kind::Trigger, {"Mover.enter(Standing)", "Standing.enter(Mover)"}},
      {Kind::Kinematic, Kind::Static, {}},
      {Kind::Kinematic, Kind::Kinematic, {}},
      {Kind::Static, Kind::Static, {}},
  };
  for (const Case& k : cases) {
    // The trace shows the pair as two digits in enum order: a controller into a kinematic body
    // reads 31.
    SCOPED_TRACE(static_cast<int>(k.mover) * 10 + static_cast<int>(k.stands));
    Application app;
    Collider* mover = make(k.mover, "Mover", {0, 0, 0});
    make(k.stands, "Standing", {0, 0, 2});
    for (int f = 0; f < 30; ++f) {
      app.step();
      // A controller has to go through move(), which finds what it runs into; the others are
      // simply placed. At 60 steps a second, 0.1 a step makes 6 units a second, and 30 steps cover
      // 3 units, past the other's place at z = 2.
      if (auto* body = mover->game_object().get_component<CharacterController>()) {
        body->move({0, 0, 0.1f});
      } else {
        mover->transform().set_position(mover->transform().position() + Vec3(0, 0, 0.1f));
      }
    }
    // Compared in order and in number: contact lasting several steps still gives one call to each
    // side.
    EXPECT_EQ(calls().lines, k.lines);
    // The standing side's 0 less the mover's 6 gives -6. The mover is only repositioned and never
    // given a velocity, so the step has to work it out from the change of place.
    if (k.mover == Kind::Kinematic && !k.lines.empty() && k.stands != Kind::Trigger) {
      EXPECT_NEAR(calls().relative.z, -6.0f, 0.05f);  // the other side as seen from the mover
    }
  }
}
