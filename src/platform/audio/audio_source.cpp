/*
 * Models sound as end times on the unscaled clock: starting a clip or a one-shot stores when it
 * will end, and is_playing() compares that with the present, so no per-frame update is needed. The
 * main clip has one end time and can be paused, while one-shots keep a list of their own. Both
 * kinds of start go through announce(), which calls the application's sound hook and then writes
 * the transcript line. SoundRecord listens by putting itself in front of the hook already set.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/app.h"

namespace engine {

namespace {
struct SoundWatch {
  SoundHook hook;
};
}  // namespace

SoundHook set_sound_hook(SoundHook hook) { return std::exchange(app().global<SoundWatch>().hook, std::move(hook)); }

SoundRecord::SoundRecord(size_t capacity) : capacity_(capacity), app_(&app()) {
  previous_ = set_sound_hook([this](const SoundEvent& e) {
    // Past the capacity new sounds are no longer stored, but the earlier hook still gets them.
    if (events_.size() < capacity_) events_.push_back(e);
    if (previous_) previous_(e);
  });
}

SoundRecord::~SoundRecord() {
  // The hook belongs to the application the record was made in, so it is put back only while that
  // one is current. Nested records must end in reverse order, because this overwrites whatever
  // hook is set now.
  if (Application::exists() && &Application::current() == app_) app_->global<SoundWatch>().hook = std::move(previous_);
}

std::vector<std::string> SoundRecord::names_since(size_t since) const {
  std::vector<std::string> out;
  for (size_t i = since; i < events_.size(); ++i) out.push_back(events_[i].name);
  return out;
}

int SoundRecord::count_since(size_t since, const std::string& name) const {
  int n = 0;
  for (size_t i = since; i < events_.size(); ++i) n += events_[i].name == name;
  return n;
}

// The sign of the pitch is ignored and its size is at least 0.01, which avoids a division by zero:
// a clip of 1 second lasts 0.5 at pitch 2 or -2, and 100 at pitch 0.
double AudioSource::seconds_for(const AudioClip& c, float pitch) {
  float p = std::max(std::fabs(pitch), 0.01f);
  return std::max(0.0f, c.length) / p;
}

std::string AudioSource::sound_name() const { return clip.empty() ? game_object().name() : clip.name; }

void AudioSource::announce(const std::string& name, bool one_shot) {
  if (const SoundHook& hook = app().global<SoundWatch>().hook) {
    hook({name, game_object().name(), game_time(), transform().position(), one_shot});
  }
  say("sound: " + name);
}

void AudioSource::play() {
  if (!is_active_and_enabled()) return;
  playing_ = true;
  paused_ = false;
  // Fixed with the pitch of this moment; a later change of pitch does not move the end.
  end_time_ = unscaled_time() + seconds_for(clip, pitch);
  announce(sound_name(), false);
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  shots_.clear();
}

void AudioSource::pause() {
  // is_playing() is also true for a one-shot alone, hence the second test. One-shots run on
  // through a pause.
  if (!is_playing() || !playing_) return;
  paused_ = true;
  paused_left_ = loop ? 0 : end_time_ - unscaled_time();
}

void AudioSource::unpause() {
  if (!paused_) return;
  paused_ = false;
  // A clip due to end at 10 and paused at 7 has 3 left; resumed at 20, it ends at 23.
  end_time_ = unscaled_time() + paused_left_;
}

void AudioSource::play_one_shot(const AudioClip& shot, float volume_scale) {
  (void)volume_scale;
  if (shot.empty() || !is_active_and_enabled()) return;
  double now = unscaled_time();
  // Ended one-shots are dropped here, which keeps the list from growing with every shot.
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [now](double end) { return end <= now; }), shots_.end());
  shots_.push_back(now + seconds_for(shot, pitch));
  announce(shot.name, true);
}

AudioSource* AudioSource::play_clip_at_point(const AudioClip& shot, Vec3 position, float volume, float pitch,
                                             float spatial_blend, float min_distance, float max_distance) {
  if (shot.empty()) return nullptr;
  GameObject* go = GameObject::create("One shot audio");
  go->transform().set_position(position);
  auto* src = go->add_component<AudioSource>();
  src->clip = shot;
  src->volume = volume;
  src->pitch = pitch;
  src->spatial_blend = spatial_blend;
  src->min_distance = min_distance;
  src->max_distance = max_distance;
  // Clip and pitch must be set before this call, which computes the end time from them.
  src->play();
  // Removed once it has sounded (game time: a paused game keeps it a little longer).
  destroy(go, std::max(seconds_for(shot, pitch), 1.0 / 60.0));
  return src;
}

bool AudioSource::is_playing() const {
  double now = unscaled_time();
  if (playing_ && !paused_ && (loop || now < end_time_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [now](double end) { return now < end; });
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

// Disabling also ends one-shots and forgets a pause, so a source enabled again starts over or
// stays silent, depending on play_on_awake.
void AudioSource::on_disable() { stop(); }

AudioListener* AudioListener::active() {
  for (AudioListener* l : find_objects_of_type<AudioListener>()) {
    if (l->enabled()) return l;
  }
  return nullptr;
}

}  // namespace engine
