// Audio sources: what starts, what the transcript prints, how long a sound lasts, and
// who hears of it.
#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {
// Runs sources in a live application and watches them through the printed lines, the sound events
// and is_playing as game time is stepped. The fixture points the transcript sink at its own list,
// and take() empties that list, so a check sees just the lines since the last take. The sink holds
// the fixture's address, so a fixture must stay where it was built. Sound events travel
// separately, through a hook that a SoundRecord listens on while it lives.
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
  SoundRecord sounds;
  auto* door = source("HomeDoor", {"door_creak", 0.5f});
  auto* siren = source("Siren", {"siren", 0.5f});
  siren->loop = true;
  // With no clip name, the printed line falls back on the object's name.
  auto* nameless = source("DeathSound");

  door->play();
  siren->play();
  nameless->play();
  EXPECT_EQ(t.take(), (Lines{"sound: door_creak", "sound: siren", "sound: DeathSound"}));
  EXPECT_TRUE(door->is_playing());
  // The clip lasts 0.5 s: at 0.45 s the door still plays, at 0.55 s it has ended.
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
  // At pitch 2 the 0.5 s clip lasts 0.25 s. Restarted at 0.2 s, the door still plays 0.2 s later,
  // though 0.4 s have passed since the first play; another 0.1 s makes 0.3 s and ends it.
  door->play();
  t.app.step_seconds(0.2);
  EXPECT_TRUE(door->is_playing());
  t.app.step_seconds(0.1);
  EXPECT_FALSE(door->is_playing());
  EXPECT_EQ(t.take(), (Lines{"sound: door_creak", "sound: door_creak"}));
  // Three first plays and two replays of the door; the siren's loops add no event.
  ASSERT_EQ(sounds.size(), 5u);
  EXPECT_EQ(sounds.events()[0].source, "HomeDoor");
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
  // Drops the line printed by b's play above, so the next check sees only the start made by
  // switching on.
  t.take();
  b->game_object().set_active(true);
  EXPECT_EQ(t.take(), (Lines{"sound: b"}));
}

TEST(AudioSource, OneShotsLeaveTheClipAloneAndPointPlayersRemoveThemselves) {
  Transcript t;
  SoundRecord sounds;
  auto* gun = source("Gun", {"idle", 10});
  // The source counts as playing for the shot's 0.3 s; its own 10 s clip was never started.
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
  // After the 0.5 s clip the carrier object is destroyed and the raw pointer dangles, so the
  // handle is what can still be asked.
  Handle<GameObject> carrier(&at->game_object());
  t.app.step_seconds(0.6);
  EXPECT_FALSE(carrier);
  EXPECT_EQ(AudioSource::play_clip_at_point({}, {0, 0, 0}), nullptr);
  EXPECT_EQ(t.take(), (Lines{"sound: bang", "sound: pickup"}));
  EXPECT_TRUE(sounds.events()[0].one_shot && !sounds.events()[1].one_shot);
  EXPECT_EQ(sounds.events()[1].position, (Vec3{1, 2, 3}));
}

// A record hears the sounds of its own lifetime, up to its capacity, and hands each on
// to the hook it found; once it goes, that hook is back.
TEST(SoundRecord, HearsWhileItLivesAndPassesEachSoundOn) {
  Application app;
  auto* src = source("Radio", {"song", 0.1f});
  src->play();
  std::vector<std::string> heard;
  set_sound_hook([&heard](const SoundEvent& e) { heard.push_back(e.name + " from " + e.source); });
  {
    SoundRecord record(2);
    EXPECT_EQ(record.size(), 0u) << "nothing from before it";
    // The record has room for two, so "c" is not kept, yet it still reaches the outer hook.
    for (const char* shot : {"a", "b", "c"}) src->play_one_shot({shot});
    EXPECT_EQ(record.names_since(), (Lines{"a", "b"}));
    EXPECT_EQ(record.count_since(1, "b"), 1);
  }
  src->play();
  EXPECT_EQ(heard, (Lines{"a from Radio", "b from Radio", "c from Radio", "song from Radio"}));
}

// Nobody watching, nothing is kept of what has played, however long the game runs.
TEST(AudioSource, WhatHasPlayedIsNotKept) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator does not count the heap";
#else
  Application app;
  auto* src = source("Footsteps", {"step", 0.01f});
  auto heap = [] {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // small blocks, and the large ones mapped apart
  };
  // Warms up first, so that storage set up by the early plays is not counted as growth per sound.
  for (int i = 0; i < 1000; ++i) src->play();
  const size_t before = heap();
  for (int i = 0; i < 100000; ++i) src->play();
  EXPECT_LT(heap(), before + 100000) << "about a byte a sound at most";
#endif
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
