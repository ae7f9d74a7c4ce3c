#include "menu/TrailMove.h"

#include "platform/render/camera.h"
#include "platform/ui/ui.h"

void TrailMove::update() {
  engine::GameObject* target = _targetObj.get();
  engine::TrailRenderer* trail = _trailRenderer.get();
  if (!target || !trail || !target->active_self()) return;
  engine::Vec3 point = target->transform().position();
  if (isFollowUI) {
    const engine::Vec2 screen(point.x, point.y);
    // The conversion's answer is used as it is; a miss gives the origin.
    point = engine::Vec3::zero();
    engine::ui::screen_point_to_world_point_in_rectangle(*target, screen, engine::Camera::main(), point);
    point.z = 0;
  }
  trail->transform().set_position(point);
}
