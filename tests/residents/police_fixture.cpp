/*
 * Builds a small police town and gives the tests the handles and shortcuts to drive it. The
 * constructor stores the continue setting, registers the builder as the town scene and loads it,
 * and only then reads the object pointers, which are null until that point. Report and Dispatched
 * turn the randomly drawn delay into a known game time, so a test can run right up to a dispatch.
 */
#include "police_fixture.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/storage/prefs.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"
#include "scenes/town_police.h"
#include "scenes/town_residents.h"

using engine::GameObject;
using engine::Vec3;

namespace police_test {

namespace {
void build_police_town() {
  TownBuilder town;
  town.build_frame();
  town_loot::owner(town);
  town_residents::prepare_player(town);
  town_police::CarSetup one;
  one.car = town.hub->PoliceCar.get();
  one.name = "PoliceCar";
  one.home = kHome1;
  one.wander_points = {kWander1};
  town_police::make_police_car(one);
  town_police::CarSetup two;
  two.car = town.hub->PoliceCar2.get();
  two.name = "PoliceCar2";
  two.home = kHome2;
  two.wander_points = {kWander2};
  town_police::make_police_car(two);
  town_police::make_policeman(town);
  town_police::give_car_ram_volume(town);
  town.build_frame_parts();
  GameObject* ground = GameObject::create("Ground");
  // The box is 1 high and centred at -0.5, so its walkable top lies at height 0; it reaches 80
  // from the centre each way.
  ground->transform().set_position(Vec3(0, -0.5f, 0));
  auto* box = ground->add_component<engine::BoxCollider>();
  box->size = Vec3(160, 1, 160);
  box->navigation = engine::NavArea::Walkable;
  for (auto& e : town.validate()) ADD_FAILURE() << "town: " << e;
}
}  // namespace

PoliceTown::PoliceTown() {
  engine::Prefs::set_int("isloadGame", 1);
  game.world().register_scene(kTownSceneIndex, "town", build_police_town);
  game.load_town();
  hub = support::hub();
  level = support::level();
  sm = StealManager::Instance();
  player = hub->FPSplayer->get_component<engine::FirstPersonPlayer>();
  car1 = hub->PoliceCar->get_component<PoliceCar>();
  car2 = hub->PoliceCar2->get_component<PoliceCar>();
  cop = hub->policeMan->get_component<PoliceMan>();
  PlacePlayer({0, 0, -60});
  Frames(1);
}

void PoliceTown::PlacePlayer(Vec3 feet) {
  if (auto* walker = player->walker()) walker->teleport(feet);
  else player->transform().set_position(feet);
  player->transform().set_rotation(engine::Quat::identity());
}

double PoliceTown::Report(Vec3 pos) {
  // Drawing from a copy foretells the delay without advancing the game's generator. The copy must
  // be taken before CallTheCop, and it matches only while that call draws this same range first.
  engine::Random copy = engine::app().random();
  double delay = copy.range(LevelManager::kPoliceDelayMin, LevelManager::kPoliceDelayMax);
  level->CallTheCop(pos, false, false);
  return delay;
}

double PoliceTown::Dispatched(Vec3 pos) {
  double at = Now() + Report(pos);
  game.run_until(at + 0.05);
  EXPECT_TRUE(level->isPoliceFollowing);
  // This is the due time; the clock already stands about 0.05 s past it.
  return at;
}

void PoliceTown::ReleaseCop() {
  hub->policeMan->set_active(true);
  Frames(1);
}

}  // namespace police_test
