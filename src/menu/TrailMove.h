// Keeps a trail renderer on a UI element: every frame the trail's object is put where
// the element is, carried from the screen into the world when the element is read as a
// screen point. A hidden element (by its own flag) leaves the trail where it is.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/trail_renderer.h"

class TrailMove : public engine::Component {
 public:
  // Scene data.
  engine::Handle<engine::TrailRenderer> _trailRenderer;
  engine::Handle<engine::GameObject> _targetObj;
  bool isFollowUI = true;

  void update() override;
};
