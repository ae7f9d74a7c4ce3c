// Game time (scaled, double precision), unscaled time, frame delta and frame count.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }
  float delta_time() const { return delta_time_; }
  float unscaled_delta_time() const { return unscaled_delta_time_; }
  int64_t frame_count() const { return frame_count_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
  // The real time one frame stands for (1/60 s by default).
  double fixed_frame() const { return fixed_frame_; }
  void set_fixed_frame(double seconds) { fixed_frame_ = seconds > 0 ? seconds : fixed_frame_; }

  // Starts a new frame: advances every clock by one fixed frame.
  void advance() {
    ++frame_count_;
    unscaled_delta_time_ = static_cast<float>(fixed_frame_);
    unscaled_time_ += fixed_frame_;
    double scaled = fixed_frame_ * time_scale_;
    delta_time_ = static_cast<float>(scaled);
    time_ += scaled;
  }

 private:
  double time_ = 0;
  double unscaled_time_ = 0;
  float delta_time_ = 0;
  float unscaled_delta_time_ = 0;
  int64_t frame_count_ = 0;
  float time_scale_ = 1;
  double fixed_frame_ = 1.0 / 60.0;
};

}  // namespace engine
