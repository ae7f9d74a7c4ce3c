// The house zones: a trigger volume over one house tells the level controller that the
// player is inside a house, and moves the police's drop-off marker to this house's
// drop-off point. `MakeTheLightOff` is the light volume: the player passing through it
// switches the house light and the policeman off.
#pragma once

#include <vector>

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

  // The player's colliders this volume holds now.
  bool HoldsPlayer() const;

 private:
  // Leaving one of two overlapping houses keeps the player in the other: each volume
  // knows the player's colliders inside it, and the flag is whether any volume does.
  void Refresh();
  std::vector<engine::Handle<engine::Collider>> inside_;
};

class MakeTheLightOff : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void LightOff(engine::Collider& other);
};
