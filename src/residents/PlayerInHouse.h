// The house zones: a trigger volume over one house tells the level controller that the
// player is inside a house, and moves the police's drop-off marker to this house's
// drop-off point. `MakeTheLightOff` is the light volume: any collider passing through it
// switches the house light and the policeman off.
#pragma once

#include "platform/core/engine.h"

namespace engine {
class Collider;
}

class PlayerInHouse : public engine::Component {
 public:
  // The drop-off point of this house.
  engine::Vec3 policeCarPos;

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
};

class MakeTheLightOff : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void LightOff();
};
