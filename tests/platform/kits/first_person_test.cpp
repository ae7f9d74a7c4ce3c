// The first-person kit: use ray, look and use steps, the tap rule, hit points, walking.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kits/first_person.h"
#include "platform/kits/touch_controls.h"
#include "platform/kits/weapon_switcher.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

struct KitLog {
  Lines lines;
};
Lines& kit_log() { return app().global<KitLog>().lines; }
Lines take_log() { return std::exchange(kit_log(), {}); }

// A game object that answers the use message, as loot and drawers do.
class Receiver : public Component {
 public:
  void PickUpItem() { kit_log().push_back(name() + ".PickUpItem"); }
  void ActivateObject() { kit_log().push_back(name() + ".ActivateObject"); }
  static void declare_methods(MethodTable& t) {
    t.add("PickUpItem", &Receiver::PickUpItem);
    t.add("ActivateObject", &Receiver::ActivateObject);
  }
};

class PlayerTest : public ::testing::Test {
 protected:
  Application app;
  GameObject* body = nullptr;
  FirstPersonPlayer* player = nullptr;
  FirstPersonWalker* walker = nullptr;
  GameObject* drawer = nullptr;
  GameObject* cash = nullptr;

  void SetUp() override {
    body = GameObject::create("Player");
    walker = body->add_component<FirstPersonWalker>();
    player = body->add_component<FirstPersonPlayer>();
    auto* eyes = GameObject::create("Eyes", body);
    eyes->transform().set_local_position({0, 1.6f, 0});
    player->view = eyes;
    player->on_look = [](FirstPersonPlayer&, Collider& c) { kit_log().push_back("look " + c.name()); };
    player->on_used = [](FirstPersonPlayer&, Collider& c) { kit_log().push_back("used " + c.name()); };
    player->on_normal_crosshair = [](FirstPersonPlayer&) { kit_log().push_back("normal"); };

    // A drawer (a receiver itself) holding cash, 1.5 ahead at eye height.
    drawer = GameObject::create("Drawer");
    drawer->add_component<Receiver>();
    cash = GameObject::create("Cash", drawer);
    cash->set_tag("Usable");
    cash->transform().set_position({0, 1.6f, 1.5f});
    cash->add_component<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    cash->add_component<Receiver>();
    auto* wall = GameObject::create("Wall");
    wall->transform().set_position({1.5f, 1.6f, 0});
    wall->add_component<BoxCollider>();
  }

  void look_at(const std::string& name) {
    player->aim_at(GameObject::find(name)->transform().position());
  }
};

}  // namespace

TEST_F(PlayerTest, LookStepEveryFrameOnUsableNormalCrosshairOnceWhenLeaving) {
  look_at("Cash");
  app.step();
  app.step();
  EXPECT_EQ(take_log(), (Lines{"look Cash", "look Cash"}));
  EXPECT_TRUE(player->targeting());
  EXPECT_EQ(player->hit_collider()->name(), "Cash");

  // A solid object that is not "Usable" ends the pick-up reticle, once.
  look_at("Wall");
  app.step();
  app.step();
  EXPECT_EQ(take_log(), (Lines{"normal"}));
  EXPECT_EQ(player->hit_collider()->name(), "Wall");

  // The sky after a usable object: the same.
  look_at("Cash");
  app.step();
  player->aim_at({0, 100, 0});
  app.step();
  EXPECT_EQ(take_log(), (Lines{"look Cash", "normal"}));
  EXPECT_EQ(player->hit_collider(), nullptr);
}

TEST_F(PlayerTest, ReachIsTheKitReachPlusTheWalkerOffset) {
  cash->transform().set_position({0, 1.6f, 2.25f});  // near face at 2.15
  look_at("Cash");
  app.step();
  EXPECT_FALSE(player->targeting());
  walker->use_ray_offset = 0.1f;
  app.step();
  EXPECT_TRUE(player->targeting());
}

TEST_F(PlayerTest, TapSendsUseUpwardsThenActivateThenTheUsedStep) {
  look_at("Cash");
  app.step();
  take_log();
  player->tap_use();
  app.step();
  EXPECT_EQ(take_log(), (Lines{"look Cash", "Cash.PickUpItem", "Drawer.PickUpItem", "Cash.ActivateObject",
                               "Drawer.ActivateObject", "used Cash"}));
  // Once only.
  app.step();
  EXPECT_EQ(take_log(), (Lines{"look Cash"}));
}

TEST_F(PlayerTest, OnScreenUseButtonDrivesTheUseAction) {
  auto* canvas = GameObject::create("Canvas");
  canvas->add_component<Canvas>();
  auto* btn = GameObject::create("PickUpBtn", canvas);
  player->set_use_button(btn->add_component<TouchButton>());
  cash->transform().set_position({0.3f, 1.2f, 1.5f});
  player->aim_at(*cash);  // at its collider's middle
  app.step();
  EXPECT_TRUE(player->targeting());
  take_log();
  ui::tap(*btn);
  app.step();
  Lines log = take_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "used Cash"), log.end());

  // A replaced button no longer reaches the player.
  auto* other = GameObject::create("Other", canvas)->add_component<TouchButton>();
  player->set_use_button(other);
  ui::tap(*btn);
  app.step();
  log = take_log();
  EXPECT_EQ(std::find(log.begin(), log.end(), "used Cash"), log.end());
}

TEST_F(PlayerTest, TapRuleNeedsAQuickReleaseOnTheSameCollider) {
  auto* lamp = GameObject::create("Lamp");
  lamp->set_tag("Usable");
  lamp->transform().set_position({-1.5f, 1.6f, 0});
  lamp->add_component<SphereCollider>()->radius = 0.2f;
  lamp->add_component<Receiver>();

  struct Case {
    const char* what;
    std::function<void()> act;
    bool used;
  };
  const std::vector<Case> cases = {
      {"quick tap", [&] { player->press_use(); app.step_seconds(0.3); player->release_use(); }, true},
      {"held too long", [&] { player->press_use(); app.step_seconds(0.5); player->release_use(); }, false},
      {"view moved to another usable object",
       [&] {
         player->press_use();
         look_at("Lamp");
         app.step();
         player->release_use();
       },
       false},
      {"tap while looking at nothing usable, then looking at it",
       [&] {
         player->aim_at({0, 100, 0});
         app.step();
         player->tap_use();
         look_at("Cash");
       },
       false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    look_at("Cash");
    app.step();
    take_log();
    k.act();
    app.step();
    app.step();
    Lines log = take_log();
    bool used = std::find(log.begin(), log.end(), "Cash.PickUpItem") != log.end();
    EXPECT_EQ(used, k.used);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Lamp.PickUpItem"), 0);
  }
}

TEST_F(PlayerTest, UseRayRestsWhileSprintingOrSwitchingWeapons) {
  auto* switcher = GameObject::create("playerWeapon", body)->add_component<WeaponSwitcher>();
  // The player found the switcher when it woke: make a fresh player to see it found.
  destroy(player);
  player = body->add_component<FirstPersonPlayer>();
  player->view = &body->transform().find("Eyes")->game_object();
  EXPECT_EQ(player->weapon_switcher.get(), switcher);

  look_at("Cash");
  app.step();
  EXPECT_TRUE(player->targeting());
  switcher->selectWeaponLocal(2);
  app.step();
  EXPECT_FALSE(player->targeting());
  app.step_seconds(0.5);
  EXPECT_TRUE(player->targeting());

  walker->isrun = true;
  walker->move_input = {0, 1};
  app.step();
  EXPECT_TRUE(walker->is_sprinting());
  EXPECT_FALSE(player->targeting());
}

TEST_F(PlayerTest, TwoBlowsOf55KillOnceWithTheDeathSoundFirst) {
  Lines said;
  app.transcript_sink = [&](const std::string& l) { said.push_back(l); };
  auto* sound = GameObject::create("PlayerDeath")->add_component<AudioSource>();
  player->death_sound = sound;
  int deaths = 0;
  player->on_death = [&](FirstPersonPlayer& p) {
    ++deaths;
    said.push_back("death hook, health " + std::to_string(static_cast<int>(p.health)));
  };
  player->apply_damage(55);
  EXPECT_FALSE(player->is_dead());
  EXPECT_EQ(player->health, 45);
  player->apply_damage(55);
  player->apply_damage(55);
  EXPECT_TRUE(player->is_dead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(said, (Lines{"sound: PlayerDeath", "death hook, health -10"}));
  // A dead player looks at nothing.
  look_at("Cash");
  app.step();
  EXPECT_FALSE(player->targeting());
}

TEST_F(PlayerTest, AimTurnsTheBodyAboutTheVerticalAndPitchesTheView) {
  Vec3 target{3, 0.5f, 4};
  player->aim_at(target);
  Vec3 fwd = player->view_direction();
  Vec3 want = (target - player->view_origin()).normalized();
  EXPECT_NEAR(Vec3::Dot(fwd, want), 1.0f, 1e-4f);
  EXPECT_NEAR(body->transform().up().y, 1.0f, 1e-4f);  // the body stays upright
}

TEST(Walker, WalksToAPointAtWalkingOrRunningSpeedAndStops) {
  Application app;
  auto* go = GameObject::create("Player");
  auto* w = go->add_component<FirstPersonWalker>();
  w->walk_to({0, 5, 10});  // the height of the target is ignored
  app.step_seconds(1);
  EXPECT_NEAR(go->transform().position().z, 4.0f, 0.01f);
  EXPECT_EQ(go->transform().position().y, 0.0f);
  EXPECT_NEAR(w->current_speed(), 4.0f, 0.01f);
  EXPECT_NEAR(go->transform().forward().z, 1.0f, 1e-4f);

  w->call("SetRunBtnValue", true);
  EXPECT_TRUE(w->isrun);
  app.step_seconds(0.5);
  EXPECT_NEAR(go->transform().position().z, 8.0f, 0.02f);
  EXPECT_TRUE(w->is_sprinting());
  app.step_seconds(1);
  EXPECT_TRUE(w->arrived());
  EXPECT_NEAR(go->transform().position().z, 9.9f, 0.11f);
  EXPECT_EQ(w->current_speed(), 0.0f);

  // Stick input moves along the body's own axes; sprint only forward.
  w->move_input = {1, 0};
  app.step_seconds(0.5);
  EXPECT_FALSE(w->is_sprinting());
  EXPECT_NEAR(go->transform().position().x, 2.0f, 0.02f);

  w->teleport({-5, 0, -5});
  EXPECT_EQ(go->transform().position(), (Vec3{-5, 0, -5}));
}

// A body put above solid ground falls onto it and walks on there; a trigger is no
// ground, and with nothing solid below the body keeps its height.
TEST(Walker, FallsOntoTheSolidGroundBelowAndNeverClimbs) {
  Application app;
  auto* ground = GameObject::create("Ground");
  ground->transform().set_position({0, -0.5f, 0});
  ground->add_component<BoxCollider>()->size = Vec3(100, 1, 100);
  auto* pad = GameObject::create("Pad");
  pad->transform().set_position({0, 5, 20});
  auto* pad_box = pad->add_component<BoxCollider>();
  pad_box->size = Vec3(4, 1, 4);
  pad_box->is_trigger = true;
  auto* step = GameObject::create("Step");
  step->transform().set_position({10, 0.1f, 0});
  step->add_component<BoxCollider>()->size = Vec3(2, 0.2f, 2);

  auto* go = GameObject::create("Player");
  auto* w = go->add_component<FirstPersonWalker>();
  w->teleport({0, 10.8f, 0});
  app.step_seconds(0.5);
  const float y = go->transform().position().y;
  EXPECT_LT(y, 10.8f);
  EXPECT_GT(y, 0.0f);  // falling takes time
  app.step_seconds(2);
  EXPECT_EQ(go->transform().position().y, 0.0f);  // on the ground, not a hair below
  w->walk_to({0, 0, 20});  // under the trigger pad
  app.step_seconds(6);
  EXPECT_TRUE(w->arrived());
  EXPECT_NEAR(go->transform().position().y, 0.0f, 1e-4f);
  // Walking into a low step does not lift the body onto it.
  w->teleport({10, 0, 0});
  app.step_seconds(0.5);
  EXPECT_NEAR(go->transform().position().y, 0.0f, 1e-4f);

  // Beyond the ground: nothing below, no fall.
  w->teleport({500, 3, 500});
  app.step_seconds(1);
  EXPECT_EQ(go->transform().position().y, 3.0f);
}

TEST(WeaponSwitcher, SelectionIsTimedRecordedAndShowsTheChosenWeapon) {
  Application app;
  auto* carrier = GameObject::create("playerWeapon");
  auto* ws = carrier->add_component<WeaponSwitcher>();
  std::vector<GameObject*> guns;
  for (int i = 0; i < 3; ++i) {
    guns.push_back(GameObject::create("weapon" + std::to_string(i), carrier));
    ws->weapons.emplace_back(guns.back());
  }
  std::vector<int> changed;
  ws->weapon_changed.add(Delegate<void(int)>(&changed, [&](int i) { changed.push_back(i); }));

  ws->selectWeaponLocal(2);
  EXPECT_TRUE(ws->is_switching());
  EXPECT_EQ(ws->target_weapon(), 2);
  app.step_seconds(0.45);
  EXPECT_EQ(ws->current_weapon(), -1);
  app.step_seconds(0.1);
  EXPECT_EQ(ws->current_weapon(), 2);
  EXPECT_TRUE(guns[2]->active_self());
  EXPECT_FALSE(guns[0]->active_self());

  // A second choice during a switch wins; the held weapon goes away at once.
  ws->call("selectWeaponLocal", 0);
  EXPECT_FALSE(guns[2]->active_self());
  ws->selectWeaponLocal(1);
  ws->selectWeaponLocal(7);   // no such weapon: refused
  ws->selectWeaponLocal(-1);  // refused
  app.step_seconds(0.6);
  EXPECT_EQ(ws->current_weapon(), 1);
  EXPECT_EQ(ws->selections(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(changed, (std::vector<int>{2, 1}));
}

// With a controller the walker meets what is solid: a walk-to takes the mesh's way round
// a wall, through its doorway, and ends against a door shut in it, saying so.
TEST(Walker, WalksRoundAWallThroughItsDoorwayAndIsStoppedByAShutDoor) {
  Application app;
  auto floor = GameObject::create("Floor");
  floor->transform().set_position({0, -0.5f, 0});
  auto* ground = floor->add_component<BoxCollider>();
  ground->size = Vec3(30, 1, 30);
  ground->navigation = NavArea::Walkable;
  // A wall along x = 0 with a doorway at z in [5, 7].
  for (auto [name, z, length] : {std::tuple{"WallSouth", -5.0f, 20.0f}, std::tuple{"WallNorth", 11.0f, 8.0f}}) {
    auto* wall = GameObject::create(name);
    wall->transform().set_position({0, 1.5f, z});
    auto* box = wall->add_component<BoxCollider>();
    box->size = Vec3(0.2f, 3, length);
    box->navigation = NavArea::Obstacle;
  }
  auto* go = GameObject::create("Player");
  go->transform().set_position({-4, 0, 0});
  auto* body = go->add_component<CharacterController>();
  body->center = Vec3(0, 1, 0);
  body->radius = 0.4f;
  auto* w = go->add_component<FirstPersonWalker>();

  w->walk_to({4, 0, 0});
  float crossed_at = 0;
  for (int f = 0; f < 60 * 8 && !w->arrived(); ++f) {
    float x = go->transform().position().x;
    app.step();
    if (x < 0 && go->transform().position().x >= 0) crossed_at = go->transform().position().z;
  }
  EXPECT_TRUE(w->arrived());
  EXPECT_GT(crossed_at, 5.0f);
  EXPECT_LT(crossed_at, 7.0f);

  // A door shut in the doorway: the walk back ends against it.
  auto* door = GameObject::create("Door");
  door->transform().set_position({0, 1, 6});
  auto* leaf = door->add_component<BoxCollider>();
  leaf->size = Vec3(0.1f, 2, 2);
  leaf->navigation = NavArea::Door;
  w->walk_to({-4, 0, 0});
  app.step_seconds(8);
  EXPECT_FALSE(w->arrived());
  EXPECT_TRUE(w->stuck());
  ASSERT_NE(w->blocker(), nullptr);
  EXPECT_EQ(w->blocker()->name(), "Door");
  EXPECT_NEAR(go->transform().position().x, 0.05f + 0.4f + 0.005f, 0.02f);
}
