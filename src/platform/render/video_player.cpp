/*
 * Advances the clip's clock on each update while playing, and at the end either wraps or stops it
 * before raising the event.
 */
#include "platform/render/video_player.h"

#include "platform/core/app.h"

namespace engine {

void VideoPlayer::play() {
  if (!is_active_and_enabled()) return;
  playing_ = true;
}

void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0;
}

void VideoPlayer::on_enable() {
  if (play_on_awake) play();
}

void VideoPlayer::on_disable() { stop(); }

void VideoPlayer::update() {
  if (!playing_) return;
  time_ += app().time().unscaled_delta_time();
  // The slack lets a sum of frame times that rounding left just short of `length` count as the
  // end.
  if (time_ + 1e-9 < length) return;
  if (is_looping) {
    // Carries the overshoot into the next loop: 10.02 in a clip of 10 seconds goes on from 0.02.
    time_ = length > 0 ? time_ - length : 0;
  } else {
    playing_ = false;
    time_ = length;
  }
  // Raised last, so a handler that calls play() or stop() has the final word on the state.
  loop_point_reached.raise(*this);
}

}  // namespace engine
