/*
 * Loads a small stand-alone town for the resident tests and gives them handles into it. The
 * constructor registers build_open_town as the town scene, loads it through the game, then looks
 * up the hub, level, steal manager and player and runs one frame. The helpers work on that loaded
 * scene: they move the player, or fill a setup and have town_residents make the character, then
 * step one frame so that its first frame is past when the caller gets it.
 */
#include "residents_fixture.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/storage/prefs.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"

using engine::GameObject;
using engine::Vec3;

namespace residents_test {

namespace {
void build_open_town() {
  TownBuilder town;
  town.build_frame();
  town_loot::owner(town);
  town.build_frame_parts();
  town_residents::prepare_player(town);
  GameObject* ground = GameObject::create("Ground");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0 and reaches 60 units each way
  // in x and z.
  ground->transform().set_position(Vec3(0, -0.5f, 0));
  auto* box = ground->add_component<engine::BoxCollider>();
  box->size = Vec3(120, 1, 120);
  box->navigation = engine::NavArea::Walkable;
  for (auto& e : town.validate()) ADD_FAILURE() << "town: " << e;
}
}  // namespace

ResidentsTown::ResidentsTown() {
  engine::Prefs::set_int("isloadGame", 1);
  game.world().register_scene(kTownSceneIndex, "town", build_open_town);
  game.load_town();
  hub = support::hub();
  level = support::level();
  sm = StealManager::Instance();
  player = hub->FPSplayer->get_component<engine::FirstPersonPlayer>();
  Frames(1);
}

void ResidentsTown::PlacePlayer(Vec3 feet) {
  if (auto* walker = player->walker()) walker->teleport(feet);
  else player->transform().set_position(feet);
  player->transform().set_rotation(engine::Quat::identity());
}

Grany* ResidentsTown::Owner(Vec3 at, std::vector<Vec3> more_points) {
  town_residents::OwnerSetup setup;
  setup.position = at;
  // Her own spot always comes first, so the list is never empty, even without further points.
  setup.wander_points = {at};
  for (Vec3 p : more_points) setup.wander_points.push_back(p);
  Grany* g = town_residents::make_owner(setup);
  Frames(1);
  return g;
}

pedestrians* ResidentsTown::Pedestrian(Vec3 at) {
  town_residents::PedestrianSetup setup;
  setup.position = at;
  setup.wave_points = {at};
  pedestrians* p = town_residents::make_pedestrian(setup);
  Frames(1);
  return p;
}

size_t ResidentsTown::SoundCount() const { return sounds.size(); }

std::vector<std::string> ResidentsTown::SoundsSince(size_t since) const { return sounds.names_since(since); }

}  // namespace residents_test
