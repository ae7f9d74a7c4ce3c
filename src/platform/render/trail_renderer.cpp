/*
 * Drops the points that are too old on each late update, then adds the current position if the
 * object has moved far enough.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/core/app.h"

namespace engine {

// Starts afresh, so no line joins the old place to the new one.
void TrailRenderer::on_enable() { points_.clear(); }

void TrailRenderer::late_update() {
  const double now = game_time();
  std::erase_if(points_, [&](const Point& p) { return now - p.at > time; });
  // Checked after the ageing, so a trail that stopped emitting still fades out.
  if (!emitting) return;
  const Vec3 here = transform().position();
  if (points_.empty() || Vec3::Distance(points_.back().position, here) >= min_vertex_distance) {
    points_.push_back({here, now});
  }
}

}  // namespace engine
