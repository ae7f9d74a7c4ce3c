// The menu's thief: the door he swings (1 s a swing, the open sound as it starts and
// the close sound as it ends), the hand-over to his holder on the first entry into the
// animation state that carries it, and root motion switched off at the clip's end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menu/AnimationStates.h"
#include "menu/HomeScreen.h"
#include "menu/HomeScreenTheif.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The thief with his door and its two sounds, and (unless left out) the menu's
// controller with the thief's holder.
struct Stage {
  explicit Stage(bool with_home = true) {
    game.world().register_scene(0, "stage", [this, with_home] {
      GameObject* d = GameObject::create("Door");
      door = d;
      GameObject* t = GameObject::create("Theif");
      t->transform().set_position({2, 0, 3});
      t->transform().set_euler_angles({0, 30, 0});
      thief = t;
      anim = t->add_component<engine::Animator>();
      anim->add_state("Walk");
      anim->add_state("Turn");
      anim->add_behaviour("Turn", std::make_unique<AnimationStates>());
      mover = t->add_component<HomeScreenTheif>();
      mover->door = d;
      auto* open = GameObject::create("DoorOpen", d)->add_component<engine::AudioSource>();
      open->clip = engine::AudioClip("door open");
      auto* close = GameObject::create("DoorClose", d)->add_component<engine::AudioSource>();
      close->clip = engine::AudioClip("door close");
      mover->DoorOpen = open;
      mover->DoorClose = close;
      if (with_home) add_home();
    });
    game.world().load_scene_now(0);
    game.app().step();
  }
  void add_home() {
    GameObject* h = GameObject::create("TheifHolder");
    h->transform().set_position({-1, 0, 0});
    holder = h;
    auto* screen = GameObject::create("HomeScreen")->add_component<HomeScreen>();
    screen->theif = thief.get();
    screen->TheifHolder = h;
  }
  AnimationStates* behaviour() const { return static_cast<AnimationStates*>(anim->behaviours("Turn").front()); }
  float door_yaw() const {
    float y = door->transform().local_euler_angles().y;
    return y > 180 ? y - 360 : y;
  }
  std::vector<std::string> sounds_since(size_t from) const { return sounds.names_since(from); }

  support::Game game;
  engine::SoundRecord sounds;
  engine::Handle<GameObject> door, thief, holder;
  engine::Animator* anim = nullptr;
  HomeScreenTheif* mover = nullptr;
};

TEST(HomeScreenTheif, EachSwingLastsOneSecondWithTheOpenSoundFirstAndTheCloseSoundLast) {
  Stage s;
  size_t log = s.sounds.size();
  s.mover->OpenDoor();
  EXPECT_EQ(s.sounds_since(log), std::vector<std::string>{"door open"});
  s.game.run_for(0.5);
  EXPECT_TRUE(s.mover->isSwinging());
  float halfway = s.door_yaw();
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 50.0f);
  s.game.run_for(0.45);
  EXPECT_TRUE(s.mover->isSwinging());
  EXPECT_GT(s.door_yaw(), halfway);  // easing on toward 50
  s.game.run_for(0.1);
  EXPECT_FALSE(s.mover->isSwinging());
  EXPECT_TRUE(s.mover->isOpen());
  // The swing ends where the blend got to: it eases, so it never quite reaches 50.
  float opened = s.door_yaw();
  EXPECT_LT(opened, 50.0f);
  s.game.run_for(1);
  EXPECT_EQ(s.door_yaw(), opened);
  EXPECT_EQ(s.sounds_since(log), std::vector<std::string>{"door open"});

  s.mover->CloseDoor();
  EXPECT_EQ(s.sounds_since(log).size(), 1u);  // no sound as the closing begins
  s.game.run_for(0.95);
  EXPECT_TRUE(s.mover->isSwinging());
  EXPECT_LT(s.door_yaw(), opened);
  EXPECT_EQ(s.sounds_since(log).size(), 1u);
  s.game.run_for(0.1);
  EXPECT_FALSE(s.mover->isSwinging());
  EXPECT_FALSE(s.mover->isOpen());
  EXPECT_EQ(s.sounds_since(log), (std::vector<std::string>{"door open", "door close"}));
}

TEST(HomeScreenTheif, TheRateFactorsSetHowFastEachSwingEases) {
  struct Case {
    float speed, offspeed;
  };
  float opened[2], closed[2];
  const Case cases[] = {{1, 1}, {3, 2}};
  for (int i = 0; i < 2; ++i) {
    Stage s;
    s.mover->speed = cases[i].speed;
    s.mover->Offspeed = cases[i].offspeed;
    s.mover->OpenDoor();
    s.game.run_for(1.05);
    opened[i] = s.door_yaw();
    s.mover->CloseDoor();
    s.game.run_for(1.05);
    closed[i] = s.door_yaw();
  }
  EXPECT_GT(opened[1], opened[0]);
  EXPECT_LT(closed[1], closed[0]);
  EXPECT_GT(closed[1], -2.0f);  // closing eases toward -2 and stops short of it
}

TEST(AnimationStates, TheFirstEntryHandsTheThiefToHisHolderKeepingHisPlaceInTheWorld) {
  Stage s;
  s.anim->apply_root_motion = false;
  s.anim->play("Turn");
  ASSERT_TRUE(s.behaviour()->isDone());
  EXPECT_EQ(s.thief->transform().parent(), &s.holder->transform());
  EXPECT_NEAR(s.holder->transform().local_euler_angles().y, 269.0f, 1e-3f);
  // He kept his place in the world as he was handed over (the holder then stood
  // unturned at -1 0 0); the holder's turn carries him round with it.
  Vec3 local = s.thief->transform().local_position();
  EXPECT_NEAR(local.x, 3.0f, 1e-4f);
  EXPECT_NEAR(local.z, 3.0f, 1e-4f);
  EXPECT_NEAR(s.thief->transform().local_euler_angles().y, 30.0f, 1e-3f);
  EXPECT_TRUE(s.anim->apply_root_motion);

  // Later entries do nothing: put him back and enter again.
  s.thief->transform().set_parent(nullptr, true);
  s.anim->apply_root_motion = false;
  s.anim->play("Walk");
  s.anim->play("Turn");
  EXPECT_EQ(s.thief->transform().parent(), nullptr);
  EXPECT_FALSE(s.anim->apply_root_motion);
}

TEST(AnimationStates, WithoutTheMenusControllerItOnlyStopsRootMotionAndTriesAgainNextTime) {
  Stage s(false);
  s.anim->apply_root_motion = true;
  s.anim->play("Turn");
  EXPECT_FALSE(s.anim->apply_root_motion);
  EXPECT_FALSE(s.behaviour()->isDone());
  s.add_home();
  s.anim->play("Walk");
  s.anim->play("Turn");
  EXPECT_TRUE(s.behaviour()->isDone());
  EXPECT_EQ(s.thief->transform().parent(), &s.holder->transform());
}

TEST(HomeScreenTheif, TheClipsEndTurnsRootMotionOff) {
  Stage s;
  s.anim->apply_root_motion = true;
  s.thief->send_message("AnimationEnd");
  EXPECT_FALSE(s.anim->apply_root_motion);
}

}  // namespace
