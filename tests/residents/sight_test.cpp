// The sight cone and the range trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/collider.h"
#include "residents/FieldOfView.h"
#include "residents/PlayerDetection.h"
#include "residents_fixture.h"
#include "scenes/town_police.h"

using engine::GameObject;
using engine::Vec3;
using residents_test::ResidentsTown;
using town_residents::make_wall;

namespace {

// A bare sight cone at the origin looking north, with no character to tell.
FieldOfView* Eyes(float radius = 15, float angle = 90) {
  GameObject* go = GameObject::create("Eyes");
  auto* cone = go->add_component<FieldOfView>();
  cone->viewRadius = radius;
  cone->viewAngle = angle;
  cone->targetMask = engine::layer_bit(town_residents::kPlayerLayer);
  cone->obstacleMask = engine::layer_bit(town_residents::kObstacleLayer);
  return cone;
}

Vec3 AtAngle(float degrees, float distance) {
  if (degrees == 45) return {distance / std::sqrt(2.0f), 0, distance / std::sqrt(2.0f)};  // x == z: exactly 45
  float r = degrees * 3.14159265f / 180;
  return {distance * std::sin(r), 0, distance * std::cos(r)};
}

}  // namespace

TEST(FieldOfView, SeesOnlyStrictlyInsideTheConeWithinRangeAndPastNoWall) {
  struct Case {
    const char* what;
    Vec3 player;
    bool wall_between;
    bool trigger_wall;
    bool seen;
  };
  const Case cases[] = {
      {"44 degrees off", AtAngle(44, 10), false, false, true},
      {"exactly 45 degrees off", AtAngle(45, 10), false, false, false},
      {"straight ahead", {0, 0, 10}, false, false, true},
      {"behind", {0, 0, -5}, false, false, false},
      {"beyond the radius", {0, 0, 16}, false, false, false},
      {"behind a wall", {0, 0, 10}, true, false, false},
      {"behind a trigger on the wall layer", {0, 0, 10}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidentsTown town;
    town.PlacePlayer(c.player);
    FieldOfView* cone = Eyes();
    if (c.wall_between) {
      GameObject* wall = make_wall("Wall", {0, 1, 5}, {4, 3, 0.2f});
      wall->get_component<engine::BoxCollider>()->is_trigger = c.trigger_wall;
    }
    town.Frames(1);
    town.Seconds(0.21);
    EXPECT_EQ(cone->visibleTargets.size(), c.seen ? 1u : 0u);
  }
}

TEST(FieldOfView, FirstScanAfterAFifthOfASecondAndNoneWhileTimeStandsStill) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, 8});
  pedestrians* p = town.Pedestrian({0, 0, 0});
  double started = engine::game_time();  // its first frame has just run
  town.game.run_until(started + 0.18);  // 11 frames: 0.183 s
  EXPECT_FALSE(p->isPlayerInVew);
  town.game.run_until(started + 0.201);
  EXPECT_TRUE(p->isPlayerInVew);

  engine::set_time_scale(0);
  p->isPlayerInVew = false;
  town.Frames(60);
  EXPECT_FALSE(p->isPlayerInVew);
  engine::set_time_scale(1);
  town.Seconds(0.21);
  EXPECT_TRUE(p->isPlayerInVew);
}

TEST(FieldOfView, AWallComingBetweenGivesTheOutOfViewCallWithinAScan) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, 8});
  Grany* g = town.Owner({0, 0, 0});
  town.Seconds(0.25);
  ASSERT_TRUE(g->isPlayerInView);
  make_wall("Wall", {0, 1, 4}, {4, 3, 0.2f});
  town.Seconds(0.2);
  EXPECT_FALSE(g->isPlayerInView);
  // Out of the cone the flag stays as it was: only a blocked scan clears it.
  town.PlacePlayer({0, 0, -8});
  town.Seconds(0.5);
  EXPECT_FALSE(g->isPlayerInView);
}

// The scan starts on the cone's first frame only: once its object has been switched off,
// switching it on again brings no scan back, and the last scan's list stands.
TEST(FieldOfView, SwitchedOffAndOnAgainItScansNoMore) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, 8});
  FieldOfView* cone = Eyes();
  town.Seconds(0.3);
  ASSERT_EQ(cone->visibleTargets.size(), 1u);
  cone->game_object().set_active(false);
  town.PlacePlayer({0, 0, -8});
  town.Frames(2);
  cone->game_object().set_active(true);
  town.Seconds(1);
  EXPECT_EQ(cone->visibleTargets.size(), 1u) << "no scan has looked again";
  // A wall between them changes nothing either.
  town.PlacePlayer({0, 0, 8});
  make_wall("Wall", {0, 1, 4}, {4, 3, 0.2f});
  town.Seconds(1);
  EXPECT_EQ(cone->visibleTargets.size(), 1u);
}

// Whatever stays in her range trigger, the floor she stands on included, puts off her
// leaving it: once the player is in range she chases him until he is out of the house.
TEST(PlayerDetection, AnythingStayingInTheRangeHoldsTheChaseUntilThePlayerLeavesTheHouse) {
  struct Case {
    const char* what;
    bool player_returns;
  };
  const Case cases[] = {
      {"he leaves her range", false},
      {"he leaves and comes back", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidentsTown town;
    town_police::make_house_zone("House", {0, 1.5f, 0}, {40, 3, 40}, {0, 0, -25});
    town.PlacePlayer({0, 0, -60});
    Grany* g = town.Owner({0, 0, 0});
    g->get_component<FieldOfView>()->set_enabled(false);
    g->ChaseingSpeed = 0;  // she stands, so that she never reaches him
    town.PlacePlayer({0, 0, -4});  // in the house, inside her 6-unit range
    town.Frames(2);
    ASSERT_TRUE(town.level->isplayerInHouse);
    ASSERT_EQ(g->charactorStates, CharactorStates::Chaseing);
    town.PlacePlayer({0, 0, -15});  // still in the house, out of her range
    town.Seconds(1);
    if (c.player_returns) {
      town.PlacePlayer({0, 0, -4});
      town.Seconds(1);
      town.PlacePlayer({0, 0, -15});
    }
    town.Seconds(8);
    EXPECT_EQ(g->charactorStates, CharactorStates::Chaseing) << "the ground stays in her range";
    EXPECT_TRUE(g->isPlayerStay);
    EXPECT_FALSE(g->isPlayerInView);

    town.PlacePlayer({0, 0, -30});  // out of the house
    town.Frames(2);
    EXPECT_FALSE(town.level->isplayerInHouse);
    EXPECT_EQ(g->charactorStates, CharactorStates::Idel) << "the chase ends with the house";
  }
}

TEST(PlayerDetection, ARangeTriggerWithoutACharacterOrParentDoesNothing) {
  ResidentsTown town;
  town.PlacePlayer({20, 0, 20});
  GameObject* root = GameObject::create("LooseTrigger");
  auto* zone = root->add_component<engine::SphereCollider>();
  zone->is_trigger = true;
  zone->radius = 3;
  auto* d = root->add_component<PlayerDetection>();
  town.Frames(1);
  town.PlacePlayer({0, 0, 0});
  town.Frames(3);
  d->Attack();
  town.PlacePlayer({20, 0, 20});
  town.Frames(2);
  EXPECT_EQ(town.player->health, town.player->max_health);
}
