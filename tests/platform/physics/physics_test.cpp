// Ray casts, overlap spheres, trigger contacts, collisions and falling bodies.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

struct ContactLog {
  Lines lines;
};
Lines& contact_log() { return app().global<ContactLog>().lines; }
Lines take_contacts() {
  Lines out = std::move(contact_log());
  contact_log().clear();
  return out;
}

// Writes "<object>.<call>(<other object>:<other tag>)" for each contact call.
class ContactRecorder : public Component {
 public:
  void on_trigger_enter(Collider& o) override { note("enter", o); }
  void on_trigger_stay(Collider& o) override { note("stay", o); }
  void on_trigger_exit(Collider& o) override { note("exit", o); }
  void on_collision_enter(const Collision& c) override {
    contact_log().push_back(name() + ".hit(" + c.collider->name() + ")");
    last = c;
  }
  Collision last;

 private:
  void note(const char* what, Collider& o) {
    contact_log().push_back(name() + "." + what + "(" + o.name() + ":" + o.tag() + ")");
  }
};

template <class C = BoxCollider>
C* solid(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
  auto* go = GameObject::create(name, parent);
  go->transform().set_position(pos);
  return go->add_component<C>();
}

template <class C = BoxCollider>
C* trigger(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
  C* c = solid<C>(name, pos, parent);
  c->is_trigger = true;
  return c;
}

}  // namespace

// ------------------------------------------------------------------------ ray casts

TEST(Raycast, FirstHitSkipsWhatTheRayMustPassThrough) {
  struct Case {
    const char* what;
    std::function<void(Collider& near)> spoil;  // done to the nearest box
    LayerMask mask;
  };
  const std::vector<Case> cases = {
      {"trigger", [](Collider& c) { c.is_trigger = true; }, kAllLayers},
      {"hidden object", [](Collider& c) { c.game_object().set_active(false); }, kAllLayers},
      {"hidden parent", [](Collider& c) { c.game_object().parent()->set_active(false); }, kAllLayers},
      {"collider off", [](Collider& c) { c.set_enabled(false); }, kAllLayers},
      {"destroyed", [](Collider& c) { destroy(&c.game_object()); }, kAllLayers},
      {"layer not in mask", [](Collider& c) { c.game_object().set_layer(8); }, ~layer_bit(8)},
      {"ray starts inside it", [](Collider& c) { c.transform().set_position({0, 0, 0}); }, kAllLayers},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Application app;
    auto* holder = GameObject::create("Holder");
    auto* near_box = solid("Near", {0, 0, 5}, holder);
    solid("Far", {0, 0, 10});
    k.spoil(*near_box);
    auto hit = Physics::raycast({0, 0, 0}, Vec3::forward(), 100, k.mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object()->name(), "Far");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-4f);
  }
}

TEST(Raycast, DistanceLimitDirectionAndTies) {
  Application app;
  solid("A", {0, 0, 5});
  solid("B", {0, 0, 5});  // same place, made later: A wins the tie
  EXPECT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 3}, 100)->game_object()->name(), "A");
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, Vec3::forward(), 4.4f));
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, Vec3::forward(), 4.5f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, Vec3::back(), 100));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, Vec3::zero(), 100));
  auto all = Physics::raycast_all({0, 0, 0}, Vec3::forward(), 100);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].game_object()->name(), "A");
}

TEST(Raycast, QuickBoxTestAnswersAsTheFullOne) {
  // Origins inside, on a face, beside and beyond; rays along an axis, slanted, grazing;
  // limits short, exact, endless and not a number; boxes flat, huge and not finite.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Bounds boxes[] = {{{0, 0, 0}, {1, 1, 1}},     {{3, -2, 0.5f}, {0.5f, 2, 0}},
                          {{0, 0, 0}, {0, 0, 0}},     {{1e30f, 0, 0}, {1e30f, 1, 1}},
                          {{0, 0, 0}, {kInfinity, 1, 1}}, {{nan, 0, 0}, {1, 1, 1}}};
  const Vec3 origins[] = {{0, 0, 0}, {1, 0, 0}, {-3, 0.5f, 0}, {0, 5, 0}, {3, 1, 0.5f}, {-0.0f, -1, 2},
                          {kInfinity, 0, 0}};
  const Vec3 dirs[] = {Vec3::right(), Vec3::left(), Vec3::down(), Vec3(1, 1, 0).normalized(),
                       Vec3(0.3f, -0.9f, 0.1f).normalized(), Vec3(-0.0f, 0, 1), Vec3(1e-7f, 1, 0).normalized()};
  const float limits[] = {0, 1, 2.5f, 4, kInfinity, nan};
  int met = 0;
  for (const Bounds& b : boxes) {
    for (Vec3 o : origins) {
      for (Vec3 d : dirs) {
        for (float m : limits) {
          bool full = geometry::raycast_bounds(b, o, d, m).has_value();
          EXPECT_EQ(geometry::ray_meets_bounds(b, o, d, m), full)
              << "box " << b.center.x << "," << b.center.y << " origin " << o.x << "," << o.y << "," << o.z
              << " dir " << d.x << "," << d.y << "," << d.z << " limit " << m;
          met += full;
        }
      }
    }
  }
  EXPECT_GT(met, 100);
}

TEST(Raycast, WorldShapeFollowsTheTransform) {
  Application app;
  // A sphere of radius 0.5 scaled by 2 on a parent, a rotated long box, a lying capsule.
  auto* parent = GameObject::create("Parent");
  parent->transform().set_local_scale({2, 2, 2});
  auto* ball = solid<SphereCollider>("Ball", {10, 0, 0}, parent);
  ball->transform().set_position({10, 0, 0});
  auto* plank = solid("Plank", {0, 0, 10});
  plank->size = {4, 1, 1};
  plank->transform().set_euler_angles({0, 90, 0});  // long side now along z
  auto* pipe = solid<CapsuleCollider>("Pipe", {0, 10, 0});
  pipe->direction = CapsuleCollider::X;
  pipe->radius = 0.5f;
  pipe->height = 6;

  struct Case {
    Vec3 dir;
    const char* name;
    float distance;
  } cases[] = {{Vec3::right(), "Ball", 9}, {Vec3::forward(), "Plank", 8}, {Vec3::up(), "Pipe", 9.5f}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto hit = Physics::raycast({0, 0, 0}, k.dir, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object()->name(), k.name);
    EXPECT_NEAR(hit->distance, k.distance, 1e-3f);
  }
  // The capsule's rounded end: a ray beside its segment end misses, over its cap hits.
  EXPECT_FALSE(Physics::raycast({3.4f, 0, 0}, Vec3::up(), 100));
  EXPECT_TRUE(Physics::raycast({2.9f, 0, 0}, Vec3::up(), 100));
}

// Shapes are kept between queries: every change of pose (on the object or an ancestor,
// re-parenting included) and of the shape's own settings must show in the next query.
TEST(Raycast, KeptShapeFollowsEveryChange) {
  struct Case {
    const char* what;
    std::function<void(Collider&, GameObject& parent, GameObject& grand)> change;
    float distance;  // along +x from the origin; negative: a miss
  };
  auto box = [](Collider& c) -> BoxCollider& { return static_cast<BoxCollider&>(c); };
  const Case cases[] = {
      {"nothing", [](Collider&, GameObject&, GameObject&) {}, 9.5f},
      {"grandparent moved", [](Collider&, GameObject&, GameObject& g) { g.transform().set_position({5, 0, 0}); }, 14.5f},
      {"parent scaled", [](Collider&, GameObject& p, GameObject&) { p.transform().set_local_scale({2, 2, 2}); }, 19.0f},
      {"parent turned", [](Collider&, GameObject& p, GameObject&) { p.transform().rotate({0, 180, 0}); }, -1},
      {"own local move", [](Collider& c, GameObject&, GameObject&) { c.transform().set_local_position({4, 0, 0}); }, 3.5f},
      {"size", [&](Collider& c, GameObject&, GameObject&) { box(c).size = {3, 1, 1}; }, 8.5f},
      {"centre", [](Collider& c, GameObject&, GameObject&) { c.center = {-2, 0, 0}; }, 7.5f},
      {"re-parented", [](Collider& c, GameObject&, GameObject&) {
         auto* other = GameObject::create("Other");
         other->transform().set_position({20, 0, 0});
         c.transform().set_parent(&other->transform(), false);
       }, 29.5f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Application app;
    auto* grand = GameObject::create("Grand");
    auto* parent = GameObject::create("Parent", grand);
    BoxCollider* c = solid("Box", {10, 0, 0}, parent);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, Vec3::right(), 100));  // the shape is now kept
    k.change(*c, *parent, *grand);
    auto hit = Physics::raycast({0, 0, 0}, Vec3::right(), 100);
    if (k.distance < 0) {
      EXPECT_FALSE(hit);
    } else {
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, k.distance, 1e-3f);
    }
  }
  // The round shapes' settings.
  Application app;
  auto* ball = solid<SphereCollider>("Ball", {10, 0, 0});
  auto* pipe = solid<CapsuleCollider>("Pipe", {0, 10, 0});
  pipe->height = 1;
  EXPECT_NEAR(Physics::raycast({0, 0, 0}, Vec3::right(), 100)->distance, 9.5f, 1e-3f);
  EXPECT_FALSE(Physics::raycast({2, 0, 0}, Vec3::up(), 100));
  ball->radius = 2;
  pipe->direction = CapsuleCollider::X;
  pipe->height = 6;
  EXPECT_NEAR(Physics::raycast({0, 0, 0}, Vec3::right(), 100)->distance, 8.0f, 1e-3f);
  EXPECT_NEAR(Physics::raycast({2, 0, 0}, Vec3::up(), 100)->distance, 9.5f, 1e-3f);
}

TEST(OverlapSphere, ReachesIntoShapesInCreationOrder) {
  Application app;
  auto* wall = solid("Wall", {3, 0, 0});
  wall->size = {2, 2, 2};  // nearest face at x = 2
  solid<SphereCollider>("Ball", {-2.4f, 0, 0});
  trigger("Zone", {0, 0, 0});
  solid("Far", {10, 0, 0});
  auto* masked = solid("Masked", {0, 0, 1});
  masked->game_object().set_layer(5);

  auto names = [](const std::vector<Collider*>& v) {
    Lines out;
    for (auto* c : v) out.push_back(c->name());
    return out;
  };
  EXPECT_EQ(names(Physics::overlap_sphere({0, 0, 0}, 2.0f, ~layer_bit(5))), (Lines{"Wall", "Ball"}));
  EXPECT_EQ(names(Physics::overlap_sphere({0, 0, 0}, 2.0f, kAllLayers, true)),
            (Lines{"Wall", "Ball", "Zone", "Masked"}));
  EXPECT_EQ(names(Physics::overlap_sphere({0, 0, 0}, 1.95f, kAllLayers)), (Lines{"Ball", "Masked"}));
}

// -------------------------------------------------------------------------- triggers

class TriggerTest : public ::testing::Test {
 protected:
  Application app;
  BoxCollider* zone = nullptr;
  SphereCollider* player = nullptr;

  void SetUp() override {
    zone = trigger("Zone", {0, 0, 0});
    zone->size = {4, 4, 4};
    zone->game_object().add_component<ContactRecorder>();
    player = solid<SphereCollider>("Player", {10, 0, 0});
    player->game_object().set_tag("Player");
    player->game_object().add_component<ContactRecorder>();
  }
};

TEST_F(TriggerTest, EnterStayEveryStepAtRestThenExit) {
  app.step();
  EXPECT_TRUE(take_contacts().empty());
  player->transform().set_position({1, 0, 0});
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Zone.enter(Player:Player)", "Player.enter(Zone:Untagged)"}));
  app.step();
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Zone.stay(Player:Player)", "Player.stay(Zone:Untagged)",
                                    "Zone.stay(Player:Player)", "Player.stay(Zone:Untagged)"}));
  player->transform().set_position({10, 0, 0});
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Zone.exit(Player:Player)", "Player.exit(Zone:Untagged)"}));
  app.step();
  EXPECT_TRUE(take_contacts().empty());
}

// Neither side moves: a contact still starts when a shape grows into the other and ends
// when an ancestor carries the other away.
TEST_F(TriggerTest, StillShapesTouchAsTheyAreNotAsTheyWere) {
  auto* holder = GameObject::create("Holder");
  BoxCollider* wall = solid("Wall", {3, 0, 0}, holder);
  app.step();
  app.step();
  EXPECT_TRUE(take_contacts().empty());
  zone->size = {6, 4, 4};
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Zone.enter(Wall:Untagged)"}));
  holder->transform().set_position({0, 0, 10});
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Zone.exit(Wall:Untagged)"}));
  EXPECT_EQ(wall->bounds().center, (Vec3{3, 0, 10}));
}

TEST_F(TriggerTest, SwitchingOffEndsTheContactWithoutExitAndOnEntersAgain) {
  player->transform().set_position({1, 0, 0});
  app.step();
  take_contacts();

  struct Case {
    const char* what;
    std::function<void(bool on)> set;
  };
  std::vector<Case> cases = {
      {"collider", [&](bool on) { player->set_enabled(on); }},
      {"object", [&](bool on) { player->game_object().set_active(on); }},
      {"zone collider", [&](bool on) { zone->set_enabled(on); }},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    k.set(false);
    app.step();
    app.step();
    EXPECT_TRUE(take_contacts().empty());
    k.set(true);
    app.step();
    EXPECT_EQ(take_contacts(), (Lines{"Zone.enter(Player:Player)", "Player.enter(Zone:Untagged)"}));
  }
}

TEST_F(TriggerTest, ReparentingOrSpawningInsideTheVolumeEnters) {
  // Re-parented under an object that stands inside the zone, keeping its local pose.
  auto* carrier = GameObject::create("Carrier");
  carrier->transform().set_position({0, 1, 0});
  app.step();
  take_contacts();
  player->transform().set_parent(&carrier->transform(), false);
  player->transform().set_local_position({0, 0, 0});
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Zone.enter(Player:Player)", "Player.enter(Zone:Untagged)"}));

  // A collider added inside the volume at run time.
  auto* late = solid<SphereCollider>("Late", {0, -1, 0});
  (void)late;
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Zone.stay(Player:Player)", "Player.stay(Zone:Untagged)",
                                    "Zone.enter(Late:Untagged)"}));
}

TEST_F(TriggerTest, NoStepWhileGameTimeStandsStill) {
  player->transform().set_position({1, 0, 0});
  app.step();
  take_contacts();
  set_time_scale(0);
  app.step_frames(3);
  EXPECT_TRUE(take_contacts().empty());
  set_time_scale(1);
  app.step();
  EXPECT_EQ(take_contacts().size(), 2u);  // both stays
}

TEST_F(TriggerTest, DisabledReceiverGetsNothingButTheOtherSideDoes) {
  zone->game_object().get_component<ContactRecorder>()->set_enabled(false);
  player->transform().set_position({1, 0, 0});
  app.step();
  EXPECT_EQ(take_contacts(), (Lines{"Player.enter(Zone:Untagged)"}));
}

namespace {
// Destroys whatever enters it, and hides itself.
class Crusher : public Component {
 public:
  void on_trigger_enter(Collider& o) override {
    contact_log().push_back("crush " + o.name());
    destroy(&o.game_object());
  }
};
}  // namespace

TEST_F(TriggerTest, HandlerMayDestroyWhatItTouched) {
  zone->game_object().add_component<Crusher>();
  player->transform().set_position({1, 0, 0});
  app.step();
  // The recorder before the crusher saw the enter; after the crush the player's side
  // gets nothing, and the dead pair leaves no exit behind.
  EXPECT_EQ(take_contacts(), (Lines{"Zone.enter(Player:Player)", "crush Player"}));
  app.step();
  app.step();
  EXPECT_TRUE(take_contacts().empty());
  EXPECT_EQ(PhysicsScene::current().trigger_contact_count(), 0u);
}

TEST(Triggers, CollidersOfOneBodyOrOneObjectNeverTouch) {
  Application app;
  // A character: body capsule and a range trigger on a child, moved by one rigid body.
  auto* body = solid<CapsuleCollider>("Owner", {0, 0, 0});
  auto* rb = body->game_object().add_component<RigidBody>();
  rb->is_kinematic = true;
  auto* range = trigger<SphereCollider>("Range", {0, 0, 0}, &body->game_object());
  range->radius = 3;
  range->game_object().add_component<ContactRecorder>();
  // A second trigger on the same object as the body.
  auto* own = body->game_object().add_component<SphereCollider>();
  own->is_trigger = true;
  body->game_object().add_component<ContactRecorder>();
  // Someone else walking in is seen.
  solid<SphereCollider>("Visitor", {1, 0, 0});
  app.step();
  // Pairs report in the creation order of their colliders: the range trigger was made
  // before the owner's second one.
  EXPECT_EQ(take_contacts(), (Lines{"Range.enter(Visitor:Untagged)", "Owner.enter(Visitor:Untagged)"}));
}

namespace {
// Takes enters only: stays pass it by.
class EnterOnly : public Component {
 public:
  void on_trigger_enter(Collider& o) override { contact_log().push_back(name() + ".enter-only(" + o.name() + ")"); }
};
// On its stay, switches on the other side's recorder.
class Waker : public Component {
 public:
  void on_trigger_stay(Collider& o) override {
    if (auto* r = o.game_object().get_component<ContactRecorder>()) r->set_enabled(true);
  }
};
}  // namespace

// While a pair rests in contact, what its objects are made of may change between steps
// or from a handler within the step: every stay goes to the receivers as they are then.
TEST(Triggers, RestingContactFollowsItsReceivers) {
  struct Case {
    const char* what;
    std::function<void(Collider& zone, Collider& player)> change;
    Lines want;  // the step after the change
  };
  const Case cases[] = {
      {"receiver switched off",
       [](Collider& z, Collider&) { z.game_object().get_component<ContactRecorder>()->set_enabled(false); },
       {"Player.stay(Zone:Untagged)"}},
      {"object switched off", [](Collider& z, Collider&) { z.game_object().set_active(false); }, {}},
      {"receiver destroyed",
       [](Collider& z, Collider&) { destroy(z.game_object().get_component<ContactRecorder>()); },
       {"Player.stay(Zone:Untagged)"}},
      {"receiver added",
       [](Collider& z, Collider&) { z.game_object().add_component<ContactRecorder>(); },
       {"Zone.stay(Player:Player)", "Zone.stay(Player:Player)", "Player.stay(Zone:Untagged)", "Zone.stay(Wall:Untagged)",
        "Zone.stay(Wall:Untagged)"}},
      {"enter-only receiver added", [](Collider& z, Collider&) { z.game_object().add_component<EnterOnly>(); },
       {"Zone.stay(Player:Player)", "Player.stay(Zone:Untagged)", "Zone.stay(Wall:Untagged)"}},
      {"other side woken by a stay",
       [](Collider& z, Collider& p) {
         p.game_object().get_component<ContactRecorder>()->set_enabled(false);
         z.game_object().add_component<Waker>();
       },
       {"Zone.stay(Player:Player)", "Player.stay(Zone:Untagged)", "Zone.stay(Wall:Untagged)"}},
      {"both carried by one body",
       [](Collider& z, Collider& p) {
         auto* carrier = GameObject::create("Carrier");
         z.transform().set_parent(&carrier->transform());
         p.transform().set_parent(&carrier->transform());
         carrier->add_component<RigidBody>()->is_kinematic = true;
       },
       {"Zone.exit(Player:Player)", "Player.exit(Zone:Untagged)", "Zone.stay(Wall:Untagged)"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Application app;
    Collider* zone = trigger("Zone", {0, 0, 0});
    static_cast<BoxCollider*>(zone)->size = {4, 4, 4};
    zone->game_object().add_component<ContactRecorder>();
    Collider* player = solid<SphereCollider>("Player", {1, 0, 0});
    player->game_object().set_tag("Player");
    player->game_object().add_component<ContactRecorder>();
    solid("Wall", {-1, 0, 0});  // touches the zone, takes no calls
    app.step();
    app.step();
    take_contacts();
    k.change(*zone, *player);
    app.step();
    EXPECT_EQ(take_contacts(), k.want);
  }
}

// ------------------------------------------------------------------ bodies, collisions

TEST(RigidBodies, DynamicBodyFallsAndRestsOnTheColliderBelowKinematicStays) {
  Application app;
  auto* ground = solid("Ground", {0, -0.5f, 0});
  ground->size = {20, 1, 20};  // top at y = 0
  ground->game_object().add_component<ContactRecorder>();
  auto* ball = solid<SphereCollider>("Ball", {0, 3, 0});
  auto* rb = ball->game_object().add_component<RigidBody>();
  auto* statue = solid<SphereCollider>("Statue", {5, 3, 0});
  statue->game_object().add_component<RigidBody>()->is_kinematic = true;

  app.step_seconds(2);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 1e-3f);
  EXPECT_TRUE(rb->is_grounded());
  EXPECT_EQ(rb->velocity, Vec3::zero());
  EXPECT_EQ(statue->transform().position().y, 3.0f);

  // Landing was one collision, reported to the ground with the fall speed and the point
  // of contact on its top; resting on it reports nothing more.
  Lines hits = take_contacts();
  EXPECT_EQ(hits, (Lines{"Ground.hit(Ball)"}));
  auto* rec = ground->game_object().get_component<ContactRecorder>();
  EXPECT_GT(rec->last.relative_velocity.magnitude(), 6.0f);  // about sqrt(2 g 2.5)
  EXPECT_NEAR(rec->last.contact_point.y, 0.0f, 0.02f);
  EXPECT_EQ(rec->last.game_object()->name(), "Ball");

  // Switched to dynamic, the statue falls too; back to kinematic it would hang.
  statue->game_object().get_component<RigidBody>()->is_kinematic = false;
  app.step_seconds(2);
  EXPECT_NEAR(statue->transform().position().y, 0.5f, 1e-3f);
}

TEST(RigidBodies, FastFallDoesNotTunnelAndKerbsAreClimbed) {
  Application app;
  auto* ground = solid("Ground", {0, -0.5f, 0});
  ground->size = {40, 1, 40};
  auto* kerb = solid("Kerb", {5, 0.1f, 0});
  kerb->size = {2, 0.2f, 4};  // 0.2 high
  auto* box = solid("Crate", {0, 0.5f, 0});
  auto* rb = box->game_object().add_component<RigidBody>();
  rb->velocity = {0, -400, 0};
  app.step();
  EXPECT_NEAR(box->transform().position().y, 0.5f, 1e-3f);

  rb->velocity = {5, 0, 0};
  rb->drag = 0;
  app.step_seconds(1);
  EXPECT_NEAR(box->transform().position().y, 0.7f, 1e-3f);  // on the kerb
}

namespace {
class Pedestrian : public Component {
 public:
  float hit_speed = 0;
  void on_collision_enter(const Collision& c) override {
    hit_speed = c.relative_velocity.magnitude();
    contact_log().push_back(name() + ".hit(" + c.game_object()->tag() + ")");
    destroy(&game_object());  // dies on the spot; the car's own report must survive it
  }
};
}  // namespace

TEST(Collisions, MovingBodyHitsKinematicOneOnceAndHandlerMayDestroyIt) {
  Application app;
  auto* car = solid("Car", {0, 5, 0});  // high above any ground: no gravity needed
  car->game_object().set_tag("Player");
  auto* car_body = car->game_object().add_component<RigidBody>();
  car_body->use_gravity = false;
  car_body->velocity = {0, 0, 12};
  car->game_object().add_component<ContactRecorder>();
  auto* walker = solid<CapsuleCollider>("Walker", {0, 5, 6});
  walker->game_object().add_component<RigidBody>()->is_kinematic = true;
  auto* ped = walker->game_object().add_component<Pedestrian>();
  Handle<Pedestrian> ped_handle(ped);
  // Static scenery the car also runs through, farther on.
  solid("Post", {0, 5, 12});

  app.step_seconds(1.5);
  EXPECT_EQ(take_contacts(), (Lines{"Car.hit(Walker)", "Walker.hit(Player)", "Car.hit(Post)"}));
  EXPECT_FALSE(ped_handle);
  EXPECT_FALSE(GameObject::find("Walker"));
}

// --- the broad phase of the queries ----------------------------------------------------

TEST(PhysicsQueries, ACrowdedSceneAnswersAsAWholeSearchWould) {
  Application app;
  std::vector<Collider*> all;
  // 20 x 20 spheres a unit and a half apart, every third one a trigger, some on layer 3.
  for (int i = 0; i < 400; ++i) {
    auto* go = GameObject::create("S" + std::to_string(i));
    go->transform().set_position({(i % 20) * 1.5f, 0, (i / 20) * 1.5f});
    if (i % 7 == 0) go->set_layer(3);
    auto* s = go->add_component<SphereCollider>();
    s->radius = 0.4f;
    s->is_trigger = i % 3 == 0;
    all.push_back(s);
  }
  auto* wall = GameObject::create("LongWall");  // spans more cells than one collider may
  wall->transform().set_position({15, 0, 15});
  wall->add_component<BoxCollider>()->size = Vec3(60, 1, 0.2f);
  all.push_back(wall->get_component<BoxCollider>());

  struct Probe {
    Vec3 center;
    float radius;
    LayerMask mask;
    bool triggers;
  };
  const Probe probes[] = {{{7, 0, 7}, 3, kAllLayers, false},
                          {{0, 0, 0}, 0.5f, kAllLayers, true},
                          {{20, 0, 28}, 6, layer_bit(3), true},
                          {{15, 0, 15.5f}, 0.45f, kAllLayers, false}};
  for (const Probe& p : probes) {
    std::vector<Collider*> want;
    for (Collider* c : all) {
      if ((c->is_trigger && !p.triggers) || !mask_has(p.mask, c->layer())) continue;
      if ((c->closest_point(p.center) - p.center).magnitude() <= p.radius) want.push_back(c);
    }
    EXPECT_EQ(Physics::overlap_sphere(p.center, p.radius, p.mask, p.triggers), want);
  }
  EXPECT_TRUE(PhysicsScene::current().grid_in_use());

  // Rays: the nearest solid along a row, through the triggers, and one past the end.
  auto hit = Physics::raycast({-1, 0, 0}, Vec3::right(), 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object()->name(), "S1");  // S0 is a trigger
  EXPECT_FALSE(Physics::raycast({-1, 0, 0}, Vec3::left(), 10));

  // Moved within the frame by less than the margin: still found; farther: found once a
  // frame has passed.
  all[1]->transform().set_position({1.5f + 0.8f, 0, 0});
  EXPECT_EQ(Physics::overlap_sphere({2.3f, 0, 0}, 0.1f).size(), 1u);
  all[1]->transform().set_position({100, 0, 100});
  app.step();
  EXPECT_EQ(Physics::overlap_sphere({100, 0, 100}, 0.1f).size(), 1u);
}
