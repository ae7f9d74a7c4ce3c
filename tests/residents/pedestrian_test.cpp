// Pedestrians: the report a second after sight, the car, the pause; the blood effect.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/kits/weapon_hits.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "residents/BloodReactivator.h"
#include "residents/DesLater.h"
#include "residents_fixture.h"

using engine::GameObject;
using engine::Vec3;
using residents_test::ResidentsTown;

namespace {
// Counts whole-name matches; each comparison adds 0 or 1.
int Count(const std::vector<std::string>& sounds, const std::string& name) {
  int n = 0;
  for (auto& s : sounds) n += s == name;
  return n;
}
}  // namespace

TEST(pedestrians, ReportsASuspiciousPlayerOneSecondAfterSeeingHim) {
  struct Case {
    const char* what;
    bool item_in_hand;
    bool opening_lock;
    bool police_following;
    bool killed_while_waiting;
    bool reported;
  };
  const Case cases[] = {
      {"carrying an item", true, false, false, false, true},
      {"working a lock", false, true, false, false, true},
      {"doing nothing", false, false, false, false, false},
      {"while the police follow", true, false, true, false, false},
      {"killed during the wait", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidentsTown town;
    town.PlacePlayer({0, 0, -30});
    pedestrians* p = town.Pedestrian({0, 0, 0});
    // The flag says that the hand is empty, so it is the reverse of the case's field.
    town.sm->isShownItemPlaceEmpty = !c.item_in_hand;
    town.level->isplayerOppningLock = c.opening_lock;
    town.level->isPoliceFollowing = c.police_following;
    size_t sounds = town.SoundCount();
    town.PlacePlayer({0, 0, 6});
    // Time for the sight check to notice him. The report is timed from that moment and not from
    // when he was placed.
    town.Seconds(0.25);
    ASSERT_TRUE(p->isPlayerInVew);
    if (c.killed_while_waiting) {
      engine::WeaponHits::hit(*p->get_component<engine::CapsuleCollider>(), {0, 1, 0}, 1);
      ASSERT_TRUE(p->IsDead());
    }
    // Taken after the possible kill, so a call made by the death itself is not mistaken for a
    // report.
    int calls = town.level->policeCallCount;
    // 0.95 s since he came into view, so even if he was seen at once the second is not up. The
    // next 0.3 s makes 1.25 s, enough even if he was first seen 0.25 s in.
    town.Seconds(0.7);
    EXPECT_EQ(town.level->policeCallCount, calls) << "nothing before the second is up";
    town.Seconds(0.3);
    EXPECT_EQ(town.level->policeCallCount, calls + (c.reported ? 1 : 0));
    EXPECT_EQ(Count(town.SoundsSince(sounds), "shout"), c.reported ? 1 : 0);
    EXPECT_EQ(support::message() == ResidentsTown::Message(13), c.reported);
  }
}

// While he stays in clear view with an item in his hand, every check reports again,
// about once every 1 to 1.2 s, also while the dispatches wait; each report is a dispatch
// of its own, and the first to fire ends the reports.
TEST(pedestrians, KeepsReportingUntilThePoliceFollow) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  pedestrians* p = town.Pedestrian({0, 0, 0});
  town.sm->isShownItemPlaceEmpty = false;
  size_t sounds = town.SoundCount();
  const int before = town.level->policeCallCount;
  town.PlacePlayer({0, 0, 6});
  // At one report every 1.2 s this holds 8, and at one every second 10, which gives the two bounds
  // below. The extra 0.1 s lets a tenth report land.
  town.Seconds(10.1);
  const int reports = town.level->policeCallCount - before;
  EXPECT_GE(reports, 8);   // one every 1.2 s at the slowest
  EXPECT_LE(reports, 10);  // one every 1 s at the fastest
  EXPECT_EQ(Count(town.SoundsSince(sounds), "shout"), reports);
  EXPECT_EQ(support::message(), ResidentsTown::Message(13));
  EXPECT_FALSE(town.level->isPoliceFollowing);

  town.Seconds(300);  // the first dispatch has fired by now
  ASSERT_TRUE(town.level->isPoliceFollowing);
  // Counted again only once the police follow, as more reports may have been made during the long
  // wait.
  const int followed = town.level->policeCallCount;
  town.Seconds(5);
  EXPECT_EQ(town.level->policeCallCount, followed) << "no report while the police follow";
  (void)p;
}

TEST(pedestrians, TheCarKillsAboveRelativeSpeed5) {
  struct Case {
    float speed;
    bool in_car;
    bool killed;
  };
  // The limit is exclusive: 5.01 kills and 5.0 does not. At 9.0 the speed is more than enough, but
  // he is not in the car.
  for (Case c : {Case{5.01f, true, true}, Case{5.0f, true, false}, Case{9.0f, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.in_car ? " driving" : " walking"));
    ResidentsTown town;
    town.PlacePlayer({0, 0, -30});
    pedestrians* p = town.Pedestrian({0, 0, 0});
    town.level->isPlayerInCar = c.in_car;
    GameObject* car = GameObject::create("TestCar");
    car->set_tag("Player");
    // With a box 2 wide, the front of the car starts 2.2 short of the pedestrian's centre. In half
    // a second a speed of 5.0 covers 2.5, so surviving that case is not a matter of the car
    // falling short.
    car->transform().set_position({-3.2f, 0.2f, 0});
    car->add_component<engine::BoxCollider>()->size = Vec3(2, 1.5f, 2);
    auto* body = car->add_component<engine::RigidBody>();
    // Without gravity the velocity stays level and keeps its set value up to the contact, which a
    // limit this fine depends on.
    body->use_gravity = false;
    body->velocity = Vec3(c.speed, 0, 0);
    int calls = town.level->policeCallCount;
    town.Seconds(0.5);
    EXPECT_EQ(p->IsDead(), c.killed);
    EXPECT_EQ(town.level->policeCallCount, calls + (c.killed ? 1 : 0));
    if (c.killed) {
      EXPECT_FALSE(p->get_component<engine::CapsuleCollider>()->enabled());
      EXPECT_FALSE(p->get_component<engine::RigidBody>()->is_kinematic);
      // One of its three death falls, the one the trigger chose, plays.
      auto* anim = p->transform().get_child(0)->game_object().get_component<engine::Animator>();
      ASSERT_EQ(anim->trigger_history().size(), 1u);
      EXPECT_EQ(anim->trigger_history()[0].substr(0, 5), "death");
      EXPECT_EQ(anim->current_state(), anim->trigger_history()[0]);
    }
  }
}

TEST(pedestrians, GlidesOnWhilePausedAndTurnsToANewPointOnResume) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  town_residents::PedestrianSetup setup;
  setup.position = {0, 0, 0};
  // With two points and no repeats, the next one is known to be the other.
  setup.wave_points = {{10, 0, 0}, {-10, 0, 0}};
  pedestrians* p = town_residents::make_pedestrian(setup);
  town.Seconds(2.5);  // its first walk: to wave point 0
  auto* anim = p->transform().get_child(0)->game_object().get_component<engine::Animator>();
  auto* nav = p->get_component<engine::NavMeshAgent>();
  town.level->CallTogglePause(true);
  EXPECT_TRUE(p->IsPaused());
  EXPECT_FALSE(anim->enabled());
  float x = p->transform().position().x;
  town.Seconds(0.5);
  // Unlike the owner, whose navigation is switched off by the pause, a pedestrian only has its
  // animation stopped and keeps moving.
  EXPECT_NE(p->transform().position().x, x) << "it walks on, frozen";
  // This is the point it will head for next. On resume the path leads there (index 0 ends near x
  // 10, index 1 near -10), and the index moves on to the other point.
  int next = p->CurrentWavePoint();
  town.level->CallTogglePause(false);
  EXPECT_TRUE(anim->enabled());
  EXPECT_NEAR(nav->path_end().x, next == 0 ? 10.0f : -10.0f, 0.5f);
  EXPECT_NE(p->CurrentWavePoint(), next) << "wave points never repeat back to back";
}

TEST(pedestrians, WithoutWavePointsOrDestroyedMidCheckNothingBreaks) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  town_residents::PedestrianSetup setup;
  setup.name = "Lost";
  pedestrians* lost = town_residents::make_pedestrian(setup);
  EXPECT_FALSE(lost->missing_fields().empty());
  pedestrians* p = town.Pedestrian({5, 0, 0});
  town.sm->isShownItemPlaceEmpty = false;
  town.PlacePlayer({2, 0, 6});
  // Less than the one-second wait, so a report can still be pending when both are destroyed.
  town.Seconds(0.3);  // both have a check running and destinations pending
  engine::destroy(&p->game_object());
  engine::destroy(&lost->game_object());
  town.Frames(1);
  town.level->CallTogglePause(true);
  town.level->CallTogglePause(false);
  int calls = town.level->policeCallCount;
  // Three seconds outlast that wait, so a report that survived its pedestrian would raise the
  // count.
  town.Seconds(3);
  EXPECT_EQ(town.level->policeCallCount, calls);
}

TEST(pedestrians, AFallIsStoppedAtMinus10UnlessPaused) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  pedestrians* p = town.Pedestrian({20, 0, 0});
  p->transform().set_position({20, -30, 0});
  town.Frames(1);
  // One frame puts it at exactly -10. During the pause the same drop is left at -30, with neither
  // the limit nor a further fall changing it.
  EXPECT_EQ(p->transform().position().y, -10.0f);
  town.level->CallTogglePause(true);
  p->transform().set_position({20, -30, 0});
  town.Frames(1);
  EXPECT_EQ(p->transform().position().y, -30.0f);
}

TEST(BloodReactivator, ReplaysOnlyThePartsThatAreOnAndDesLaterHidesThem) {
  ResidentsTown town;
  GameObject* blood = town.hub->Blood.get();
  blood->set_active(true);
  auto* effect = blood->get_component<BloodReactivator>();
  // The hub's blood object may already carry the effect; adding it only when absent avoids a
  // second one.
  if (!effect) effect = blood->add_component<BloodReactivator>();
  GameObject* splash = GameObject::create("Splash", blood);
  splash->add_component<DesLater>();
  GameObject* off = GameObject::create("Off", blood);
  off->set_active(false);
  town.Frames(1);
  town.Seconds(1.0);
  // At 1.0 s the first count has 0.5 s left, and the replay starts another that ends at 2.5 s. The
  // first is not cancelled, so the splash is already hidden at the 2.0 s check.
  effect->PlayBlood();  // the splash starts again: its 1.5 s count too
  EXPECT_TRUE(splash->active_self());
  EXPECT_FALSE(off->active_self());
  town.Seconds(1.0);
  EXPECT_FALSE(splash->active_self()) << "the first count ran out";
  // Reaches 2.6 s, so no old count is left to hide the splash early in the last part.
  town.Seconds(0.6);  // the replay's own count runs out too
  splash->set_active(true);
  // Switching it on starts a new 1.5 s count: still shown at 1.4 s, hidden by 1.6 s.
  town.Seconds(1.4);
  EXPECT_TRUE(splash->active_self());
  town.Seconds(0.2);
  EXPECT_FALSE(splash->active_self());
}
