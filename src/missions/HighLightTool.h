// The tutorial highlight: an overlay in its own colour over its whole rectangle except a
// hole over one UI element, its target. While `CanClick` is set, touches inside the
// target pass through the overlay and touches anywhere else on it are caught; while it
// is clear the overlay catches every touch on its area.
//
// The hole follows the target: it is worked out again only when the target moves or
// changes size by more than about 1e-5, so the mesh is rebuilt on such a change and when
// the overlay is switched between drawn and not drawn, never every frame.
#pragma once

#include <array>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

class HighLightTool : public engine::Graphic, public engine::RaycastFilter {
 public:
  // --- scene data -------------------------------------------------------------------------
  bool CanClick = false;
  engine::Handle<engine::GameObject> _TargetRect;
  engine::Handle<engine::Camera> CurrentCamera;

  bool isValid() const { return isValid_; }
  void set_isValid(bool value) { isValid_ = value; }

  // Highlights `_buttonRect` and lets touches inside it through.
  void SetHighLightTarget(engine::GameObject* _buttonRect);

  void update() override;
  bool is_raycast_location_valid(engine::Vec2 screen_point, const engine::Camera* event_camera) const override;
  static void declare_methods(engine::MethodTable& t);

  // Corners of the overlay and of the hole at the last fill (bottom-left, top-left,
  // top-right, bottom-right), in the overlay's local units.
  const std::array<engine::Vec2, 4>& outer() const { return _outer; }
  const std::array<engine::Vec2, 4>& inner() const { return _inner; }

 protected:
  void on_populate_mesh(engine::VertexHelper& vh) override;

 private:
  void JudgeChange();
  void UpdateVertexData();
  void AddVert(engine::VertexHelper& vh, const std::array<engine::Vec2, 4>& corners);
  void AddTriangles(engine::VertexHelper& vh, int side, int corners);

  std::array<engine::Vec2, 4> _outer{};
  std::array<engine::Vec2, 4> _inner{};
  engine::Vec2 _TargetLocalPos{0, 0};
  engine::Vec3 _TargetPos{0, 0, 0};
  engine::Vec2 _TargetSize{0, 0};
  bool isValid_ = false;
};
