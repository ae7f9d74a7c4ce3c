// The town's police: the load-time checks name what is missing, and the cars, the
// policeman and the house zone start as the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/audio/audio_source.h"
#include "platform/kits/minimap.h"
#include "platform/navigation/nav_agent.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "police_fixture.h"
#include "scenes/scenes.h"
#include "scenes/town.h"

using engine::GameObject;
using engine::Vec3;

// Each case spoils one thing in the town through its callback, loads it, and looks for the message
// in the load's error list.
TEST(TownPolice, TheLoadNamesWhatThePoliceMiss) {
  struct Case {
    const char* expected;
    std::function<void(TownBuilder&)> breaks;
  };
  const std::vector<Case> cases = {
      {"PoliceCar 'PoliceCar2'.HomePoint is unset",
       [](TownBuilder& t) { t.hub->PoliceCar2->get_component<PoliceCar>()->HomePoint = {}; }},
      {"PoliceCar 'PoliceCar': no navigation agent on its object",
       [](TownBuilder& t) { engine::destroy(t.hub->PoliceCar->get_component<engine::NavMeshAgent>()); }},
      {"ReferanceManager.policeMan must start switched off", [](TownBuilder& t) { t.hub->policeMan->set_active(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // A new game for each case keeps one case's damage out of the next.
    support::Game game;
    // The captured text is thrown away; the check reads town_load_errors() instead. Each capture
    // must be ended before the next begins, since gtest allows only one stderr capturer at a time.
    testing::internal::CaptureStderr();
    game.load_town_with(c.breaks);
    testing::internal::GetCapturedStderr();
    const auto& errors = town_load_errors();
    // std::find compares whole strings, so the wording must match exactly, but the message may
    // stand anywhere in the list.
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.expected), errors.end())
        << "first: " << (errors.empty() ? "none" : errors.front());
  }
}

TEST(TownPolice, CarsPatrolThePolicemanWaitsAndTheHouseZoneKnowsThePlayer) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town();
  ASSERT_TRUE(town_load_errors().empty()) << town_load_errors().front();
  game.run_for(2);
  ReferanceManager* hub = support::hub();
  // Pointers to the hub's two handles let one loop hold both cars to the same checks.
  for (const engine::Handle<GameObject>* h : {&hub->PoliceCar, &hub->PoliceCar2}) {
    auto* car = (*h)->get_component<PoliceCar>();
    EXPECT_TRUE(car->CanFollowPlayer);
    EXPECT_EQ(car->nav->speed, PoliceCar::kLocalSpeed);
    EXPECT_TRUE(car->get_component<engine::AudioSource>()->is_playing());
    EXPECT_GT(car->HomePoint->transform().position().x, -61.0f);
  }
  GameObject* cop = hub->policeMan.get();
  EXPECT_FALSE(cop->active_self());
  // Red with zero alpha: the icon has its colour but does not show on the map while he is switched
  // off.
  EXPECT_EQ(cop->get_component<engine::MinimapIcon>()->icon_image->color, engine::Color(1, 0, 0, 0));

  // Walking into the house: the flag is set and the drop-off marker goes to its door.
  hub->policeCarDestination->transform().set_position({50, 0, 50});
  hub->FPSplayer->get_component<engine::FirstPersonWalker>()->teleport({3, 0, 44});
  game.app().step_frames(2);
  EXPECT_TRUE(support::level()->isplayerInHouse);
  // The marker was put at (50, 0, 50) just before, so finding it here shows that entering the
  // house moved it.
  EXPECT_EQ(hub->policeCarDestination->transform().position(), Vec3(0, 0, 26));
  // Back out on the street side; the flag must clear again and not merely be set once.
  hub->FPSplayer->get_component<engine::FirstPersonWalker>()->teleport({3, 0, 20});
  game.app().step_frames(2);
  EXPECT_FALSE(support::level()->isplayerInHouse);
}
