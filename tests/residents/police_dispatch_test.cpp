// The police dispatch, the end of the alarm in the car, the house zones and the light
// volume.
#include <gtest/gtest.h>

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
    EXPECT_FALSE(town.level->isPoliceCallPending);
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

TEST(PoliceDispatch, OneDispatchWaitsAtATimeAndAnActivePolicemanIsNeverMoved) {
  PoliceTown town;
  const double first = town.Now() + town.Report(kCrime);
  town.Seconds(10);
  town.Report({30, 0, 30});  // answered by the dispatch already waiting
  EXPECT_EQ(town.level->policeCallCount, 2);
  town.game.run_until(first + 0.05);
  ASSERT_TRUE(town.level->isPoliceFollowing);
  EXPECT_EQ(town.car2->CrimePos, kCrime);
  town.Seconds(400);
  EXPECT_EQ(town.car2->CrimePos, kCrime) << "no second dispatch piled up";

  // With the first one gone a new report dispatches again; when it fires, the policeman
  // a car has let out meanwhile stays where he is.
  const Vec3 second{20, 0, 20};
  const double next = town.Now() + town.Report(second);
  town.hub->policeMan->transform().set_position({5, 0, 5});
  town.cop->lookUpPos = {5, 0, 5};  // he waits where he was let out
  town.ReleaseCop();
  const Vec3 at = town.hub->policeMan->transform().position();
  town.Report({-20, 0, -20});  // dropped: the policeman is on the scene
  town.game.run_until(next + 0.05);
  EXPECT_EQ(town.car1->CrimePos, second);
  EXPECT_LT((town.hub->policeMan->transform().position() - at).magnitude(), 0.5f) << "not sent back to the marker";
  town.Seconds(400);
  EXPECT_EQ(town.car1->CrimePos, second);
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

TEST(PlayerInHouse, OverlappingZonesKeepThePlayerInsideUntilHeLeavesTheLast) {
  PoliceTown town;
  town_police::make_house_zone("West", {-5, 1.5f, 40}, {10, 3, 10}, {-5, 0, 30});
  town_police::make_house_zone("East", {3, 1.5f, 40}, {10, 3, 10}, {3, 0, 30});
  GameObject* marker = town.hub->policeCarDestination.get();
  struct Step {
    float x;
    bool inside;
  };
  // West only, both (entering East moves the marker there), East only, outside.
  const Step steps[] = {{-8, true}, {-1, true}, {6, true}, {20, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    town.PlacePlayer({s.x, 0, 40});
    town.Frames(2);
    EXPECT_EQ(town.level->isplayerInHouse, s.inside);
  }
  EXPECT_EQ(marker->transform().position(), Vec3(3, 0, 30));
}

TEST(MakeTheLightOff, OnlyThePlayerSwitchesTheLightAndThePolicemanOff) {
  PoliceTown town;
  GameObject* volume = TownBuilder::object("LightVolume", nullptr, {0, 1.5f, 60});
  auto* box = volume->add_component<engine::BoxCollider>();
  box->is_trigger = true;
  box->size = {4, 3, 4};
  volume->add_component<MakeTheLightOff>();
  town.Dispatched(kCrime);
  town.ReleaseCop();
  town.hub->Homelight->set_active(true);

  // A loose object passing through changes nothing.
  GameObject* crate = TownBuilder::object("Crate", nullptr, {0, 0.5f, 60});
  crate->add_component<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  town.Frames(2);
  EXPECT_TRUE(town.hub->Homelight->active_self());
  EXPECT_TRUE(town.hub->policeMan->active_self());

  town.PlacePlayer({0, 0, 60});
  town.Frames(2);
  EXPECT_FALSE(town.hub->Homelight->active_self());
  EXPECT_FALSE(town.hub->policeMan->active_self());
  EXPECT_TRUE(town.level->isPoliceFollowing) << "the alarm goes on";
}
