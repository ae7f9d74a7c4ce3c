// Audio sources and listeners. Nothing is heard: a source keeps the state the game
// reads and sets (clip, volume, pitch, loop, playing) and, each time a sound starts,
// prints "sound: <clip or object name>" to the transcript and tells the sound hook, if
// one is set. Nothing keeps what has played. Sounds run on the unscaled clock, as audio
// ignores the time scale.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 1.0f;  // seconds at pitch 1

  AudioClip() = default;
  AudioClip(std::string n, float len = 1.0f) : name(std::move(n)), length(len) {}  // NOLINT
  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
};

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  // Starts playing whenever the source is switched on.
  bool play_on_awake = false;
  float spatial_blend = 0.0f;  // 0: flat, 1: fully positional
  float min_distance = 1.0f;
  float max_distance = 500.0f;
  AudioRolloffMode rolloff_mode = AudioRolloffMode::Logarithmic;

  // Plays the clip from the start (again, when it was playing). A source switched off
  // or on a hidden object plays nothing.
  void play();
  void stop();
  void pause();
  void unpause();
  // Plays a clip over whatever is playing, without changing `clip`.
  void play_one_shot(const AudioClip& shot, float volume_scale = 1.0f);
  // The kit's positional one-shot player: a temporary source at `position` that plays
  // `shot` once and is removed when it ends. Null for an empty clip.
  static AudioSource* play_clip_at_point(const AudioClip& shot, Vec3 position, float volume = 1.0f,
                                         float pitch = 1.0f, float spatial_blend = 1.0f, float min_distance = 1.0f,
                                         float max_distance = 500.0f);

  // The clip or a one-shot is sounding now. A clip that does not loop ends after its
  // length divided by the pitch.
  bool is_playing() const;
  bool is_paused() const { return paused_; }
  // What the transcript calls this source's clip: its name, or the object's name when
  // the source has none.
  std::string sound_name() const;

  void on_enable() override;
  void on_disable() override;

 private:
  static double seconds_for(const AudioClip& c, float pitch);
  void announce(const std::string& name, bool one_shot);

  bool playing_ = false;
  bool paused_ = false;
  double end_time_ = 0;       // unscaled time the clip ends (when not looping)
  double paused_left_ = 0;    // what was left of the clip when paused
  std::vector<double> shots_; // end times of running one-shots
};

// The ears of the scene; the game switches between the walking and the driving one.
class AudioListener : public Component {
 public:
  // The first enabled listener on a shown object, in creation order; null when none.
  static AudioListener* active();
};

// A sound that has started.
struct SoundEvent {
  std::string name;         // as printed after "sound: "
  std::string source;       // the source's object name
  double game_time = 0;
  Vec3 position;
  bool one_shot = false;
};

// Called with every sound that starts in the current application, for whoever watches
// the audio; an empty hook (the default) hears nothing. Returns the hook it replaces.
using SoundHook = std::function<void(const SoundEvent&)>;
SoundHook set_sound_hook(SoundHook hook);

class Application;

// The sounds started while it lives, oldest first: a test switches the record on by
// making one (after its application) and off by letting it go. It keeps the first
// `capacity` of them.
class SoundRecord {
 public:
  explicit SoundRecord(size_t capacity = 100000);
  ~SoundRecord();
  SoundRecord(const SoundRecord&) = delete;
  SoundRecord& operator=(const SoundRecord&) = delete;

  const std::vector<SoundEvent>& events() const { return events_; }
  size_t size() const { return events_.size(); }
  // The names of the sounds from the `since`-th on.
  std::vector<std::string> names_since(size_t since = 0) const;
  // How many of those names are `name`.
  int count_since(size_t since, const std::string& name) const;

 private:
  std::vector<SoundEvent> events_;
  size_t capacity_;
  Application* app_;
  SoundHook previous_;
};

}  // namespace engine
