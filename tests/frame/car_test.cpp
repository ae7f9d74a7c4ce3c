// Getting into the car and out of it, the police giving up while the player sits in it,
// and the stuck-car reset.
#include <gtest/gtest.h>

#include "frame/menu_fixture.h"
#include "platform/storage/prefs.h"

namespace frametest {
namespace {

// The accessors go through the hub at each call and dereference what they find, so a test needs
// the town loaded before it uses them.
class CarTest : public FrameTown {
 protected:
  GameObject& car() { return *hub().carDrive; }
  GameObject& parked() { return *hub().CarNonDriveable; }
  GameObject& player() { return *hub().FPSplayer; }
  Door& door() { return *hub().CarDoor->get_component<Door>(); }
  // The car's map icon is hidden by making its picture transparent, so the tests read the alpha: 0
  // is hidden, 1 is shown.
  float car_icon_alpha() { return hub().carPoint->get_component<engine::MinimapIcon>()->icon_image->color.a; }
  GameObject* minimap_target() {
    // The minimap is reached as the first child of its parent, so this depends on the order of the
    // children.
    return hub().minimapParent->transform().get_child(0)->game_object().get_component<engine::Minimap>()->target();
  }
  static bool listening(const engine::Handle<engine::Camera>& cam) {
    // The tests check this on both cameras, because getting in or out has to move the listener
    // from one to the other and leave one enabled.
    return cam->game_object().get_component<engine::AudioListener>()->enabled();
  }
  bool cross_hair_on() { return hub().crossHair->get_component<engine::Image>()->enabled(); }

  // The stuck-car button held for `seconds` while the car is pushed `travel` units.
  void hold_reset(double seconds, float travel) {
    // The push comes after the wait and before the release, so the release sees the full hold time
    // and the full distance. Moving along x alone makes `travel` the straight distance from where
    // the press began.
    GameObject& button = *GameObject::find("CarResetBtn");
    engine::ui::press(button);
    run_for(seconds);
    car().transform().set_position(car().transform().position() + Vec3(travel, 0, 0));
    engine::ui::release(button);
  }
};

TEST_F(CarTest, GettingInSwapsTheWalkerForTheCar) {
  engine::Prefs::set_int("IsInstructionShown", 1);  // the door's first-use hint was seen
  level().PlayerGetInTheCar();

  EXPECT_TRUE(level().isPlayerInCar);
  EXPECT_TRUE(shown(hub().carDrive));
  EXPECT_TRUE(shown(hub().ThirdPersonViewCam));
  EXPECT_TRUE(shown(hub().CarControles));
  EXPECT_TRUE(shown(hub().CarOutButton));
  EXPECT_FALSE(shown(hub().playerControles));
  EXPECT_FALSE(cross_hair_on());
  EXPECT_FALSE(shown(hub().FPSplayer));
  EXPECT_FALSE(shown(hub().CarNonDriveable));
  EXPECT_FALSE(shown(hub().carCutScene));
  EXPECT_FALSE(shown(hub().TheifInCar));
  EXPECT_EQ(car_icon_alpha(), 0.0f);
  // The map follows the car while it is driven and goes back to the player when he gets out.
  EXPECT_EQ(minimap_target(), &car());
  EXPECT_FALSE(hub().carCutScene->transform().get_child(0)->game_object().get_component<engine::Animator>()->enabled());
  // The parked car must share the drivable car's parent, so both positions are measured in the
  // same frame.
  EXPECT_EQ(parked().transform().parent(), car().transform().parent());
  EXPECT_FALSE(hub().WeaponCamera->get_component<engine::Camera>()->enabled());
  EXPECT_FALSE(hub().infoPanelCamera->get_component<engine::Camera>()->enabled());
  // The walker's camera is cut down to a view depth of 0.23 units and no clearing. Getting out has
  // to undo both, which the test for getting out checks as 150 units and the skybox.
  EXPECT_FLOAT_EQ(hub().FPSCam->far_clip_plane, 0.23f);
  EXPECT_EQ(hub().FPSCam->clear_flags, engine::Camera::ClearFlags::Nothing);
  EXPECT_FALSE(listening(hub().FPSCam));
  EXPECT_TRUE(listening(hub().DriveCarCam));
  EXPECT_TRUE(door().playDoorAnimation);  // the door was worked once
  EXPECT_EQ(message(), "");                // nobody follows: no message
}

TEST_F(CarTest, GettingInWhileThePoliceFollowShowsMessage9) {
  // The flag has to be set before getting in, since the message is chosen during that call.
  level().isPoliceFollowing = true;
  level().PlayerGetInTheCar();
  EXPECT_EQ(message(), "Sell items in Pawn Shop marked as yellow $ on map!");
}

TEST_F(CarTest, GettingOutLeavesThePlayerAtHisOffsetFromTheCarWhereItWasDriven) {
  // The offset is measured before getting in, while the player still stands beside the parked car.
  const Vec3 offset = player().transform().position() - parked().transform().position();
  level().PlayerGetInTheCar();
  run_for(3);
  // The car is moved 200 units along z in one step, which stands in for driving it there.
  car().transform().set_position(car().transform().position() + Vec3(0, 0, 200));
  level().PlayerGetOutFromCar();

  EXPECT_FALSE(level().isPlayerInCar);
  Vec3 parked_at = parked().transform().position();
  Vec3 drive_at = car().transform().position();
  EXPECT_NEAR((parked_at - drive_at).magnitude(), 0.0f, 1e-4f);
  Vec3 now = player().transform().position() - parked_at;
  EXPECT_NEAR((now - offset).magnitude(), 0.0f, 1e-4f);
  // The offset alone would also match if car and player were both put back at the start; the z of
  // 200 rules that out.
  EXPECT_NEAR(player().transform().position().z, 200.0f, 1e-4f);

  EXPECT_TRUE(shown(hub().FPSplayer));
  EXPECT_TRUE(shown(hub().CarNonDriveable));
  EXPECT_TRUE(shown(hub().carCutScene));
  EXPECT_TRUE(shown(hub().playerControles));
  EXPECT_FALSE(shown(hub().carDrive));
  EXPECT_FALSE(shown(hub().CarControles));
  EXPECT_FALSE(shown(hub().CarOutButton));
  EXPECT_FALSE(shown(hub().ThirdPersonViewCam));
  EXPECT_TRUE(cross_hair_on());
  EXPECT_EQ(car_icon_alpha(), 1.0f);
  EXPECT_EQ(minimap_target(), &player());
  EXPECT_TRUE(hub().WeaponCamera->get_component<engine::Camera>()->enabled());
  EXPECT_FLOAT_EQ(hub().FPSCam->far_clip_plane, 150.0f);
  EXPECT_EQ(hub().FPSCam->clear_flags, engine::Camera::ClearFlags::Skybox);
  EXPECT_TRUE(listening(hub().FPSCam));
  EXPECT_FALSE(listening(hub().DriveCarCam));
  // No time passes after getting out, so the open state and the 80 degree angle must be set within
  // the call and not by a running animation.
  EXPECT_TRUE(door().isOpen);
  EXPECT_NEAR(door().transform().local_euler_angles().y, 80.0f, 1e-3f);
}

TEST_F(CarTest, GettingOutRightAfterGettingInLeavesTheDoorOpenAndUsable) {
  level().PlayerGetInTheCar();
  // One second is too short for the door to finish the swing that getting in started, so getting
  // out happens in the middle of it.
  run_for(1);
  level().PlayerGetOutFromCar();
  run_for(3);
  EXPECT_TRUE(door().isOpen);
  // The interrupted swing must not stay marked as running. The use that follows shows that the
  // door still reacts: it starts a swing and is shut 2.1 s later.
  EXPECT_FALSE(door().playDoorAnimation);
  EXPECT_NEAR(door().transform().local_euler_angles().y, 80.0f, 1e-3f);
  door().PickUpItem();  // the player shuts it
  EXPECT_TRUE(door().playDoorAnimation);
  run_for(2.1);
  EXPECT_FALSE(door().isOpen);
}

TEST_F(CarTest, ThePoliceGiveUpAfter30sInTheCarAndTheClockRestartsOnTheNextGetIn) {
  level().isPoliceFollowing = true;
  level().PlayerGetInTheCar();
  // 29.9 s and then 0.2 s bracket the 30 s limit with 0.1 s on either side, leaving room for the
  // length of a frame.
  run_for(29.9);
  EXPECT_TRUE(level().isPoliceFollowing);
  run_for(0.2);
  EXPECT_FALSE(level().isPoliceFollowing);
  EXPECT_EQ(message(), "Come On, Steal more items and cash to unlock new tools.");

  // A second chase: out after 20 s, a while on foot, in again: 30 s more from there.
  level().PlayerGetOutFromCar();
  // Giving up cleared the flag, so the second chase has to be started by hand.
  level().isPoliceFollowing = true;
  level().PlayerGetInTheCar();
  run_for(20);
  level().PlayerGetOutFromCar();
  run_for(40);
  // By now 60 s have passed since the second chase began, 20 in the car and 40 on foot, and it
  // still runs. If the 20 s were carried over, the chase would end 10 s after the next entry and
  // the check at 29.9 s would fail.
  EXPECT_TRUE(level().isPoliceFollowing);
  level().PlayerGetInTheCar();
  run_for(29.9);
  EXPECT_TRUE(level().isPoliceFollowing);
  run_for(0.2);
  EXPECT_FALSE(level().isPoliceFollowing);
}

// The game over ends play even in the car: getting out afterwards hands back neither
// the walking controls nor the cross-hair.
TEST_F(CarTest, GettingOutAfterTheGameOverHandsNoControlsBack) {
  level().PlayerGetInTheCar();
  run_for(1);
  // The game over comes between getting in and getting out, so the second call meets a game that
  // has already ended.
  level().ShowGameOverPannel();
  level().PlayerGetOutFromCar();

  EXPECT_TRUE(shown(hub().gameOverPannel));
  EXPECT_FALSE(shown(hub().playerControles));
  EXPECT_FALSE(shown(hub().CarControles));
  EXPECT_FALSE(cross_hair_on());
  EXPECT_FALSE(level().isPlayerInCar);
  // Getting out still does its other work: the player is visible again and no longer counts as
  // being in the car.
  EXPECT_TRUE(shown(hub().FPSplayer));
}

// ---------------------------------------------------------------- stuck-car reset

TEST_F(CarTest, TheResetNeedsThreeSecondsAndLessThanFiveUnitsOfTravel) {
  struct Case {
    double hold;
    float travel;
    bool lifted;
  };
  // The cases sit on the limits. 2.9 s is too short, 3.0 s is enough, 4.9 units still count as
  // stuck and exactly 5.0 units do not.
  for (const Case& c : {Case{2.9, 0, false}, Case{3.0, 4.9f, true}, Case{3.0, 5.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.hold << " s, " << c.travel << " units");
    level().PlayerGetInTheCar();
    // Each round starts from the same spot, because the round before left the car pushed or
    // lifted.
    car().transform().set_position(kParked);
    hold_reset(c.hold, c.travel);
    Vec3 at = car().transform().position();
    if (c.lifted) {
      // The nearest wander point, one unit up.
      EXPECT_NEAR((at - Vec3(40, 1, 0)).magnitude(), 0.0f, 1e-4f);
      // The lift must not leave the body kinematic, or physics would no longer move the car.
      EXPECT_FALSE(car().get_component<engine::RigidBody>()->is_kinematic);
    } else {
      EXPECT_NEAR((at - (kParked + Vec3(c.travel, 0, 0))).magnitude(), 0.0f, 1e-4f);
    }
    level().PlayerGetOutFromCar();
  }
}

TEST_F(CarTest, AReleaseWithoutAPressIsIgnored) {
  level().PlayerGetInTheCar();
  // The wait is longer than the 3 s a reset needs. If a release without a press measured from time
  // 0, it would look like a long hold and lift the car.
  run_for(10);
  level().PressedCarButtonUp();
  EXPECT_NEAR((car().transform().position() - kParked).magnitude(), 0.0f, 1e-4f);
  // And a finished press is not counted twice.
  hold_reset(3.0, 0);
  // The finished press lifted the car, so it is put back first. After 4 s without travel a press
  // that was still remembered would pass both conditions and lift it again.
  car().transform().set_position(kParked);
  run_for(4);
  level().PressedCarButtonUp();
  EXPECT_NEAR((car().transform().position() - kParked).magnitude(), 0.0f, 1e-4f);
}

TEST_F(CarTest, FarFromEveryPointTheCarIsLiftedWhereItStandsAndTiesGoToTheFirstPoint) {
  struct Case {
    Vec3 from;
    Vec3 to;
  };
  // From x = 5000 no point is near enough, so the car just rises by 1. At the origin several
  // points are equally near, and the first of them, at x = 40, is taken.
  for (const Case& c : {Case{{5000, 0, 0}, {5000, 1, 0}}, Case{{0, 0, 0}, {40, 1, 0}}}) {
    car().transform().set_position(c.from);
    // The reset is called directly, which skips the checks on hold time and travel and needs no
    // player in the car.
    level().ReSetPos();
    EXPECT_NEAR((car().transform().position() - c.to).magnitude(), 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace frametest
