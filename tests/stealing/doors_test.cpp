// Doors, locks, cabinets and drawers: the 2 s swing, the lock close-up and its hold,
// the first-door message, the trunk reminder, and the furniture's colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "loot_fixture.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "scenes/town_loot.h"
#include "stealing/Door.h"

using engine::GameObject;
using engine::Vec3;
using loot_test::LootTown;

namespace {

const char* kHoldToUnlock = "Hold to unlock the door";
const char* kStealItems = "Steal items and collect cash.";
const char* kCloseTrunk = "Close the car trunk";

// A door in front of the player, below a root of the given name (none: it is a root).
Door* make_door(const std::string& name, bool locked, const std::string& root = {}) {
  GameObject* parent = root.empty() ? nullptr : GameObject::create(root);
  return town_loot::add_door(parent, name, Vec3(-0.6f, 0, 1.5f), 1.2f, 2.2f, locked);
}

engine::Camera* camera_of(const engine::Handle<GameObject>& h) { return h->get_component<engine::Camera>(); }

// True when the whole close-up state holds at once: the door's own camera is on, both lock buttons
// show, the controls and crosshair are off, and both player cameras have their far planes pulled
// in to under half a unit. One part out of step makes it false.
bool close_up_shown(LootTown& t, Door* door) {
  engine::Camera* cam = door->CloseUpCamera();
  return cam && cam->enabled() && support::shown(t.hub->openLock) && support::shown(t.hub->ExitopenLock) &&
         !support::shown(t.hub->playerControles) && !t.hub->crossHair->get_component<engine::Image>()->enabled() &&
         camera_of(t.hub->WeaponCamera)->far_clip_plane == 0.47f &&
         camera_of(t.hub->playerCamera)->far_clip_plane == 0.23f;
}

// This is not just the negation of close_up_shown: a state left halfway fails both. It accepts a
// door that has no close-up camera, and it also wants the level's flag for a running hold to be
// cleared.
bool close_up_left(LootTown& t, Door* door) {
  engine::Camera* cam = door->CloseUpCamera();
  return (!cam || !cam->enabled()) && !support::shown(t.hub->openLock) && !support::shown(t.hub->ExitopenLock) &&
         support::shown(t.hub->playerControles) && t.hub->crossHair->get_component<engine::Image>()->enabled() &&
         camera_of(t.hub->WeaponCamera)->far_clip_plane == 15 && camera_of(t.hub->playerCamera)->far_clip_plane == 150 &&
         !t.level->isplayerOppningLock;
}

// `since` is a SoundCount taken earlier, so sounds played before that mark do not count.
bool sounded(const LootTown& t, size_t since, const std::string& name) { return t.sounds.count_since(since, name) > 0; }

// Times (since `since`) at which message 11 went up, over `seconds`; the panel is taken
// down after each one so that back-to-back reminders are counted apart.
std::vector<double> trunk_reminders(LootTown& t, double since, double seconds) {
  std::vector<double> out;
  // Steps one frame at a time, so a recorded time is late by no more than about a frame. Times are
  // relative to `since`, which may lie well before the call; the loop still ends at `since` +
  // `seconds`.
  while (engine::game_time() < since + seconds) {
    t.Frames(1);
    if (t.Message() == kCloseTrunk) {
      out.push_back(engine::game_time() - since);
      t.level->hileInstrucetionpanel();
    }
  }
  return out;
}

}  // namespace

TEST(Lock, OpensAfterTheUnlockButtonIsHeldItsFullTime) {
  // The two holds lie on either side of the limit: 4.9 s leaves the door locked and 5.0 s unlocks
  // it. Each gets a town of its own, so the first hold cannot add to the second.
  for (double hold : {4.9, 5.0}) {
    SCOPED_TRACE("held " + std::to_string(hold) + " s");
    LootTown t;
    Door* door = make_door("Front", true);
    t.Seconds(2.1);  // the house door has its sound by now
    t.LookAndUse(&door->game_object());
    EXPECT_EQ(t.Message(), kHoldToUnlock);
    EXPECT_TRUE(close_up_shown(t, door));
    EXPECT_FALSE(door->playDoorAnimation);
    EXPECT_EQ(door->CloseUpCamera()->clear_flags, engine::Camera::ClearFlags::Nothing);

    GameObject& lock = door->transform().get_child(0)->game_object();
    ASSERT_GE(lock.transform().child_count(), 2);
    GameObject* knob = &lock.transform().get_child(1)->game_object();
    auto* lock_machine = lock.get_component<engine::Animator>();
    // Marked before the press, so the same count serves both the lock picking sound now and the
    // house door sound after the release.
    size_t sounds = t.SoundCount();
    engine::ui::press(*t.hub->openLock);
    EXPECT_TRUE(door->canStartUnlock);
    EXPECT_TRUE(t.level->isplayerOppningLock);
    EXPECT_TRUE(lock_machine->get_bool("Open"));
    EXPECT_EQ(door->Knob.get(), knob);
    EXPECT_TRUE(sounded(t, sounds, "lock picking"));
    knob->transform().set_local_euler_angles(Vec3(0, 0, 45));  // the knob turns while held

    t.Seconds(hold);
    engine::ui::release(*t.hub->openLock);
    EXPECT_TRUE(close_up_left(t, door));
    EXPECT_FALSE(lock_machine->get_bool("Open"));
    // The knob was set to 45 degrees during the hold, so 0 here shows that ending the hold turns
    // it back, whether or not the lock gave way.
    EXPECT_NEAR(knob->transform().local_euler_angles().z, 0, 1e-3);
    if (hold < 5) {
      EXPECT_TRUE(door->isLocked);
      EXPECT_FALSE(door->playDoorAnimation);
      // Still locked: the next use shows the close-up again.
      t.Use();
      EXPECT_TRUE(close_up_shown(t, door));
    } else {
      // Unlocked, and used at once with every effect of a use.
      EXPECT_FALSE(door->isLocked);
      EXPECT_TRUE(door->playDoorAnimation);
      EXPECT_EQ(t.Message(), kStealItems);
      EXPECT_TRUE(sounded(t, sounds, "house door"));
      t.Seconds(2.1);
      EXPECT_TRUE(door->isOpen);
      door->EndOpenDoor();  // a second end changes nothing
      EXPECT_TRUE(door->isOpen);
      EXPECT_TRUE(close_up_left(t, door));
    }
  }
}

// Leaving by the exit button is the way out without a hold: the view and controls come back, and
// the door is as locked as before.
TEST(Lock, TheExitButtonLeavesTheCloseUp) {
  LootTown t;
  Door* door = make_door("Front", true);
  t.LookAndUse(&door->game_object());
  ASSERT_TRUE(close_up_shown(t, door));
  EXPECT_EQ(engine::ui::tap(*t.hub->ExitopenLock), engine::ui::TouchResult::Done);
  EXPECT_TRUE(close_up_left(t, door));
  EXPECT_TRUE(door->isLocked);
}

TEST(Lock, TheOwnerOpeningADoorEndsAHoldAndLeavesTheLock) {
  LootTown t;
  Door* door = make_door("Front", true);
  t.LookAndUse(&door->game_object());
  engine::ui::press(*t.hub->openLock);
  t.Seconds(1);
  // OpenDoor does not ask about the lock. It cuts the hold off after 1 s, restores the player's
  // view and starts the swing, while isLocked stays true. Open and locked are separate states, so
  // a door can be both.
  door->OpenDoor();
  EXPECT_FALSE(door->canStartUnlock);
  EXPECT_TRUE(close_up_left(t, door));
  EXPECT_TRUE(door->isLocked);
  t.Seconds(2.1);
  EXPECT_TRUE(door->isOpen);
  // Opened but still locked: the player's use shows the close-up.
  door->PickUpItem();
  EXPECT_TRUE(close_up_shown(t, door));
  EXPECT_TRUE(door->isOpen);
}

// The order in time is: the owner's 2 s swing starts, the hold starts right after it, and the hold
// completes at 1 s with the door still moving. The lock opens then, but the use that normally
// follows an unlock is ignored. By 2.1 s the door is open with no second swing under way, which
// would have closed it.
TEST(Lock, AHoldCompletingWhileTheDoorMovesUnlocksWithoutATurn) {
  LootTown t;
  Door* door = make_door("Front", true);
  door->UnLockTime = 1;
  t.LookAndUse(&door->game_object());
  door->OpenDoor();  // no hold yet: the close-up stays
  engine::ui::press(*t.hub->openLock);
  t.Seconds(1.1);
  EXPECT_FALSE(door->isLocked);
  EXPECT_FALSE(door->canStartUnlock);
  t.Seconds(1.0);
  EXPECT_TRUE(door->isOpen);
  EXPECT_FALSE(door->playDoorAnimation);
}

TEST(Door, SwingsFor2SecondsAndIgnoresUsesMeanwhile) {
  LootTown t;
  Door* door = make_door("Plain", false);
  t.LookAndUse(&door->game_object());
  EXPECT_TRUE(door->playDoorAnimation);
  t.Seconds(1);
  // A use at 1 s must neither restart nor reverse the swing. The door is still not open at 1.5 s
  // and is open at 2.05 s, which fits a single swing counted from the first use.
  door->PickUpItem();
  t.Seconds(0.5);
  EXPECT_FALSE(door->isOpen);
  t.Seconds(0.55);
  EXPECT_TRUE(door->isOpen);
  EXPECT_FALSE(door->playDoorAnimation);
  // Eased toward 90 degrees, not snapped to it, and it stays where the 2 s left it.
  float y = door->transform().local_euler_angles().y;
  EXPECT_GT(y, 60);
  EXPECT_LT(y, 89);
  t.Seconds(1);
  EXPECT_FLOAT_EQ(door->transform().local_euler_angles().y, y);
  // One more use closes it again (it has swung out of the view: used directly).
  door->PickUpItem();
  t.Seconds(2.05);
  EXPECT_FALSE(door->isOpen);
}

// Measures the angles 0.5 s into the swing, when the turning axis has clearly moved but has not
// reached its target. Axes are numbered 0 for x, 1 for y and 2 for z; the two a kind does not use
// must stay at 0.
TEST(Door, EachKindTurnsAboutItsOwnAxis) {
  struct Case {
    const char* kind;
    bool trunk, safe;
    int axis;
    float target;
  };
  const Case cases[] = {{"door", false, false, 1, 90}, {"trunk lid", true, false, 0, 100}, {"safe", false, true, 2, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LootTown t;
    Door* door = make_door("Turning", false, "car");
    door->isCar = c.trunk;
    door->IsSafe = c.safe;
    door->transform().set_local_euler_angles(Vec3(0, 0, 0));
    t.Frames(1);
    door->PickUpItem();
    t.Seconds(0.5);
    Vec3 e = door->transform().local_euler_angles();
    float moved[3] = {e.x, e.y, e.z};
    for (int axis = 0; axis < 3; ++axis) {
      // Brings the angle into the range -180 to 180, so that a tiny negative turn reported as
      // 359.99 counts as -0.01 and not as almost a full circle. With 359.99, the sum is 719.99,
      // the remainder 359.99, and taking off 360 gives -0.01.
      float angle = std::fmod(moved[axis] + 360.0f, 360.0f);
      if (angle > 180) angle -= 360;
      if (axis == c.axis) {
        EXPECT_GT(angle, 10);
        EXPECT_LT(angle, c.target);
      } else {
        EXPECT_NEAR(angle, 0, 1e-2);
      }
    }
  }
}

// The message belongs to the player's own use of a door under the house. The other cases change
// one thing each, the root or the way of opening, and must leave both the panel and the stored key
// untouched.
TEST(Door, TheFirstHouseDoorShowsItsMessageOnce) {
  enum How { kUse, kOpenDoor, kInsideHandle, kCabinet };
  struct Case {
    const char* what;
    const char* root;
    How how;
    bool shown;
  };
  const Case cases[] = {
      {"a house door", "House", kUse, true},
      {"the car's door", "car", kUse, false},
      {"a kitchen cabinet's door", "Kitchen Cabinet NEW", kUse, false},
      {"the owner opening a door", "House", kOpenDoor, false},
      {"the inside handle", "House", kInsideHandle, false},
      {"a cabinet door", "House", kCabinet, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LootTown t;
    // Takes down a message that may already be up, so that what is read later was raised by the
    // use under test.
    t.level->hileInstrucetionpanel();
    // The inside handle gets a locked door, because that case also checks that the handle unlocks
    // it and starts the swing.
    Door* door = make_door("Entrance", c.how == kInsideHandle, c.root);
    GameObject* handle = GameObject::create("Handle", &door->game_object());
    handle->add_component<OenDoorFROMInSide>();
    GameObject* cabinet = GameObject::create("CabinetDoor", door->game_object().parent());
    auto* cabinet_door = cabinet->add_component<kitchenDoor>();
    t.Frames(1);
    switch (c.how) {
      case kUse: door->PickUpItem(); break;
      case kOpenDoor: door->OpenDoor(); break;
      case kInsideHandle: handle->get_component<OenDoorFROMInSide>()->PickUpItem(); break;
      case kCabinet: cabinet_door->PickUpItem(); break;
    }
    EXPECT_EQ(t.Message(), c.shown ? kStealItems : "");
    // The first case stores 1 and the later ones expect 0, so these checks also rely on each new
    // LootTown starting without the key.
    EXPECT_EQ(engine::Prefs::get_int("IsInstructionShown"), c.shown ? 1 : 0);
    if (c.how == kInsideHandle) {
      EXPECT_FALSE(door->isLocked);
      EXPECT_TRUE(door->playDoorAnimation);
    }
  }

  // Once shown, never again until a new game deletes the key.
  LootTown t;
  Door* first = make_door("First", false, "House");
  Door* second = make_door("Second", false, "House");
  t.Frames(1);
  first->PickUpItem();
  // With the first message hidden, an empty text after the second use means that no new one was
  // raised.
  t.level->hileInstrucetionpanel();
  second->PickUpItem();
  EXPECT_EQ(t.Message(), "");
}

TEST(Door, AHouseDoorWithoutItsSoundYetOpensSilently) {
  LootTown t;
  Door* door = make_door("Early", false);
  size_t sounds = t.SoundCount();
  door->PickUpItem();  // before its first frame, long before its sound is added
  EXPECT_EQ(door->DoorSound(), nullptr);
  // The swing is over at 2.05 s without the sound. It is there 0.1 s later, so a missing sound
  // must not hold up or stop the door.
  t.Seconds(2.05);
  EXPECT_TRUE(door->isOpen);
  EXPECT_FALSE(sounded(t, sounds, "house door"));
  // Once added, the sound plays with each use.
  t.Seconds(0.1);
  ASSERT_NE(door->DoorSound(), nullptr);
  door->PickUpItem();
  EXPECT_TRUE(sounded(t, sounds, "house door"));
  EXPECT_EQ(door->DoorSound()->max_distance, 50);
  EXPECT_EQ(door->DoorSound()->rolloff_mode, engine::AudioRolloffMode::Linear);
}

TEST(Door, ADoorWithoutCloseUpPartsEndsAHoldSafely) {
  LootTown t;
  GameObject* bare = GameObject::create("Bare");
  // Added to an empty object, the door has no lock or knob below it. Starting and ending a hold
  // must still run through and leave no hold or knob behind.
  Door* door = bare->add_component<Door>();
  t.Frames(1);
  door->StartOpenDoor();
  door->EndOpenDoor();
  EXPECT_FALSE(door->canStartUnlock);
  EXPECT_FALSE(door->Knob);
  EXPECT_TRUE(close_up_left(t, door));
}

TEST(Door, CarDoorsSoundAsTheyOpenAndClose) {
  LootTown t;
  Door* door = make_door("Side", false, "car");
  door->doorTyp = DoorType::CarDoor;
  t.Frames(1);
  size_t sounds = t.SoundCount();
  door->PickUpItem();
  EXPECT_TRUE(sounded(t, sounds, "car door opens"));
  t.Seconds(2.05);
  EXPECT_FALSE(sounded(t, sounds, "car door closes"));
  door->PickUpItem();
  // Counting starts one sound later, which steps over the opening sound of the first use. If the
  // mark was 3, that sound has index 3 and this check looks from 4 on.
  EXPECT_FALSE(sounded(t, sounds + 1, "car door opens"));
  t.Seconds(2.05);
  // The closing sound was absent after the opening swing and is expected by the end of the closing
  // one.
  EXPECT_TRUE(sounded(t, sounds, "car door closes"));
}

TEST(TrunkLid, RemindsEvery10SecondsWhileOpenAndThePlayerIsNear) {
  for (bool near : {true, false}) {
    SCOPED_TRACE(near ? "near" : "far");
    LootTown t;
    Door* lid = make_door("Lid", false, "car");
    lid->isCar = true;
    lid->doorTyp = DoorType::CarTrunk;
    t.Frames(1);
    t.level->hileInstrucetionpanel();
    lid->PickUpItem();
    const double used = engine::game_time();
    if (!near) t.PlacePlayer(Vec3(0, 0, -9));  // 10.6 units from the lid
    std::vector<double> reminders;
    bool was = false;
    // The lid is open after 2 s and each wait lasts 10 s, giving 12, 22 and 32. A window of 33 s
    // takes in the third reminder and ends well before a fourth at 42.
    while (engine::game_time() < used + 33) {
      t.Frames(1);
      bool now = t.Message() == kCloseTrunk;
      // Counts the moments the message appears, not the frames it stays up. This works because the
      // panel goes down by itself between reminders; the test does not hide it here.
      if (now && !was) reminders.push_back(engine::game_time() - used);
      was = now;
    }
    if (!near) {
      EXPECT_TRUE(reminders.empty());
      continue;
    }
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_NEAR(reminders[0], 12, 0.05);
    EXPECT_NEAR(reminders[1], 22, 0.05);
    EXPECT_NEAR(reminders[2], 32, 0.05);

    // Closed: the reminders stop at the next check.
    lid->PickUpItem();
    t.Seconds(2.05);
    ASSERT_FALSE(lid->isOpen);
    // The reminder from 32 s may still be up, so it is hidden first. The 25 s that follow are
    // longer than two waits, enough for a round that failed to stop to show itself.
    t.level->hileInstrucetionpanel();
    t.Seconds(25);
    EXPECT_EQ(t.Message(), "");
  }
}

TEST(Cabinet, OpeningReachesInsideAndClosingPutsItBack) {
  LootTown t;
  GameObject* drawer = GameObject::create("Drawer");
  drawer->transform().set_local_position(Vec3(0, 0.5f, 2));
  auto* part = drawer->add_component<kitchenDoor>();
  part->isDrwer = true;
  GameObject* inside = GameObject::create("Inside", drawer);
  auto* sphere = inside->add_component<engine::SphereCollider>();
  sphere->set_enabled(false);
  t.Frames(1);

  part->PickUpItem();
  t.Seconds(1);
  EXPECT_LT(drawer->transform().local_position().y, 0.5f);  // slides toward 0 while opening
  part->PickUpItem();                                       // ignored while it moves
  t.Seconds(1.05);
  EXPECT_TRUE(part->isOpen);
  // The collider below the drawer was switched off at the start; a finished opening turns it on,
  // and closing turns it off again.
  EXPECT_TRUE(sphere->enabled());

  part->PickUpItem();
  t.Seconds(2.05);
  EXPECT_FALSE(part->isOpen);
  EXPECT_EQ(drawer->transform().local_position(), Vec3(0, 0.5f, 2));
  EXPECT_FALSE(sphere->enabled());
}

TEST(Cabinet, ADrawerSlidesToItsOpenPlaceAndBack) {
  LootTown t;
  GameObject* go = GameObject::create("Slider");
  go->transform().set_local_position(Vec3(1, 0.5f, 2));
  auto* drawer = go->add_component<NormalDrwors>();
  drawer->openPos = Vec3(1, 0.5f, 1.5f);
  auto* sphere = go->add_component<engine::SphereCollider>();
  sphere->set_enabled(false);
  t.Frames(1);
  drawer->PickUpItem();
  t.Seconds(2.05);
  EXPECT_TRUE(drawer->isOpen);
  // The drawer eases from z 2 toward 1.5, so it may stop a little short. Below 1.6 means that at
  // least 0.4 of the 0.5 units were covered.
  EXPECT_LT(go->transform().local_position().z, 1.6f);
  EXPECT_TRUE(sphere->enabled());
  drawer->PickUpItem();
  t.Seconds(2.05);
  EXPECT_EQ(go->transform().local_position(), Vec3(1, 0.5f, 2));
  EXPECT_FALSE(sphere->enabled());
}


// Each opening starts its own round of reminders. The lid is shut from about 6 s to 7 s, but it is
// open again when the first round checks at 12 s, so that round goes on beside the second. Up to
// 30 s this gives 12 and 22 from the first, 19 and 29 from the second.
TEST(TrunkLid, ReopenedWithinAWaitRemindsFromBothOpenings) {
  LootTown t;
  Door* lid = make_door("Lid", false, "car");
  lid->isCar = true;
  lid->doorTyp = DoorType::CarTrunk;
  t.Frames(1);
  t.level->hileInstrucetionpanel();
  const double used = engine::game_time();
  lid->PickUpItem();  // open by 2 s: its reminders at 12, 22, ...
  t.Seconds(4);
  lid->PickUpItem();  // closed by 6 s
  t.Seconds(3);
  ASSERT_FALSE(lid->isOpen);
  lid->PickUpItem();  // open again by 9 s: a second round at 19, 29, ...
  auto reminders = trunk_reminders(t, used, 30);
  ASSERT_EQ(reminders.size(), 4u);
  const double expected[] = {12, 19, 22, 29};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(reminders[i], expected[i], 0.05) << i;
}

TEST(TrunkLid, RemindsOnlyWithinTenUnits) {
  struct Case {
    float away;
    bool reminded;
  };
  for (const Case& c : {Case{9.9f, true}, Case{10.0f, false}}) {
    SCOPED_TRACE(c.away);
    LootTown t;
    Door* lid = make_door("Lid", false, "car");
    lid->isCar = true;
    t.Frames(1);
    const Vec3 at = lid->transform().position();
    // The player stands at the lid's own x and y, so the distance is the offset in z alone. With
    // 9.9 the reminder comes and with 10.0 it does not: the limit itself is already too far.
    t.PlacePlayer(Vec3(at.x, at.y, at.z - c.away));
    t.level->hileInstrucetionpanel();
    const double used = engine::game_time();
    lid->PickUpItem();
    // 12.5 s is long enough for the first reminder at 12 s and no other.
    EXPECT_EQ(!trunk_reminders(t, used, 12.5).empty(), c.reminded);
  }
}

TEST(Lock, ADoorTheOwnerOpenedIsClosedWhenItsLockIsPicked) {
  LootTown t;
  Door* door = make_door("Front", true);
  door->OpenDoor();
  t.Seconds(2.1);
  ASSERT_TRUE(door->isOpen);
  // Swung open, it may be out of view: the lock buttons act on the door looked at last.
  t.level->CurrentDoor = &door->game_object();
  door->PickUpItem();
  ASSERT_TRUE(close_up_shown(t, door));
  engine::ui::press(*t.hub->openLock);
  // The button is never released here: the hold runs its 5 s and completes by itself. The use that
  // follows the unlock acts on a door that is already open, so it swings shut.
  t.Seconds(5);
  EXPECT_FALSE(door->isLocked);
  EXPECT_TRUE(door->playDoorAnimation);
  EXPECT_TRUE(close_up_left(t, door));
  t.Seconds(2.1);
  EXPECT_FALSE(door->isOpen);
}
