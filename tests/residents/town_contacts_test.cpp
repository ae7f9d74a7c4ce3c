// What the people of the town touch, played through the physics of the town itself:
// the walking player against its walls, the owner at its front door, and a police car
// that drives into the player, in the street or in the house, and rams driven into one.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/kits/first_person.h"
#include "platform/kits/touch_controls.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/storage/prefs.h"
#include "residents/Grany.h"
#include "residents/PoliceCar.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "stealing/Door.h"
#include "support/game_fixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// A continued game's town, handed over to the player at once.
struct Town {
  support::Game game;
  ReferanceManager* hub = nullptr;
  engine::FirstPersonWalker* walker = nullptr;
  engine::FirstPersonPlayer* player = nullptr;

  Town() {
    engine::Prefs::set_int("isloadGame", 1);
    game.load_town();
    EXPECT_TRUE(town_load_errors().empty()) << town_load_errors().front();
    game.app().step();
    hub = support::hub();
    walker = hub->FPSplayer->get_component<engine::FirstPersonWalker>();
    player = hub->FPSplayer->get_component<engine::FirstPersonPlayer>();
  }
  Door* front_door() const { return GameObject::find("FrontDoor")->get_component<Door>(); }
  double now() const { return engine::game_time(); }
};

// How far a door leaf stands turned from shut, in degrees.
float swung(const Door& d) { return std::fabs(engine::Mathf::DeltaAngle(d.transform().local_euler_angles().y, 0)); }

}  // namespace

TEST(TownContacts, ThePlayerSlidesAlongTheHouseWallHeWalksIntoAndNeverThroughIt) {
  Town town;
  town.walker->teleport({5, 0, 28});
  town.hub->FPSplayer->transform().set_rotation(engine::Quat::Euler(0, 45, 0));  // north-east, into the wall
  town.walker->stick->set_axes({0, 1});
  town.game.run_for(1.5);
  Vec3 at = town.hub->FPSplayer->transform().position();
  EXPECT_NEAR(at.z, 29.9f - 0.4f, 0.01f) << "stopped at the wall's face";
  EXPECT_GT(at.x, 5 + 3.0f) << "and slid along it";
  auto* body = town.hub->FPSplayer->get_component<engine::CharacterController>();
  ASSERT_FALSE(body->hits().empty());
  EXPECT_EQ(body->hits()[0]->name(), "HouseWallSouthEast");
}

TEST(TownContacts, TheOwnerOpensTheLockedFrontDoorSheWalksIntoAndClosesItBehindHer) {
  Town town;
  town.walker->teleport({60, 0, -20});  // far off: she neither sees nor chases him
  Grany* g = engine::find_object_of_type<Grany>();
  ASSERT_NE(g, nullptr);
  Door* door = town.front_door();
  town.game.run_for(1);
  ASSERT_TRUE(door->isLocked);
  // A noise in the road: she goes to look, out by the front door.
  support::level()->CallSoundPlayed({0, 0, 22});
  ASSERT_EQ(g->charactorStates, CharactorStates::LookUp);
  double opened = -1, out = -1, closed = -1;
  float swung_when_through = 0;
  for (int f = 0; f < 60 * 40 && closed < 0; ++f) {
    float z = g->transform().position().z;
    town.game.app().step();
    float now_z = g->transform().position().z;
    if (opened < 0 && door->playDoorAnimation) opened = town.now();
    if (out < 0 && z >= 30 && now_z < 30) {
      out = town.now();
      swung_when_through = swung(*door);
    }
    if (out > 0 && !door->isOpen && !door->playDoorAnimation && swung(*door) < 15) closed = town.now();
  }
  ASSERT_GT(opened, 0) << "she opened it";
  ASSERT_GT(out, opened) << "and went out after that";
  EXPECT_GT(swung_when_through, 20.0f) << "once it had begun to swing aside";
  ASSERT_GT(closed, out) << "it closed behind her";
  EXPECT_LT(g->transform().position().z, 30.0f) << "with her outside";
  EXPECT_TRUE(door->isLocked) << "her opening leaves the lock as it was";
}

TEST(TownContacts, APoliceCarDrivingIntoThePlayerInTheStreetRunsHimOver) {
  Town town;
  // He stands in the road facing the car as it comes at him from its home point.
  town.walker->teleport({-72, 0, 6});
  town.hub->FPSplayer->transform().set_rotation(engine::Quat::Euler(0, 117, 0));
  auto* car = town.hub->PoliceCar->get_component<PoliceCar>();
  car->isPlayerDoingSuspecis = true;  // it chases him
  auto* agent = car->get_component<engine::NavMeshAgent>();
  auto* animation = car->get_component<engine::Animator>();
  auto* thief = town.hub->TheifForCarHit->get_component<engine::Animator>();
  double hit = -1;
  for (int f = 0; f < 60 * 20 && hit < 0; ++f) {
    town.game.app().step();
    if (!agent->enabled()) hit = town.now();
  }

  ASSERT_GT(hit, 0) << "the car reached him and stopped";
  EXPECT_FALSE(animation->enabled());
  EXPECT_FALSE(support::shown(town.hub->playerControles));
  EXPECT_TRUE(support::shown(town.hub->TheifForCarHit));
  EXPECT_EQ(thief->current_state(), "Hit");
  EXPECT_FLOAT_EQ(thief->speed, 0.1f);
  const Vec3 stood = car->transform().position();
  town.game.run_until(hit + 3.9);
  EXPECT_EQ(car->transform().position(), stood) << "the car stays where it hit him";
  EXPECT_FALSE(support::shown(town.hub->gameOverPannel));
  town.game.run_until(hit + 4.1);
  EXPECT_TRUE(town.player->is_dead());
  EXPECT_TRUE(support::shown(town.hub->gameOverPannel));
}

// Coming at him from behind, the car meets his body before his detection volume in front
// of him: the contact stops it there, with no run-over scene, and he keeps his controls.
TEST(TownContacts, APoliceCarThatDrivesIntoThePlayersBackStopsAgainstHim) {
  Town town;
  town.walker->teleport({-72, 0, 6});
  town.hub->FPSplayer->transform().set_rotation(engine::Quat::Euler(0, 117 + 180, 0));
  auto* car = town.hub->PoliceCar->get_component<PoliceCar>();
  car->isPlayerDoingSuspecis = true;
  auto* agent = car->get_component<engine::NavMeshAgent>();
  double hit = -1;
  for (int f = 0; f < 60 * 20 && hit < 0; ++f) {
    town.game.app().step();
    if (!agent->enabled()) hit = town.now();
  }

  ASSERT_GT(hit, 0) << "the car reached him and stopped";
  EXPECT_FALSE(car->get_component<engine::Animator>()->enabled());
  EXPECT_TRUE(town.hub->TheifForCarHit->get_component<engine::Animator>()->is_trigger_set("Hit"));
  const Vec3 stood = car->transform().position();
  town.game.run_until(hit + 5);
  EXPECT_EQ(car->transform().position(), stood);
}

// Driving the player's car into a police car, three times: each impact counts twice, as
// the entry into the car's ram volume and as the body contact, so the test 20 s after
// the first finds the counter at 40 and the blow takes the walking player's 100.
TEST(TownContacts, RamsDrivenIntoAPoliceCarCountTwiceAnImpactAndTheTestLaterHurts) {
  Town town;
  town.game.run_for(9.5);
  town.hub->levelManager->PlayerGetInTheCar();
  auto* car = town.hub->PoliceCar->get_component<PoliceCar>();
  car->get_component<engine::NavMeshAgent>()->set_enabled(false);  // standing still for the rams
  auto* drive = town.hub->carDrive->get_component<engine::RigidBody>();
  const double first = town.now();
  for (int impact = 1; impact <= 3; ++impact) {
    drive->move_position(car->transform().position());
    town.game.run_for(2.0 / 60);
    EXPECT_EQ(car->damageToPoliceCar, 100 - 20 * impact);
    drive->move_position({-20, 0, 0});
    town.game.run_for(2.0 / 60);
  }
  EXPECT_TRUE(car->isPlayerDoingSuspecis);
  town.game.run_until(first + 19.9);
  EXPECT_EQ(town.player->health, 100);
  town.game.run_until(first + 20.1);
  EXPECT_TRUE(town.player->is_dead());
  EXPECT_TRUE(support::shown(town.hub->gameOverPannel));
}

// A police car brought against the player inside the house: his detection volume is
// met, but in a house no run-over begins; the body contact still stops the car and
// sets the thief figure's "Hit".
TEST(TownContacts, APoliceCarThatTouchesThePlayerInTheHouseStopsWithNoRunOver) {
  Town town;
  town.walker->teleport({0, 0, 35});
  town.game.run_for(0.1);
  ASSERT_TRUE(town.hub->levelManager->isplayerInHouse);
  auto* car = town.hub->PoliceCar->get_component<PoliceCar>();
  auto* agent = car->get_component<engine::NavMeshAgent>();
  agent->warp({0, 0, 35.5f});
  town.game.run_for(2.0 / 60);
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(car->get_component<engine::Animator>()->enabled());
  EXPECT_TRUE(town.hub->TheifForCarHit->get_component<engine::Animator>()->is_trigger_set("Hit"));
  EXPECT_FALSE(car->IsRunningOver());
  EXPECT_TRUE(support::shown(town.hub->playerControles));
  EXPECT_FALSE(town.hub->TheifForCarHit->active_self());
}
