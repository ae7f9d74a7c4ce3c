// Weapon buttons with the bare arms and the flashlight, the item label, the
// hold-to-unlock button, the run button and the player's death.
#include <gtest/gtest.h>

#include "frame/menu_fixture.h"
#include "platform/render/outline.h"

namespace frametest {
namespace {

class WeaponsTest : public FrameTown {
 protected:
  GameObject& arms() { return *hub().playerArms; }
  GameObject& flashlight() { return hub().playerWeaponsParent->transform().get_child(1)->game_object(); }
  engine::WeaponSwitcher& switcher() { return *hub().playerWeapon->get_component<engine::WeaponSwitcher>(); }

  // Presses the weapon buttons one after the other, `gap` seconds apart.
  void press(std::initializer_list<int> buttons, double gap = 2) {
    bool first = true;
    for (int b : buttons) {
      if (!first) run_for(gap);
      first = false;
      level().SelectWeapon(b);
    }
  }
};

// ------------------------------------------------------------------------- weapons

TEST_F(WeaponsTest, SecondPressOfTheSameButtonPutsTheWeaponAway) {
  press({2});
  EXPECT_TRUE(level().isWeaponHold);
  EXPECT_FALSE(arms().active_self());

  arms().transform().set_local_euler_angles(Vec3(10, 20, 0));
  level().SelectWeapon(2);
  EXPECT_FALSE(level().isWeaponHold);
  run_for(0.45);
  EXPECT_FALSE(arms().active_self());
  run_for(0.1);
  EXPECT_TRUE(arms().active_self());
  EXPECT_GT(arms().transform().local_euler_angles().y, 1.0f);  // not reset before 1 s
  run_for(0.5);
  Vec3 e = arms().transform().local_euler_angles();
  EXPECT_NEAR(e.x + e.y + e.z, 0.0f, 1e-3f);
  EXPECT_FALSE(flashlight().active_self());
}

TEST_F(WeaponsTest, AnotherWeaponIsTakenWithTheArmsStillAway) {
  press({2, 3});
  run_for(1.5);
  EXPECT_TRUE(level().isWeaponHold);
  EXPECT_FALSE(arms().active_self());
  EXPECT_EQ(switcher().current_weapon(), 3);
  EXPECT_EQ(switcher().selections(), (std::vector<int>{2, 0, 3}));
  EXPECT_FALSE(flashlight().active_self());
}

TEST_F(WeaponsTest, TheFlashlightAfterAWeaponComesHalfASecondLater) {
  press({2, 0});
  EXPECT_TRUE(level().isWeaponHold);
  run_for(0.45);
  EXPECT_FALSE(flashlight().active_self());
  run_for(0.1);
  EXPECT_TRUE(flashlight().active_self());
  run_for(1);
  EXPECT_TRUE(level().isWeaponHold);
  EXPECT_FALSE(arms().active_self());
}

// Presses quicker than the half second. An earlier press's pending flashlight never
// lights up after the light was put away; the hands' delayed calls keep their times, and
// the hand check 1 s after the last press leaves the arms as the last choice wants them.
TEST_F(WeaponsTest, QuickPressesEndAsTheLastChoiceOnceTheHandsAreChecked) {
  press({0, 0}, 0.2);  // flashlight taken and at once put away
  run_for(2);
  EXPECT_FALSE(flashlight().active_self());
  EXPECT_TRUE(arms().active_self());
  EXPECT_FALSE(level().isWeaponHold);

  press({2, 2, 3}, 0.2);  // put away, then another weapon before the hands came back
  run_for(0.4);           // 0.8 s after the first press
  EXPECT_TRUE(arms().active_self());  // the put-away's "ShowHands", 0.5 s after it
  run_for(1.1);
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(arms().active_self()) << "at " << engine::game_time();
    run_for(0.1);
  }
  EXPECT_TRUE(level().isWeaponHold);
  EXPECT_EQ(switcher().current_weapon(), 3);
}

TEST_F(WeaponsTest, AWeaponDropsTheItemCarriedInTheHand) {
  GameObject* tv = make("TV", nullptr, Vec3(5, 0, 5));
  tv->add_component<engine::BoxCollider>();
  tv->add_component<engine::RigidBody>();
  auto* loot = tv->add_component<StealableItem>();
  loot->isShowable = true;
  loot->ItemName = "TV";
  app_.step();
  StealManager& steal = *hub().stealManager;
  steal.StealItem(11, tv, 3, true, {}, 500, "TV");
  ASSERT_FALSE(steal.isShownItemPlaceEmpty);

  level().SelectWeapon(2);
  EXPECT_TRUE(steal.isShownItemPlaceEmpty);
  EXPECT_FALSE(steal.itemsInBag.ContainsKey(11));
  EXPECT_TRUE(tv->active_in_hierarchy());
  EXPECT_FALSE(tv->transform().is_child_of(hub().parentOfShowableItem->transform()));
  EXPECT_TRUE(level().isWeaponHold);
  EXPECT_FALSE(arms().active_self());
}

// ---------------------------------------------------------------------- item label

class LabelTest : public FrameTown {
 protected:
  GameObject* thing(const std::string& name, Vec3 at, bool loot) {
    GameObject* g = make(name, nullptr, at);
    g->add_component<engine::BoxCollider>()->size = Vec3(1, 1, 1);
    if (loot) {
      g->add_component<engine::RigidBody>()->use_gravity = false;
      g->add_component<StealableItem>()->ItemName = "Laptop";
    }
    g->add_component<engine::Outline>()->set_enabled(false);
    return g;
  }
  GameObject& label() { return *hub().objectInfoText; }
};

TEST_F(LabelTest, TheOutlinedLootShowsItsNameFacingThePlayer) {
  GameObject* laptop = thing("Laptop", Vec3(10, 0.5f, 10), true);
  app_.step();
  laptop->get_component<engine::Outline>()->set_enabled(true);

  EXPECT_TRUE(label().active_self());
  EXPECT_EQ(label().get_component<engine::Text3D>()->text(), "Laptop");
  // The corner of the box nearest to where the label was (0, 5, 0).
  Vec3 at = label().transform().position();
  EXPECT_NEAR(at.x, 9.5f, 1e-4f);
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  EXPECT_NEAR(at.z, 9.5f, 1e-4f);

  // The player walks round; the label keeps turning to him.
  hub().FPSplayer->transform().set_position(Vec3(20, 0, 0));
  run_for(0.1);
  Vec3 to_player = (hub().FPSplayer->transform().position() - at).normalized();
  Vec3 facing = label().transform().forward();
  EXPECT_GT(facing.x * to_player.x + facing.y * to_player.y + facing.z * to_player.z, 0.999f);

  laptop->get_component<engine::Outline>()->set_enabled(false);
  EXPECT_FALSE(label().active_self());
}

TEST_F(LabelTest, ADoorGetsNoLabel) {
  GameObject* door = thing("Door", Vec3(3, 1, 3), false);
  app_.step();
  door->get_component<engine::Outline>()->set_enabled(true);
  EXPECT_FALSE(label().active_self());
  run_for(0.1);  // nothing to turn, nothing breaks
}

// ------------------------------------------------------------------ unlock button

TEST_F(FrameTown, TheUnlockButtonWorksTheDoorLookedAtLast) {
  // A hold with no door looked at yet does nothing.
  hub().openLock->set_active(true);
  engine::ui::press(*hub().openLock);
  engine::ui::release(*hub().openLock);
  EXPECT_FALSE(level().isplayerOppningLock);

  GameObject* front = make("FrontDoor", nullptr, Vec3(0, 0, 30));
  GameObject* lock = make("Lock", front);
  lock->add_component<engine::Animator>();
  make("LockBody", lock);
  make("Knob", lock);
  auto* door = front->add_component<Door>();
  door->InitialyLocked = true;
  app_.step();
  level().CurrentDoor = front;

  hub().openLock->set_active(true);
  engine::ui::press(*hub().openLock);
  EXPECT_TRUE(door->canStartUnlock);
  EXPECT_TRUE(level().isplayerOppningLock);
  engine::ui::release(*hub().openLock);
  EXPECT_FALSE(door->canStartUnlock);
  EXPECT_FALSE(level().isplayerOppningLock);
  EXPECT_TRUE(door->isLocked);  // let go early: still locked
}

// ---------------------------------------------------------------------- run button

TEST_F(FrameTown, TheRunButtonSetsTheRunFlagAndItsLight) {
  GameObject& run = *GameObject::find("RunBtn");
  auto* button = run.get_component<engine::TouchButton>();
  auto* walker = hub().FPSplayer->get_component<engine::FirstPersonWalker>();

  run.get_component<RunBtnManager>()->on_pointer_enter();
  EXPECT_TRUE(walker->isrun);
  EXPECT_TRUE(button->toggled);
  run.get_component<RunBtnManager>()->on_pointer_exit();
  EXPECT_FALSE(walker->isrun);
  EXPECT_TRUE(button->toggled);

  struct Case {
    engine::Vec2 input;
    bool stays_lit;
  };
  for (const Case& c : {Case{{0, 1}, true}, Case{{0, 0}, true}, Case{{0.3f, 1}, false}, Case{{-0.2f, 0}, false},
                        Case{{0, -1}, false}}) {
    SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y);
    button->toggled = true;
    walker->move_input = c.input;
    app_.step();
    EXPECT_EQ(button->toggled, c.stays_lit);
  }
}

TEST_F(FrameTown, RunningSprintsOnlyWhileTheButtonIsHeld) {
  GameObject& run = *GameObject::find("RunBtn");
  auto* walker = hub().FPSplayer->get_component<engine::FirstPersonWalker>();
  walker->move_input = {0, 1};
  engine::ui::press(run);
  app_.step();
  EXPECT_TRUE(walker->is_sprinting());
  engine::ui::release(run);
  app_.step();
  EXPECT_FALSE(walker->is_sprinting());
}

}  // namespace
}  // namespace frametest

TEST(OutlineHook, WithoutTheHubAnOutlineDoesNothingAtAll) {
  engine::Application app;
  FrameKitHooks::InstallOutlineHook();
  engine::GameObject* laptop = engine::GameObject::create("Laptop");
  auto* outline = laptop->add_component<engine::Outline>();
  outline->set_enabled(false);
  outline->set_enabled(true);
  EXPECT_FALSE(outline->highlighted());

  engine::GameObject::create("Hub")->add_component<ReferanceManager>();
  outline->set_enabled(false);
  outline->set_enabled(true);
  EXPECT_TRUE(outline->highlighted());
}
