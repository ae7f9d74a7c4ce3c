// The video player: a clip that plays for its length and raises the end-of-clip event.
// Nothing is shown; the clock is real (unscaled) time, as a video keeps playing while
// the game's time scale is 0.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace engine {

class VideoPlayer : public Component {
 public:
  std::string clip;
  double length = 0;  // seconds
  bool is_looping = false;
  bool play_on_awake = false;

  // Raised each time the clip reaches its end (each loop, when looping).
  Event<void(VideoPlayer&)> loop_point_reached;

  void play();
  void pause();
  void stop();
  bool is_playing() const { return playing_; }
  double time() const { return time_; }

  void on_enable() override;
  void update() override;
  void on_disable() override;

 private:
  bool playing_ = false;
  double time_ = 0;
};

}  // namespace engine
