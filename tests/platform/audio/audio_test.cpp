// Audio sources: what starts, what the transcript prints, and how long a sound lasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {
struct Transcript {
  Application app;
  Lines lines;
  Transcript() {
    app.transcript_sink = [this](const std::string& l) { lines.push_back(l); };
  }
  Lines take() { return std::exchange(lines, {}); }
};

AudioSource* source(const std::string& name, AudioClip clip = {}) {
  auto* src = GameObject::create(name)->add_component<AudioSource>();
  src->clip = std::move(clip);
  return src;
}
}  // namespace

TEST(AudioSource, PlayPrintsTheClipAndEndsAfterItsLengthUnlessLooping) {
  Transcript t;
  auto* door = source("HomeDoor", {"door_creak", 0.5f});
  auto* siren = source("Siren", {"siren", 0.5f});
  siren->loop = true;
  auto* nameless = source("DeathSound");

  door->play();
  siren->play();
  nameless->play();
  EXPECT_EQ(t.take(), (Lines{"sound: door_creak", "sound: siren", "sound: DeathSound"}));
  EXPECT_TRUE(door->is_playing());
  t.app.step_seconds(0.45);
  EXPECT_TRUE(door->is_playing());
  t.app.step_seconds(0.1);
  EXPECT_FALSE(door->is_playing());
  t.app.step_seconds(3);
  EXPECT_TRUE(siren->is_playing());
  siren->stop();
  EXPECT_FALSE(siren->is_playing());

  // Pitch 2 plays the clip in half the time; playing again starts over and prints again.
  door->pitch = 2;
  door->play();
  t.app.step_seconds(0.2);
  door->play();
  t.app.step_seconds(0.2);
  EXPECT_TRUE(door->is_playing());
  t.app.step_seconds(0.1);
  EXPECT_FALSE(door->is_playing());
  EXPECT_EQ(t.take(), (Lines{"sound: door_creak", "sound: door_creak"}));
  ASSERT_EQ(sound_log().size(), 5u);
  EXPECT_EQ(sound_log()[0].source, "HomeDoor");
}

TEST(AudioSource, SwitchedOffOrHiddenSourcePlaysNothingAndHidingStopsIt) {
  Transcript t;
  auto* a = source("A", {"a", 5});
  auto* b = source("B", {"b", 5});
  a->set_enabled(false);
  b->game_object().set_active(false);
  a->play();
  b->play();
  a->play_one_shot({"shot"});
  EXPECT_TRUE(t.take().empty());
  EXPECT_FALSE(a->is_playing());

  b->game_object().set_active(true);
  b->play();
  b->game_object().set_active(false);
  EXPECT_FALSE(b->is_playing());

  // play_on_awake sources start when switched on.
  b->play_on_awake = true;
  t.take();
  b->game_object().set_active(true);
  EXPECT_EQ(t.take(), (Lines{"sound: b"}));
}

TEST(AudioSource, OneShotsLeaveTheClipAloneAndPointPlayersRemoveThemselves) {
  Transcript t;
  auto* gun = source("Gun", {"idle", 10});
  gun->play_one_shot({"bang", 0.3f});
  EXPECT_EQ(gun->clip.name, "idle");
  EXPECT_TRUE(gun->is_playing());
  t.app.step_seconds(0.4);
  EXPECT_FALSE(gun->is_playing());

  AudioSource* at = AudioSource::play_clip_at_point({"pickup", 0.5f}, {1, 2, 3}, 0.75f);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(at->volume, 0.75f);
  EXPECT_EQ(at->spatial_blend, 1.0f);
  Handle<GameObject> carrier(&at->game_object());
  t.app.step_seconds(0.6);
  EXPECT_FALSE(carrier);
  EXPECT_EQ(AudioSource::play_clip_at_point({}, {0, 0, 0}), nullptr);
  EXPECT_EQ(t.take(), (Lines{"sound: bang", "sound: pickup"}));
  EXPECT_TRUE(sound_log()[1].one_shot == false && sound_log()[1].position == (Vec3{1, 2, 3}));
}

TEST(AudioListener, ActiveIsTheFirstEnabledOnAShownObject) {
  Application app;
  auto* walk = GameObject::create("FPSCam")->add_component<AudioListener>();
  auto* drive = GameObject::create("DriveCarCam")->add_component<AudioListener>();
  EXPECT_EQ(AudioListener::active(), walk);
  walk->set_enabled(false);
  EXPECT_EQ(AudioListener::active(), drive);
  drive->game_object().set_active(false);
  EXPECT_EQ(AudioListener::active(), nullptr);
}
