// The policeman: his walk to the crime, the chase in a house, the arrest by sight and by
// touch with the game over 5 s later, the arrest pose; the arrest camera.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "police_fixture.h"
#include "residents/FieldOfView.h"

using engine::GameObject;
using engine::Vec3;
using police_test::PoliceTown;

namespace {

// Lets the policeman out at `at`, facing north, to walk to `look_up`.
void Release(PoliceTown& town, Vec3 at, Vec3 look_up) {
  GameObject* cop = town.hub->policeMan.get();
  cop->transform().set_position(at);
  cop->transform().set_rotation(engine::Quat::identity());
  town.cop->lookUpPos = look_up;
  town.ReleaseCop();
}

// Steps frames until the arrest; its game time, or -1 after `seconds`.
double UntilArrest(PoliceTown& town, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    town.Frames(1);
    if (town.cop->ArrestCount() > 0) return town.Now();
  }
  return -1;
}

}  // namespace

TEST(PoliceMan, WalksToTheCrimeAndWaitsWithinFourOfIt) {
  PoliceTown town;
  Release(town, {0, 0, 0}, {0, 0, 20});
  EXPECT_EQ(support::message(), PoliceTown::Message(4));
  EXPECT_EQ(town.cop->currentState, CharactorStates::LookUp);
  auto* anim = town.hub->policeMan->get_component<engine::Animator>();
  EXPECT_TRUE(anim->get_bool("isWalk"));
  EXPECT_FLOAT_EQ(anim->speed, 1.0f);  // walking speed over the offset speed
  town.Seconds(8);
  EXPECT_EQ(town.cop->currentState, CharactorStates::Idel);
  EXPECT_LE(town.Distance(town.cop, {0, 0, 20}), 4.5f);
  EXPECT_FALSE(anim->get_bool("isWalk"));
}

TEST(PoliceMan, ArrestsOnSightAndTheGameEndsExactlyFiveSecondsLater) {
  PoliceTown town;
  town.PlacePlayer({0, 0, 18});  // far, but in plain view
  size_t sounds = town.sounds.size();
  Release(town, {0, 0, 0}, {0, 0, 40});
  const double arrested = UntilArrest(town, 1);
  ASSERT_GT(arrested, 0);
  EXPECT_EQ(town.cop->currentState, CharactorStates::Attacking);
  EXPECT_TRUE(town.cop->isPlayerInViewRange);
  GameObject* thief = town.hub->TheifForPoliceMan.get();
  EXPECT_TRUE(thief->active_self());
  EXPECT_LT((thief->transform().position() - Vec3(0, 0, 18)).magnitude(), 0.01f);
  EXPECT_GT(town.sounds.count_since(sounds, "police: freeze"), 0);
  EXPECT_FALSE(support::shown(town.hub->playerControles));
  EXPECT_FALSE(town.hub->policeMan->get_component<engine::Animator>()->enabled());
  EXPECT_FALSE(town.hub->policeMan->get_component<engine::NavMeshAgent>()->enabled());

  // The arrest pose: the bone stands turned 28 degrees about its vertical axis.
  town.Frames(2);
  EXPECT_NEAR(town.hub->Spine2->transform().local_euler_angles().y, 28.0f, 1.0f);

  town.game.run_until(arrested + 4.95);
  EXPECT_FALSE(support::shown(town.hub->gameOverPannel));
  town.game.run_until(arrested + 5.02);
  EXPECT_TRUE(support::shown(town.hub->gameOverPannel));
}

TEST(PoliceMan, ATouchArrestsTheWalkingPlayerButNotTheDriver) {
  for (bool in_car : {false, true}) {
    SCOPED_TRACE(in_car ? "driving into him" : "walking into him");
    PoliceTown town;
    Vec3 at{0, 0, 0};
    if (in_car) {
      town.level->PlayerGetInTheCar();
      at = town.hub->carDrive->transform().position() + Vec3(0, 0, 1);
    } else {
      town.PlacePlayer({0.3f, 0, -0.4f});  // behind him: out of his sight
    }
    Release(town, at, at);
    const double arrested = UntilArrest(town, 2);
    EXPECT_EQ(arrested > 0, !in_car);
    if (!in_car) {
      EXPECT_FALSE(town.cop->isPlayerInViewRange) << "arrested by touch alone";
      Vec3 forward = town.cop->transform().forward();
      EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "he faces the player horizontally";
      EXPECT_LT(forward.z, -0.5f);
      town.game.run_until(arrested + 4.95);
      EXPECT_FALSE(support::shown(town.hub->gameOverPannel));
      town.game.run_until(arrested + 5.02);
      EXPECT_TRUE(support::shown(town.hub->gameOverPannel));
    } else {
      town.Seconds(6);
      EXPECT_FALSE(support::shown(town.hub->gameOverPannel));
    }
  }
}

// His sight cone scans from his first release on; once he has been switched off, a
// second release leaves him blind: in plain view nothing happens, and only a touch
// arrests.
TEST(PoliceMan, SwitchedOnASecondTimeHeSeesNothingAndArrestsOnlyByTouch) {
  PoliceTown town;
  Release(town, {0, 0, 0}, {0, 0, 0});
  town.Seconds(1);
  town.hub->policeMan->set_active(false);  // as the end of an alarm or the light volume does
  town.Frames(1);

  town.PlacePlayer({0, 0, 10});  // in plain view
  Release(town, {0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(support::message(), PoliceTown::Message(4));
  EXPECT_LT(UntilArrest(town, 3), 0) << "he does not see him";
  EXPECT_FALSE(town.cop->isPlayerInViewRange);

  town.PlacePlayer({0.3f, 0, 0.4f});  // he walks into him
  const double arrested = UntilArrest(town, 1);
  EXPECT_GT(arrested, 0);
  EXPECT_FALSE(town.cop->isPlayerInViewRange) << "arrested by touch alone";
}

TEST(PoliceMan, ChasesOnlyWhileThePlayerIsInAHouse) {
  PoliceTown town;
  town.level->isplayerInHouse = true;
  Release(town, {0, 0, 0}, {0, 0, 0});
  // Blind and out of reach here, so that only his range trigger acts.
  town.hub->policeMan->get_component<FieldOfView>()->viewRadius = 0;
  town.hub->policeMan->get_component<engine::SphereCollider>()->set_enabled(false);
  town.Seconds(1.5);
  ASSERT_EQ(town.cop->currentState, CharactorStates::Idel);

  town.PlacePlayer({3, 0, 3});
  town.Frames(2);
  EXPECT_EQ(town.cop->currentState, CharactorStates::Chaseing);
  engine::Collider* range = town.hub->policeMan->transform().get_child(0)->game_object().get_component<engine::Collider>();
  auto* anim = town.hub->policeMan->get_component<engine::Animator>();

  // Out of the house: he stops chasing but walks on, his range trigger off.
  town.level->isplayerInHouse = false;
  town.Frames(1);
  EXPECT_EQ(town.cop->currentState, CharactorStates::Idel);
  EXPECT_FALSE(range->enabled());
  EXPECT_TRUE(anim->get_bool("isWalk"));

  // Back in a house: the trigger comes on again, finds him inside, and the chase resumes.
  town.level->isplayerInHouse = true;
  town.Frames(3);
  EXPECT_TRUE(range->enabled());
  EXPECT_EQ(town.cop->currentState, CharactorStates::Chaseing);
  EXPECT_EQ(town.cop->ArrestCount(), 0);
}

TEST(policemanCam, FramesBothFiguresWithTheFieldOfViewClampedToTheZoomLimits) {
  PoliceTown town;
  engine::Camera* cam = town.hub->camForPoliceMna.get();
  auto* framing = cam->game_object().get_component<policemanCam>();
  ASSERT_NE(framing, nullptr);
  framing->maxZoomIn = 20;
  framing->maxZoomOut = 60;
  framing->posOffset = {0, 2, -4};
  struct Case {
    float apart;
    float fov;
  };
  for (Case c : {Case{0, 20}, Case{35, 35}, Case{80, 60}}) {
    SCOPED_TRACE(c.apart);
    town.hub->policeMan->transform().set_position({10, 0, 10});
    town.hub->TheifForPoliceMan->transform().set_position({10 + c.apart, 0, 10});
    framing->SetCamPosition();
    EXPECT_FLOAT_EQ(cam->field_of_view, c.fov);
    Vec3 centre{10 + c.apart / 2, 0, 10};
    EXPECT_LT((cam->transform().position() - (centre + Vec3(0, 2, -4))).magnitude(), 1e-4f);
    Vec3 to = (centre - cam->transform().position()).normalized();
    EXPECT_GT(engine::Vec3::Dot(cam->transform().forward(), to), 0.9999f);
  }
}
