/*
 * Draws a rectangle with a hole as a ring of eight triangles and decides which touches it catches.
 * update watches the target and the camera, JudgeChange stores the target's position and size, and
 * on_populate_mesh builds the corners from the stored centre at the next fill. Touch filtering
 * does not use the mesh: it tests the target's own rectangle, even while nothing is drawn.
 */
#include "missions/HighLightTool.h"

#include <string>

#include "frame/ZLogManager.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// 1e-5 squared, as a 32-bit float: a smaller move or resize is no change.
constexpr float kChangeSqr = 9.9999994e-11f;

// Squared lengths are compared with a squared limit, which spares the square root.
bool changed(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() >= kChangeSqr; }
bool changed(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return d.x * d.x + d.y * d.y >= kChangeSqr;
}

std::string point_text(Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

void HighLightTool::declare_methods(engine::MethodTable& t) {
  t.add("SetHighLightTarget", &HighLightTool::SetHighLightTarget);
}

void HighLightTool::SetHighLightTarget(engine::GameObject* _buttonRect) {
  CanClick = true;
  _TargetRect = _buttonRect;
}

void HighLightTool::update() {
  engine::GameObject* target = _TargetRect.get();
  if (CurrentCamera.get() && target && target->active_self()) {
    if (!isValid_) {
      isValid_ = true;
      set_vertices_dirty();
    }
    JudgeChange();
    return;
  }
  // Marked dirty only on the change to not drawn; a fill that finds isValid_ clear leaves the mesh
  // empty.
  if (isValid_) set_vertices_dirty();
  isValid_ = false;
}

void HighLightTool::JudgeChange() {
  engine::GameObject* target = _TargetRect.get();
  engine::Camera* cam = CurrentCamera.get();
  if (!target || !cam) return;
  const Vec3 pos = target->transform().position();
  const Vec2 size = engine::ui::rect_of(*target).size;
  if (!changed(pos, _TargetPos) && !changed(size, _TargetSize)) return;
  _TargetPos = pos;
  _TargetSize = size;
  // The position goes from world to screen to the overlay's local units, the space in which the
  // outer corners are given too.
  const Vec2 screen = engine::ui::world_to_screen_point(cam, _TargetPos);
  engine::ui::screen_point_to_local_point_in_rectangle(game_object(), screen, cam, _TargetLocalPos);
  ZLogManager::Log("HighLightTool target " + point_text(_TargetLocalPos));
  set_vertices_dirty();
}

void HighLightTool::on_populate_mesh(engine::VertexHelper& vh) {
  vh.clear();
  if (!isValid_) return;
  UpdateVertexData();
  // The outer corners must go in first: they become vertices 0 to 3 and the hole 4 to 7, and
  // AddTriangles relies on that offset of 4.
  AddVert(vh, _outer);
  AddVert(vh, _inner);
  for (int side = 0; side < 4; ++side) AddTriangles(vh, side, 4);
}

void HighLightTool::UpdateVertexData() {
  const engine::ui::RectArea own{size, pivot};
  _outer = {Vec2(own.x_min(), own.y_min()), Vec2(own.x_min(), own.y_max()), Vec2(own.x_max(), own.y_max()),
            Vec2(own.x_max(), own.y_min())};
  // The hole takes the target's own size as it is now, centred on its pivot point.
  engine::GameObject* target = _TargetRect.get();
  const Vec2 t = target ? engine::ui::rect_of(*target).size : Vec2(0, 0);
  const Vec2 c = _TargetLocalPos;
  // A target of 100 by 40 centred on (10, 20) gives (-40, 0), (-40, 40), (60, 40) and (60, 0), in
  // the same corner order as _outer.
  _inner = {Vec2(c.x - t.x / 2, c.y - t.y / 2), Vec2(c.x - t.x / 2, c.y + t.y / 2), Vec2(c.x + t.x / 2, c.y + t.y / 2),
            Vec2(c.x + t.x / 2, c.y - t.y / 2)};
  ZLogManager::Log("HighLightTool hole " + point_text(_inner[0]) + " " + point_text(_inner[1]) + " " +
                   point_text(_inner[2]) + " " + point_text(_inner[3]));
}

void HighLightTool::AddVert(engine::VertexHelper& vh, const std::array<Vec2, 4>& corners) {
  const engine::Color32 c = engine::Color32::from(color);
  for (const Vec2& p : corners) vh.add_vert(engine::UIVertex{Vec3(p.x, p.y, 0), c, {}, {}, {}});
}

// Fills the strip between one outer edge and the matching hole edge. Side 0 gives (0, 1, 4) and
// (5, 4, 1); side 3 wraps round to corner 0 and gives (3, 0, 7) and (4, 7, 0).
void HighLightTool::AddTriangles(engine::VertexHelper& vh, int side, int corners) {
  const int i = side;
  const int j = (side + 1) % corners;
  vh.add_triangle(i, j, i + corners);
  vh.add_triangle(j + corners, i + corners, j);
}

bool HighLightTool::is_raycast_location_valid(Vec2 screen_point, const engine::Camera* event_camera) const {
  if (!CanClick) return true;
  const engine::GameObject* target = _TargetRect.get();
  // With the target gone there is no hole to let touches through, so all are caught.
  if (!target) return true;
  return !engine::ui::rectangle_contains_screen_point(*target, screen_point, event_camera);
}
