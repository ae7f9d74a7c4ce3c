// The police dispatch, the end of the alarm in the car, the house zones and the light
// volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/kits/minimap.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "police_fixture.h"
#include "residents/PlayerInHouse.h"
#include "scenes/town_police.h"

using engine::GameObject;
using engine::Vec3;
using police_test::PoliceTown;

namespace {
const Vec3 kCrime{0, 0, 40};
}  // namespace

TEST(PoliceDispatch, NothingBeforeTheDrawnDelayThenBothCarsAndThePolicemanGo) {
  // A pause of the whole game (time scale 0) holds the dispatch; the residents' pause
  // does not.
  struct Case {
    const char* what;
    bool time_scale_pause;
  };
  for (Case c : {Case{"running", false}, Case{"paused for 20 s on the way", true}}) {
    SCOPED_TRACE(c.what);
    PoliceTown town;
    const double reported = town.Now();
    const double delay = town.Report(kCrime);
    ASSERT_GE(delay, 180.0);
    ASSERT_LE(delay, 300.0);
    const int64_t frame0 = engine::app().time().frame_count();
    town.Seconds(100);
    if (c.time_scale_pause) {
      engine::set_time_scale(0);
      town.Frames(60 * 20);
      engine::set_time_scale(1);
    }
    town.game.run_until(reported + delay - 0.05);
    EXPECT_FALSE(town.level->isPoliceFollowing);
    EXPECT_NE(town.car1->CrimePos, kCrime);
    EXPECT_NE(town.cop->lookUpPos, kCrime);
    const int64_t frames = engine::app().time().frame_count() - frame0;
    EXPECT_NEAR(static_cast<double>(frames) / 60.0, delay + (c.time_scale_pause ? 20 : 0), 0.1);

    town.Seconds(0.1);
    EXPECT_TRUE(town.level->isPoliceFollowing);
    for (PoliceCar* car : {town.car1, town.car2}) {
      EXPECT_EQ(car->CrimePos, kCrime);
      EXPECT_EQ(car->nav->speed, PoliceCar::kFullSpeed);
    }
    // Parked, still switched off, at the drop-off marker.
    EXPECT_FALSE(town.hub->policeMan->active_self());
    EXPECT_EQ(town.hub->policeMan->transform().position(), town.hub->policeCarDestination->transform().position());
    EXPECT_EQ(town.cop->lookUpPos, kCrime);
  }
}

// Two reports 10 s apart both dispatch, each after its own delay, and the one that fires
// last decides where the police go; it takes the policeman a car has let out meanwhile
// back to the drop-off marker. A report while he is on the scene is dropped.
TEST(PoliceDispatch, EveryReportDispatchesAndTheLastToFireDecides) {
  PoliceTown town;
  const Vec3 first_pos = kCrime, second_pos{20, 0, 20};
  const double first = town.Now() + town.Report(first_pos);
  town.Seconds(10);
  const double second = town.Now() + town.Report(second_pos);
  const bool first_fires_first = first < second;
  const Vec3 early = first_fires_first ? first_pos : second_pos, late = first_fires_first ? second_pos : first_pos;

  town.game.run_until(std::min(first, second) + 0.05);
  ASSERT_TRUE(town.level->isPoliceFollowing);
  EXPECT_EQ(town.car1->CrimePos, early);
  EXPECT_EQ(town.car2->CrimePos, early);
  EXPECT_EQ(town.cop->lookUpPos, early);

  // A car lets him out somewhere; a report now is dropped.
  town.hub->policeMan->transform().set_position({5, 0, 5});
  town.cop->lookUpPos = {5, 0, 5};
  town.ReleaseCop();
  town.Report({-20, 0, -20});

  town.game.run_until(std::max(first, second) + 0.05);
  for (PoliceCar* car : {town.car1, town.car2}) EXPECT_EQ(car->CrimePos, late);
  EXPECT_EQ(town.cop->lookUpPos, late);
  EXPECT_LT((town.hub->policeMan->transform().position() - town.hub->policeCarDestination->transform().position())
                .magnitude(),
            0.5f)
      << "back at the marker";
  town.Seconds(400);
  EXPECT_EQ(town.car1->CrimePos, late) << "the dropped report sent nobody";
}

TEST(PoliceDispatch, ThirtySecondsInTheCarEndTheAlarmAndGettingOutStartsTheCountAgain) {
  PoliceTown town;
  town.Dispatched(kCrime);
  town.ReleaseCop();
  auto* icon = town.hub->policeMan->get_component<engine::MinimapIcon>();
  const double in = town.Now();
  town.level->PlayerGetInTheCar();
  town.game.run_until(in + 20);
  town.level->PlayerGetOutFromCar();
  town.Seconds(5);
  const double again = town.Now();
  town.level->PlayerGetInTheCar();
  town.game.run_until(again + 29.9);
  EXPECT_TRUE(town.level->isPoliceFollowing);
  EXPECT_TRUE(town.hub->policeMan->active_self());
  town.game.run_until(again + 30.05);
  EXPECT_FALSE(town.level->isPoliceFollowing);
  EXPECT_FALSE(town.hub->policeMan->active_self());
  EXPECT_EQ(icon->icon_image->color, engine::Color(1, 0, 0, 0));
  EXPECT_EQ(support::message(), PoliceTown::Message(6));
  // The cars are not told: they keep their route.
  EXPECT_TRUE(town.car1->CanFollowPlayer);
  EXPECT_EQ(town.car1->CrimePos, kCrime);
}

TEST(PoliceDispatch, ADispatchAfterThirtySecondsInTheCarEndsOnTheNextFrame) {
  PoliceTown town;
  const double at = town.Now() + town.Report(kCrime);
  town.game.run_until(at - 40);
  town.level->PlayerGetInTheCar();
  town.game.run_until(at + 0.05);
  EXPECT_FALSE(town.level->isPoliceFollowing);
  EXPECT_EQ(support::message(), PoliceTown::Message(6));
  EXPECT_EQ(town.car1->nav->speed, PoliceCar::kFullSpeed) << "the cars are on their way all the same";
}

// Nothing counts the volumes: leaving one of two overlapping houses is leaving the house.
TEST(PlayerInHouse, LeavingAnyZoneClearsTheFlagEvenInsideAnother) {
  PoliceTown town;
  town_police::make_house_zone("West", {-5, 1.5f, 40}, {10, 3, 10}, {-5, 0, 30});
  town_police::make_house_zone("East", {3, 1.5f, 40}, {10, 3, 10}, {3, 0, 30});
  GameObject* marker = town.hub->policeCarDestination.get();
  struct Step {
    float x;
    bool inside;
  };
  // West only, both (entering East moves the marker there), East only (West left),
  // both again (West entered), outside.
  const Step steps[] = {{-8, true}, {-1, true}, {6, false}, {-1, true}, {20, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    town.PlacePlayer({s.x, 0, 40});
    town.Frames(2);
    EXPECT_EQ(town.level->isplayerInHouse, s.inside);
  }
  EXPECT_EQ(marker->transform().position(), Vec3(-5, 0, 30));
}

// Any collider entering or leaving the light volume, tested for no tag, switches the
// house light and the policeman off; the alarm goes on.
TEST(MakeTheLightOff, AnyColliderEnteringOrLeavingSwitchesTheLightAndThePolicemanOff) {
  PoliceTown town;
  GameObject* volume = TownBuilder::object("LightVolume", nullptr, {0, 1.5f, 60});
  auto* box = volume->add_component<engine::BoxCollider>();
  box->is_trigger = true;
  box->size = {4, 3, 4};
  volume->add_component<MakeTheLightOff>();
  town.Dispatched(kCrime);
  GameObject* crate = TownBuilder::object("Crate", nullptr, {0, 0.5f, 70});
  crate->add_component<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  town.Frames(1);

  struct Step {
    const char* what;
    std::function<void()> move;
  };
  const Step steps[] = {
      {"a loose crate comes in", [&] { crate->transform().set_position({0, 0.5f, 60}); }},
      {"the crate goes out", [&] { crate->transform().set_position({0, 0.5f, 70}); }},
      {"the player walks in", [&] { town.PlacePlayer({0, 0, 60}); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    town.ReleaseCop();
    town.hub->Homelight->set_active(true);
    s.move();
    town.Frames(2);
    EXPECT_FALSE(town.hub->Homelight->active_self());
    EXPECT_FALSE(town.hub->policeMan->active_self());
    EXPECT_TRUE(town.level->isPoliceFollowing) << "the alarm goes on";
  }
}
