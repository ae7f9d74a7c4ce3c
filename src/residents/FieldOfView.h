// The sight cone of a character: five times a second it looks for target colliders
// within `viewRadius` and strictly inside half of `viewAngle` in front of its object,
// casts a line of sight to each against `obstacleMask`, and tells the character on the
// same object when the player comes into view and when he goes out of view.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

class FieldOfView : public engine::Component {
 public:
  // --- scene data and state, in declaration order ---------------------------------------
  float viewRadius = 10.0f;
  float viewAngle = 90.0f;
  engine::LayerMask targetMask = 0;
  engine::LayerMask obstacleMask = 0;
  // The objects (transforms) of the colliders the latest scan found in view.
  std::vector<engine::Handle<engine::GameObject>> visibleTargets;

  // The scan period.
  static constexpr float kScanDelay = 0.2f;

  void start() override;

  // The timed scan: wait `delay` of game time, scan, and again, until the object is
  // switched off.
  engine::Sequence FindTargetsWithDelay(float delay);
  // One scan.
  void FindVisibleTargets();

  static void declare_methods(engine::MethodTable& t);
};
