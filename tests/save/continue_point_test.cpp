// Where a continued game starts: the fixed start point lies on the lookout's top, and
// its steps and road lead into town for the player and the navigation mesh alike.
#include <gtest/gtest.h>

#include <functional>

#include "platform/kits/first_person.h"
#include "platform/navigation/navmesh.h"
#include "platform/storage/prefs.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "stealing/StealManager.h"
#include "support/game_fixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

float flat_distance(Vec3 a, Vec3 b) { return Vec3(a.x - b.x, 0, a.z - b.z).magnitude(); }

}  // namespace

// Saved, then continued: the player stands at the point, and walks from there to his
// car down the lookout's way.
TEST(ContinuePoint, AContinuedGameStartsOnTheLookoutAndItsWayLeadsToTheCar) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town();
  game.run_for(0.1);
  StealManager::Instance()->SaveData();
  game.load_town();
  game.run_for(1);

  GameObject* player = support::hub()->FPSplayer.get();
  EXPECT_EQ(player->transform().position(), StealManager::kPlayerStartPoint);

  const Vec3 seat = GameObject::find("DriverSeat")->transform().position();
  // The walking player's way runs down the lookout; the mesh of the residents and the
  // police cars keeps to the town.
  std::vector<Vec3> path = engine::NavMesh::find_path_round(StealManager::kPlayerStartPoint, seat, {});
  ASSERT_FALSE(path.empty());
  EXPECT_LT(flat_distance(path.back(), seat), 1.5f);
  EXPECT_TRUE(engine::NavMesh::find_path(StealManager::kPlayerStartPoint, seat).empty());

  auto* walker = player->get_component<engine::FirstPersonWalker>();
  walker->walk_to(seat, 1.0f);
  for (int s = 0; s < 200 && !walker->arrived(); ++s) game.run_for(1);
  EXPECT_TRUE(walker->arrived());
  EXPECT_LT(flat_distance(player->transform().position(), seat), 1.5f);
  EXPECT_LT(player->transform().position().y, 0.7f);
}

TEST(ContinuePoint, ALookoutThatDoesNotLeadFromThePointIntoTownStopsTheTown) {
  struct Case {
    const char* what;
    std::function<void(GameObject& lookout)> spoil;
    const char* fault;
  };
  auto part = [](GameObject& lookout, const char* name) -> engine::Transform& {
    return *lookout.transform().find(name);
  };
  const Case cases[] = {
      {"top not walkable",
       [&](GameObject& l) { part(l, "LookoutTop").game_object().get_component<engine::BoxCollider>()->navigation = {}; },
       "no lookout top"},
      {"top too low",
       [&](GameObject& l) { part(l, "LookoutTop").set_local_position(Vec3(0, 4.9f, 0)); },
       "must lie under the continue point"},
      {"a step too high",
       [&](GameObject& l) {
         engine::Transform& step = part(l, "LookoutStep5");
         step.set_local_position(step.local_position() + Vec3(0, 0.3f, 0));
       },
       "lookout step 6"},
      {"road off the yard",
       [&](GameObject& l) {
         engine::Transform& road = part(l, "LookoutRoad");
         road.set_local_position(road.local_position() - Vec3(0, 0, 60));
       },
       "must run onto the town's ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::Game game;
    game.load_town_with([&c](TownBuilder&) { c.spoil(*GameObject::find("Lookout")); });
    bool named = false;
    for (const auto& e : town_load_errors()) named = named || e.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << (town_load_errors().empty() ? std::string("no fault") : town_load_errors().front());
  }
}
