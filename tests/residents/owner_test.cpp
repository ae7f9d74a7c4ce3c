// The house owner: chase, halt, attack, noise, damage and death.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/kits/weapon_hits.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "residents/FieldOfView.h"
#include "residents_fixture.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"
#include "stealing/Door.h"

using engine::GameObject;
using engine::Vec3;
using residents_test::ResidentsTown;

namespace {
// Strikes her capsule one unit above her feet and returns what the hit reports. She must still
// have her capsule collider, since it is dereferenced without a check. The death test expects the
// blood at this same offset.
bool Blow(Grany* g, int damage) {
  return engine::WeaponHits::hit(*g->get_component<engine::CapsuleCollider>(), g->transform().position() + Vec3(0, 1, 0),
                                 damage);
}
}  // namespace

TEST(Grany, ChasesThePlayerInHerHouseAfterStandingStillFor07Seconds) {
  ResidentsTown town;
  town.level->isplayerInHouse = true;
  // He starts well out of range, so that setting her up does not begin the chase and the moment it
  // starts is under the test's control.
  town.PlacePlayer({0, 0, 30});
  Grany* g = town.Owner({0, 0, 0});
  GameObject* light = town.hub->Homelight.get();
  ASSERT_FALSE(light->active_self());

  town.PlacePlayer({0, 0, 5});  // inside her range, in view
  town.Frames(1);
  ASSERT_EQ(g->charactorStates, CharactorStates::Chaseing);
  EXPECT_TRUE(light->active_self());
  EXPECT_TRUE(town.level->isNPCFollowing);
  EXPECT_EQ(g->animator->current_state(), "Surprised");
  Vec3 at = g->transform().position();
  // Together with the single frame above this stays just short of the 0.7 s halt. The next 0.6 s
  // carries her past it and leaves about half a second of running, enough for the 0.5 units
  // expected.
  town.Seconds(0.65);
  EXPECT_EQ(g->transform().position(), at) << "she stands still first";
  town.Seconds(0.6);
  EXPECT_GT(g->transform().position().z, at.z + 0.5f) << "then she comes for him";
}

TEST(Grany, StrikesTwiceAndTheGameIsOver) {
  ResidentsTown town;
  town.level->isplayerInHouse = true;
  town.PlacePlayer({0, 0, 30});
  Grany* g = town.Owner({0, 0, 0});
  town.PlacePlayer({0, 0, 3});
  // She reaches him (his detection collider touches her) and strikes, 55 a blow: the
  // first leaves him standing, the second ends the game.
  std::vector<float> healths{town.player->health};
  // Recorded at the first blow, because by the end of the loop the panel is up and the question
  // can no longer be answered.
  bool first_blow_while_game_on = false;
  // Six seconds at 60 frames a second, stepped one frame at a time so that each change of health
  // is seen separately and two blows cannot merge into one entry.
  for (int i = 0; i < 60 * 6; ++i) {
    town.Frames(1);
    if (town.player->health == healths.back()) continue;
    healths.push_back(town.player->health);
    // The list begins with the starting health, so a size of 2 means the first blow has just
    // landed.
    if (healths.size() == 2) {
      EXPECT_EQ(g->charactorStates, CharactorStates::Attacking);
      // Leaving the chase called the police once, with message 10.
      EXPECT_EQ(town.level->policeCallCount, 1);
      EXPECT_EQ(support::message(), ResidentsTown::Message(10));
      first_blow_while_game_on = !support::shown(town.hub->gameOverPannel);
    }
  }
  // 100 less 55 is 45, and 45 less 55 is -10: health is not held at zero.
  EXPECT_EQ(healths, (std::vector<float>{100, 45, -10}));
  EXPECT_TRUE(first_blow_while_game_on);
  EXPECT_TRUE(town.player->is_dead());
  EXPECT_TRUE(support::shown(town.hub->gameOverPannel));
}

TEST(Grany, ReachesAWanderPointByItsZAlone) {
  // Ten units off along x but level in z: she has arrived at once and rests there.
  struct Case {
    Vec3 point;
    bool rests_where_she_stands;
  };
  // For the first point the difference in z is 0, so she counts as arrived though it is 10 units
  // away. For the second it is 10, so she has to walk.
  for (Case c : {Case{{10, 0, 0}, true}, Case{{0, 0, 10}, false}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.z);
    ResidentsTown town;
    town.PlacePlayer({0, 0, -30});
    Grany* g = town.Owner({0, 0, 0}, {c.point});
    town.Seconds(1.5);
    EXPECT_EQ(g->charactorStates == CharactorStates::Idel && g->isNormalIdel, c.rests_where_she_stands);
    // Checks the same outcome by position: resting means she is still within one unit of where she
    // was placed.
    EXPECT_EQ(g->transform().position().magnitude() < 1.0f, c.rests_where_she_stands);
  }
}

TEST(Grany, HearsANoiseUpTo50Away) {
  struct Case {
    float distance;
    bool heard;
  };
  // The limit is inclusive: at exactly 50 she hears the noise, at 50.01 she does not.
  for (Case c : {Case{50.0f, true}, Case{50.01f, false}}) {
    SCOPED_TRACE(c.distance);
    ResidentsTown town;
    town.PlacePlayer({0, 0, -30});
    Grany* g = town.Owner({0, 0, 0});
    town.Seconds(1.5);
    ASSERT_EQ(g->charactorStates, CharactorStates::Idel);  // resting at her one point
    town.level->CallSoundPlayed({c.distance, 0, 0});
    EXPECT_EQ(g->charactorStates, c.heard ? CharactorStates::LookUp : CharactorStates::Idel);
    if (c.heard) {
      // Her target is the level's shared marker object, which is moved to the noise, and not the
      // source of the noise. A later noise moves the same marker.
      EXPECT_EQ(g->target.get(), town.level->empty.get());
      EXPECT_NEAR(g->nav->path_end().x, 50.0f, 0.5f);
    }
  }
}

TEST(Grany, AHeardBreakingObjectSendsHerToLookThere) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  Grany* g = town.Owner({0, 0, 0});
  town.Seconds(1.5);
  GameObject* vase = GameObject::create("Vase");
  vase->transform().set_position({10, 1, 0});
  vase->add_component<engine::BoxCollider>();
  vase->add_component<engine::AudioSource>()->clip = engine::AudioClip("glass breaks");
  auto* breakable = vase->add_component<engine::BreakableObject>();
  // The hit below deals exactly 5, so the object breaks on the first blow.
  breakable->health = 5;
  breakable->Vector3Y = 1;  // the noise point's height: this town's ground is at 0
  town.Frames(1);
  engine::WeaponHits::hit(*vase->get_component<engine::BoxCollider>(), {10, 1, 0}, 5);
  EXPECT_TRUE(breakable->is_broken());
  EXPECT_EQ(g->charactorStates, CharactorStates::LookUp);
  EXPECT_EQ(town.level->empty->transform().position(), (Vec3{10, 1, 0}));
  // Long enough for her to walk the ten units and finish looking round.
  town.Seconds(6);
  EXPECT_TRUE(g->isLookUpComplete);
}

TEST(Grany, DiesAtHerHitPointsWithBloodDeathSoundAndMessage3) {
  struct Case {
    const char* what;
    std::vector<int> blows;
    // Zero stands for a case she survives. Otherwise it is the number of the fatal blow: 4 and 4
    // leave her alive with 8 taken, and the third makes 12, past her 10.
    size_t blows_to_die;
  };
  const Case cases[] = {
      {"one blow of 10", {10}, 1},
      {"4, 4, then 4", {4, 4, 4}, 3},
      {"9 leaves her alive", {9}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidentsTown town;
    town.PlacePlayer({0, 0, -30});
    Grany* g = town.Owner({0, 0, 0});
    // Killing her destroys the component but not its object. The handle turns false when that
    // happens, while the plain object pointer below stays usable for the checks on the body.
    engine::Handle<Grany> alive(g);
    GameObject* self = &g->game_object();
    size_t sounds = town.SoundCount();
    for (size_t i = 0; i < c.blows.size(); ++i) {
      ASSERT_TRUE(alive);
      Blow(g, c.blows[i]);
      EXPECT_EQ(town.hub->Blood->transform().position(), g->transform().position() + Vec3(0, 1, 0))
          << "the blood splashes where she was hit";
      size_t cries = 0;
      // The sounds are counted from a mark set before the first blow, so the number of cries
      // builds up: one after the first blow, two after the second.
      for (auto& s : town.SoundsSince(sounds)) cries += s == "death cry";
      EXPECT_EQ(cries, i + 1) << "every blow replays the cry";
    }
    // Her component is still read after the fatal blow above. It is gone after this frame, so from
    // here on the checks go through the object.
    town.Frames(1);
    bool dead = c.blows_to_die > 0;
    EXPECT_EQ(static_cast<bool>(alive), !dead);
    // One comparison covers both outcomes: sight and navigation must be gone if she died and still
    // be there if she lives.
    EXPECT_EQ(self->get_component<FieldOfView>() == nullptr, dead);
    EXPECT_EQ(self->get_component<engine::NavMeshAgent>() == nullptr, dead);
    if (!dead) continue;
    EXPECT_EQ(support::message(), ResidentsTown::Message(3));
    EXPECT_EQ(town.level->policeCallCount, 1);
    // The standing capsule gives way to the box, and the body is no longer kinematic, so physics
    // moves it from now on.
    EXPECT_FALSE(self->get_component<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(self->get_component<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(self->get_component<engine::RigidBody>()->is_kinematic);
    // Reached through the child, because the component that held the animator reference no longer
    // exists.
    auto* anim = self->transform().get_child(0)->game_object().get_component<engine::Animator>();
    auto& triggers = anim->trigger_history();
    ASSERT_EQ(triggers.size(), 1u);
    // Several falls share this prefix, so the test accepts whichever was chosen and then checks
    // that the same one is playing.
    EXPECT_EQ(triggers[0].substr(0, 3), "Die");
    EXPECT_EQ(anim->current_state(), triggers[0]) << "the fall it chose plays";
    // Nothing reaches her any more.
    town.level->CallSoundPlayed({1, 0, 0});
    // The pause would switch off the animator of a living owner. Here it must leave the fall as it
    // is.
    town.level->CallTogglePause(true);
    town.Seconds(1);
    EXPECT_EQ(anim->current_state(), triggers[0]);
  }
}

// Killed in the middle of her blows, she falls and stays down: her animation does not go
// back to striking, and no further blow lands.
TEST(Grany, KilledWhileStrikingSheFallsAndStrikesNoMore) {
  ResidentsTown town;
  town.level->isplayerInHouse = true;
  town.PlacePlayer({0, 0, 30});
  Grany* g = town.Owner({0, 0, 0});
  GameObject* self = &g->game_object();
  // Taken while she is alive; after the fatal blow the reference inside her component can no
  // longer be read.
  auto* anim = g->animator.get();
  town.PlacePlayer({0, 0, 3});
  // Stops at the first frame of the strike, waiting at most four seconds, so that the fatal blow
  // falls in the middle of it.
  for (int i = 0; i < 60 * 4 && anim->current_state() != "Attack"; ++i) town.Frames(1);
  ASSERT_EQ(anim->current_state(), "Attack");
  Blow(g, 10);
  // Read right after the kill and compared three seconds later, so a strike still on its way would
  // show as lost health.
  const float health = town.player->health;
  town.Seconds(3);
  ASSERT_EQ(anim->trigger_history().size(), 1u);
  EXPECT_EQ(anim->current_state(), anim->trigger_history()[0]);
  EXPECT_EQ(town.player->health, health);
  EXPECT_EQ(self->get_component<Grany>(), nullptr);
}

TEST(Grany, KilledWhileChasingCallsThePoliceTwice) {
  ResidentsTown town;
  town.level->isplayerInHouse = true;
  town.PlacePlayer({0, 0, 30});
  Grany* g = town.Owner({0, 0, 0});
  // With no speed she cannot reach him and go over to attacking, so she is still chasing when the
  // blow falls.
  g->ChaseingSpeed = 0;
  town.PlacePlayer({0, 0, 4});
  town.Frames(2);
  ASSERT_EQ(g->charactorStates, CharactorStates::Chaseing);
  Blow(g, 10);
  // Leaving the chase makes one call and the death makes the other. The death's message comes
  // last, so message 3 is the one left showing.
  EXPECT_EQ(town.level->policeCallCount, 2);
  EXPECT_EQ(support::message(), ResidentsTown::Message(3));
  EXPECT_FALSE(town.level->isNPCFollowing);
}

TEST(Grany, DestroyedWithCallsPendingAndWithoutWanderPointsNothingBreaks) {
  ResidentsTown town;
  town.level->isplayerInHouse = true;
  town.PlacePlayer({0, 0, 30});
  Grany* g = town.Owner({0, 0, 0});
  // Stepping into her range and out again leaves her timed calls waiting, which is the state she
  // has to be destroyed in.
  town.PlacePlayer({0, 0, 4});
  town.Frames(2);
  town.PlacePlayer({0, 0, 40});
  town.Frames(2);  // "callPlayerOutOfRange", "ReleseNavMesh" and "SetHyMember" are pending
  ASSERT_TRUE(g->is_invoking("SetHyMember"));
  engine::destroy(&g->game_object());
  town.Frames(1);
  // The noise and both pause calls are sent out by the level after she is gone, so they must not
  // reach her.
  town.level->CallSoundPlayed({1, 0, 0});
  town.level->CallTogglePause(true);
  town.level->CallTogglePause(false);
  town.Seconds(31);

  // An owner whose wander points are missing: she stands, hears and chases all the same.
  town_residents::OwnerSetup setup;
  setup.name = "Pointless";
  Grany* lone = town_residents::make_owner(setup);
  town.Seconds(2);
  town.level->CallSoundPlayed({3, 0, 0});
  town.Seconds(2);
  town.PlacePlayer({0, 0, 3});
  town.Seconds(1);
  town.PlacePlayer({0, 0, 40});
  town.Seconds(8);
  // The missing wander points are reported here. Otherwise this half of the test passes simply by
  // running to its end.
  EXPECT_FALSE(lone->missing_fields().empty());
}

TEST(Grany, OpensAClosedDoorSheWalksInto) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  town_residents::OwnerSetup setup;
  setup.wander_points = {{0, 0, -20}, {0, 0, 8}};  // she sets off for the second, north
  Grany* g = town_residents::make_owner(setup);
  // A house door of the town's, across her way.
  Door* door = town_loot::add_door(nullptr, "InnerDoor", Vec3(-0.6f, 0, 4), 1.2f, 2.2f, false);
  make_walk_through_door(door, 1.2f);
  town.Frames(1);
  ASSERT_FALSE(door->isOpen);
  town.Seconds(3);  // she has reached the door: it swings open (2 s)
  // Either flag will do, because at this moment the door may still be swinging or may already be
  // open.
  EXPECT_TRUE(door->isOpen || door->playDoorAnimation);
  town.Seconds(3);
  // The door stands at z 4, so a position past 4.3 shows that she went through and did not stop in
  // front of it.
  EXPECT_GT(g->transform().position().z, 4.3f);
}

TEST(Grany, ThePauseHoldsHerAnimationAndHerWalk) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  Grany* g = town.Owner({0, 0, 0}, {{0, 0, 10}});
  town.Seconds(1.5);
  float z = g->transform().position().z;
  // She has to be under way before the pause, or an unchanged position during it would prove
  // nothing.
  ASSERT_GT(z, 0.5f);
  town.level->CallTogglePause(true);
  EXPECT_FALSE(g->animator->enabled());
  EXPECT_FALSE(g->nav->enabled());
  town.Seconds(1);
  EXPECT_EQ(g->transform().position().z, z);
  town.level->CallTogglePause(false);
  EXPECT_TRUE(g->animator->enabled());
  EXPECT_TRUE(g->nav->enabled());
  town.Seconds(1);
  EXPECT_GT(g->transform().position().z, z + 0.5f);
}

TEST(Grany, OutsideAHouseHerRangeStartsNothingAndWhileChasingANoiseOnlyClearsHerLookUp) {
  ResidentsTown town;
  town.PlacePlayer({0, 0, -30});
  Grany* g = town.Owner({0, 0, 0});
  // With her sight off, whatever she does here comes from her range alone.
  g->get_component<FieldOfView>()->set_enabled(false);
  town.Seconds(1.5);
  town.PlacePlayer({0, 0, 3});  // in her range, but not in a house
  town.Frames(2);
  EXPECT_EQ(g->charactorStates, CharactorStates::Idel);
  EXPECT_FALSE(town.hub->Homelight->active_self());

  // He leaves her range for two frames so that he enters it anew, this time with the house flag
  // set.
  town.PlacePlayer({0, 0, -30});
  town.Frames(2);
  town.level->isplayerInHouse = true;
  g->ChaseingSpeed = 0;
  town.PlacePlayer({0, 0, 3});
  town.Frames(2);
  ASSERT_EQ(g->charactorStates, CharactorStates::Chaseing);
  // Set by hand so that the noise has something to clear. The noise does that and no more: she
  // goes on chasing, with the player and not the marker as her target.
  g->isLookUpComplete = true;
  town.level->CallSoundPlayed({10, 0, 0});
  EXPECT_EQ(g->charactorStates, CharactorStates::Chaseing);
  EXPECT_FALSE(g->isLookUpComplete);
  EXPECT_EQ(g->target.get(), town.hub->FPSplayer.get());
}
