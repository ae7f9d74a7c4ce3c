// Police cars: the route loop and its speeds, the way home, the suspicion check, the
// drop-off, the ram counter and the run-over.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/minimap.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "police_fixture.h"
#include "scenes/town_police.h"

using engine::GameObject;
using engine::Vec3;
using police_test::PoliceTown;

namespace {

// Counts only plays recorded from index `since` on, so a test takes `sounds.size()` before its
// action and the siren of the car's first start stays out of the count.
int Plays(const PoliceTown& town, const std::string& clip, size_t since) { return town.sounds.count_since(since, clip); }

engine::Collider& RamVolume(PoliceTown& town) {
  return *town.hub->carDrive->transform().find("RamVolume")->game_object().get_component<engine::Collider>();
}

engine::Collider& Detection(PoliceTown& town) {
  return *town.hub->FPSplayer->transform().find("NPCDetection")->game_object().get_component<engine::Collider>();
}

// A body contact of the car with the player's object.
void Touch(PoliceCar* car, engine::Collider& with) {
  // Only the collider is filled in; the rest of the contact keeps its defaults, and the handler is
  // called directly without a physics step.
  engine::Collision hit;
  hit.collider = &with;
  car->on_collision_enter(hit);
}

}  // namespace

// The wander point lies 6 from home, so ending within 4 of it proves that the car drove. With one
// point in the list the index has nowhere to go and stays 0.
TEST(PoliceCar, StartsItsRouteAtPatrolSpeedAndStaysAtASingleWanderPoint) {
  PoliceTown town;
  EXPECT_TRUE(town.car1->CanFollowPlayer);
  EXPECT_EQ(town.car1->nav->speed, PoliceCar::kLocalSpeed);
  EXPECT_EQ(town.car1->CrimePos, police_test::kWander1);
  EXPECT_TRUE(town.car1->get_component<engine::AudioSource>()->is_playing());
  town.Seconds(10);
  EXPECT_TRUE(town.car1->isCrimeChecked);
  EXPECT_EQ(town.car1->countwonderPopints, 0);
  EXPECT_LT(town.Distance(town.car1, police_test::kWander1), 4.0f);
}

TEST(PoliceCar, ADispatchSpeedsARunningRouteUpAndRestartsAStoppedOne) {
  PoliceTown town;
  town.Seconds(9);  // past the hand-over's message
  town.car1->isInstructionShown = true;  // set after the first start: shown at the next
  size_t sounds = town.sounds.size();
  // The route is already running, so this call only raises the speed and reopens the crime check:
  // no siren, and the instruction flag set above is not used up.
  town.car1->FollowPlayer(false);
  EXPECT_EQ(town.car1->nav->speed, PoliceCar::kFullSpeed);
  EXPECT_FALSE(town.car1->isCrimeChecked);
  EXPECT_EQ(Plays(town, "police car siren", sounds), 0);
  EXPECT_EQ(support::message(), "");

  town.car1->PlayerNotInview();  // lost sight: home
  EXPECT_FALSE(town.car1->CanFollowPlayer);
  EXPECT_FALSE(town.car1->get_component<engine::AudioSource>()->is_playing());
  town.Seconds(5);
  town.car1->FollowPlayer(false);
  EXPECT_TRUE(town.car1->CanFollowPlayer);
  // Still counted from the mark taken before the first dispatch: 0 there and 1 here, so the one
  // siren belongs to the restart.
  EXPECT_EQ(Plays(town, "police car siren", sounds), 1);
  EXPECT_EQ(support::message(), PoliceTown::Message(3));
  EXPECT_FALSE(town.car1->isInstructionShown);
}

TEST(PoliceCar, GoesHomeEveryTimeItLosesSight) {
  PoliceTown town;
  const Vec3 home = police_test::kHome1;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    town.car1->CrimePos = {40, 0, -60};
    town.car1->FollowPlayer(false);
    town.Seconds(3);
    // Without this the check for being home would also pass for a car that had never left. The
    // target is 100 from home, so the car is still on its way out after 3 s.
    ASSERT_GT(town.Distance(town.car1, home), 20.0f);
    town.car1->PlayerNotInview();
    town.Seconds(8);
    EXPECT_LE(town.Distance(town.car1, home), 4.0f);
    EXPECT_TRUE(town.car1->nav->is_stopped());
  }
}

TEST(PoliceCar, ChasesOnlyAPlayerSeenActingSuspiciously) {
  struct Case {
    const char* what;
    bool item_in_hand;
    bool opening_lock;
    bool chases;
  };
  const Case cases[] = {
      {"carrying an item", true, false, true},
      {"working a lock", false, true, true},
      {"doing nothing", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoliceTown town;
    // The flag has the opposite sense: false means that an item is being carried.
    town.sm->isShownItemPlaceEmpty = !c.item_in_hand;
    town.level->isplayerOppningLock = c.opening_lock;
    town.car1->PlayerInview();
    EXPECT_TRUE(town.car1->isPlayerInVew);
    // 0.95 s and then 0.1 s more bracket the one-second check: nothing is decided at 0.95, and the
    // result stands at 1.05.
    town.Seconds(0.95);
    EXPECT_FALSE(town.car1->isPlayerDoingSuspecis) << "nothing before the second is up";
    town.Seconds(0.1);
    EXPECT_EQ(town.car1->isPlayerDoingSuspecis, c.chases);
    // The check clears the in-view flag whatever it decides, so a later sighting has to set it
    // again.
    EXPECT_FALSE(town.car1->isPlayerInVew);
    if (c.chases) {
      town.PlacePlayer({-40, 0, -20});
      town.Seconds(3);
      EXPECT_LT(town.Distance(town.car1, {-40, 0, -20}), 6.0f);
    }
  }
}

TEST(PoliceCar, LetsThePolicemanOutOnlyWhenDispatchedToThePlayersHouse) {
  struct Case {
    const char* what;
    bool dispatched;
    bool in_house;
    Vec3 player;
    bool released;
  };
  // With the crime at z 40, the players at 45, 70 and 71 stand 5, 30 and 31 away: 30 still
  // releases the policeman, 31 does not.
  const Vec3 crime{0, 0, 40};
  const Case cases[] = {
      {"dispatched, player in the house by the crime", true, true, {0, 0, 45}, true},
      {"dispatched, player 30 from the crime", true, true, {0, 0, 70}, true},
      {"dispatched, player 31 from the crime", true, true, {0, 0, 71}, false},
      {"dispatched, player outside", true, false, {0, 0, 45}, false},
      {"no dispatch, only a report", false, true, {0, 0, 45}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoliceTown town;
    town.PlacePlayer(c.player);
    town.level->isplayerInHouse = c.in_house;
    // Both cars get the crime position even without a dispatch, so in the last case it is the
    // missing dispatch, not a wrong destination, that keeps the policeman in.
    for (PoliceCar* car : {town.car1, town.car2}) car->CrimePos = crime;
    if (c.dispatched) town.Dispatched(crime);
    else town.Report(crime);
    // Set again because a dispatch runs minutes of game time after the first setting. The
    // undispatched report cannot fire during the wait below, which lasts at most 12 s against a
    // delay of at least 180 s.
    town.level->isplayerInHouse = c.in_house;
    // Polls every half second and stops at the release, so the message and the car's distance from
    // the drop-off are read while they are still fresh.
    for (int i = 0; i < 24 && !town.hub->policeMan->active_self(); ++i) town.Seconds(0.5);
    EXPECT_EQ(town.hub->policeMan->active_self(), c.released);
    if (c.released) {
      EXPECT_EQ(support::message(), PoliceTown::Message(4));
      auto* icon = town.hub->policeMan->get_component<engine::MinimapIcon>();
      EXPECT_EQ(icon->icon_image->color, engine::Color(1, 0, 0, 1));
      Vec3 drop = town.hub->policeCarDestination->transform().position();
      // Either car may be the one that lets him out, so the nearer of the two is measured.
      EXPECT_LE(std::min(town.Distance(town.car1, drop), town.Distance(town.car2, drop)), PoliceCar::kDropOffReach);
    }
  }
}

// Each ram takes 10 off a counter that starts at 100, and the window runs from the first ram. Rams
// come 1.5 s apart, so even ten of them, the last at 13.5 s, fall within the 20 s. Five leave 50
// and are forgiven, six leave 40 and cost the player his health when the window closes, and ten
// reach 0 and end the game at once.
TEST(PoliceCar, TheRamCounterHurtsAfterSixRamsInTwentySecondsAndEndsTheGameAtTen) {
  struct Case {
    int rams;
    float health_after_test;
    bool game_over;
  };
  for (Case c : {Case{5, 100, false}, Case{6, 0, true}, Case{10, 100, true}}) {
    SCOPED_TRACE(c.rams);
    PoliceTown town;
    town.level->PlayerGetInTheCar();
    town.car1->nav->set_enabled(false);  // held where it is: only these rams count
    // Taken before the first ram, since the window is measured from that ram and not from the last
    // one.
    const double first = town.Now();
    for (int i = 0; i < c.rams; ++i) {
      town.car1->on_trigger_enter(RamVolume(town));
      EXPECT_EQ(town.car1->damageToPoliceCar, 100 - 10 * (i + 1));
      // The panel must appear with the tenth ram (i is 9, counter 0) and not on an earlier one.
      EXPECT_EQ(support::shown(town.hub->gameOverPannel), i == 9);
      town.Seconds(1.5);
    }
    EXPECT_TRUE(town.car1->isPlayerDoingSuspecis);
    town.game.run_until(first + 19.95);
    EXPECT_EQ(town.player->health, 100);
    town.game.run_until(first + 20.05);
    // The tenth ram has already ended the game inside the loop, so what the window's end does is
    // checked for five and six rams only.
    if (c.rams == 10) continue;
    EXPECT_LE(town.player->health, c.health_after_test);
    EXPECT_EQ(support::shown(town.hub->gameOverPannel), c.game_over);
    if (c.rams == 5) {
      // A window that closes with too few rams puts the counter back to 100 and arms the flag; the
      // next ram clears the flag as it starts a new count.
      EXPECT_EQ(town.car1->damageToPoliceCar, 100);
      EXPECT_TRUE(town.car1->isCallINvoke);
      // The next ram opens a new window.
      town.car1->on_trigger_enter(RamVolume(town));
      EXPECT_EQ(town.car1->damageToPoliceCar, 90);
      EXPECT_FALSE(town.car1->isCallINvoke);
    }
  }
}

TEST(PoliceCar, TheFirstRamTurnsItSharperAndASecondLaterItGoesFullSpeed) {
  PoliceTown town;
  town.level->PlayerGetInTheCar();
  town.Seconds(9);  // past the get-in message
  // The car's goal is where it stands and is marked as checked, so it begins at patrol speed and
  // the changes below follow from the ram.
  town.car1->CrimePos = town.car1->transform().position();
  town.car1->isCrimeChecked = true;
  town.car1->on_trigger_enter(RamVolume(town));
  EXPECT_EQ(town.car1->damageToPoliceCar, 90);
  EXPECT_EQ(town.car1->nav->angular_speed, 180);
  // The turn rate changes with the ram itself, while the speed waits for the delayed step one
  // second later.
  EXPECT_EQ(town.car1->nav->speed, PoliceCar::kLocalSpeed);
  town.Seconds(0.95);
  EXPECT_FALSE(town.car1->isSpeedFull);
  town.Seconds(0.1);
  EXPECT_TRUE(town.car1->isSpeedFull);
  EXPECT_EQ(town.car1->nav->speed, PoliceCar::kFullSpeed);
  EXPECT_EQ(town.car1->nav->angular_speed, 720);
  EXPECT_EQ(support::message(), PoliceTown::Message(15));
  // Later rams leave the speed as it is; a body contact counts but never speeds up.
  town.car1->on_trigger_enter(RamVolume(town));
  Touch(town.car1, *town.hub->carDrive->get_component<engine::Collider>());
  // The ram volume and the car's body each take 10: 90, then 80, then 70.
  EXPECT_EQ(town.car1->damageToPoliceCar, 70);
  EXPECT_EQ(town.car1->nav->angular_speed, 720);
  EXPECT_TRUE(town.car1->nav->enabled()) << "the driven car's contact does not stop it";
}

TEST(PoliceCar, RunsTheWalkingPlayerOverInTheStreetAndTheGameEndsFourSecondsLater) {
  // A player tough enough to live through the blow is done for all the same: he has no
  // controls left.
  for (float health : {100.0f, 300.0f}) {
    SCOPED_TRACE(health);
    PoliceTown town;
    town.player->max_health = health;
    town.player->health = health;
    town.PlacePlayer({-40, 0, -20});
    // Sets the result of the suspicion check directly, so the chase starts without a sighting or
    // its one-second wait.
    town.car1->isPlayerDoingSuspecis = true;  // chasing him
    double touched = -1;
    // Steps single frames for up to 10 s at 60 a second and stops at the first frame of the
    // run-over, which makes `touched` exact enough for the 0.05 s margins below.
    for (int i = 0; i < 60 * 10 && touched < 0; ++i) {
      town.Frames(1);
      if (town.car1->IsRunningOver()) touched = town.Now();
    }
    ASSERT_GT(touched, 0) << "the car reaches him";
    EXPECT_FALSE(support::shown(town.hub->playerControles));
    EXPECT_TRUE(town.hub->TheifForCarHit->active_self());
    // The thief figure takes the place where the player stood, with half a unit allowed for
    // movement before the hit.
    EXPECT_LT((town.hub->TheifForCarHit->transform().position() - Vec3(-40, 0, -20)).magnitude(), 0.5f);
    EXPECT_TRUE(town.hub->camCarHit->game_object().active_self());
    town.game.run_until(touched + 3.95);
    EXPECT_EQ(town.player->health, health);
    EXPECT_FALSE(support::shown(town.hub->gameOverPannel));
    town.game.run_until(touched + 4.05);
    // The blow takes a fixed 100: health 100 drops to 0 and 300 to 200, yet the game-over panel
    // shows in both cases.
    EXPECT_EQ(town.player->health, health - 100);
    EXPECT_TRUE(support::shown(town.hub->gameOverPannel));
  }
}

TEST(PoliceCar, ABodyContactStopsTheCarAlsoInAHouseWhereNoRunOverBegins) {
  PoliceTown town;
  engine::Collider& body = *town.hub->FPSplayer->get_component<engine::Collider>();
  auto* thief = town.hub->TheifForCarHit->get_component<engine::Animator>();

  // Inside a house: no run-over scene, but touching him stops the car and sets the
  // thief figure's "Hit".
  town.level->isplayerInHouse = true;
  // Detection comes first and the body contact second, as when the car closes in on him; neither
  // may begin the run-over while the house flag is set.
  town.car1->on_trigger_enter(Detection(town));
  Touch(town.car1, body);
  EXPECT_FALSE(town.car1->IsRunningOver());
  EXPECT_TRUE(support::shown(town.hub->playerControles));
  EXPECT_FALSE(town.car1->nav->enabled());
  EXPECT_FALSE(town.car1->get_component<engine::Animator>()->enabled());
  EXPECT_TRUE(thief->is_trigger_set("Hit"));
  EXPECT_FLOAT_EQ(thief->speed, 0.1f);
}

TEST(PoliceCar, TheResidentsPauseHoldsItsAgentOnly) {
  PoliceTown town;
  // This point is about 42 from home, far enough for the car to be still driving when the pause
  // begins and to have road left afterwards.
  town.car1->CrimePos = {-10, 0, -30};
  town.car1->FollowPlayer(false);
  town.Seconds(1);
  town.level->CallTogglePause(true);
  EXPECT_FALSE(town.car1->nav->enabled());
  const Vec3 at = town.car1->transform().position();
  town.Seconds(3);
  EXPECT_EQ(town.car1->transform().position(), at);
  // The route flag survives the pause, so switching the agent back on is enough to resume the
  // drive without a new dispatch.
  EXPECT_TRUE(town.car1->CanFollowPlayer);
  town.level->CallTogglePause(false);
  EXPECT_TRUE(town.car1->nav->enabled());
  town.Seconds(2);
  EXPECT_GT(town.Distance(town.car1, at), 5.0f);
}
