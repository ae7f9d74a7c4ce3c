// A trail renderer: the line its object leaves behind as it moves. It keeps the points
// the object passed through for `time` seconds of game time, a new point once the object
// has moved `min_vertex_distance` from the last; nothing is drawn.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  float time = 5;
  float min_vertex_distance = 0.1f;
  bool emitting = true;
  float start_width = 1;
  float end_width = 0;

  struct Point {
    Vec3 position;
    double at;  // game time when it was laid
  };
  // Oldest first.
  const std::vector<Point>& points() const { return points_; }
  int position_count() const { return static_cast<int>(points_.size()); }
  void clear() { points_.clear(); }

  void on_enable() override;
  void late_update() override;

 private:
  std::vector<Point> points_;
};

}  // namespace engine
