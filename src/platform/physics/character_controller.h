// The walking character's body: an upright capsule that moves only when told to. Each
// move is swept against the solid colliders round it and slides along what it meets, so
// that walls, closed doors, furniture, vehicles and other people stop it; triggers never
// do, and neither does anything lower than the step offset above its feet (kerbs, door
// steps, the ground it stands on). What it already reaches into (a door swung into it)
// never holds it. It is itself a capsule collider, so that triggers see it and moving
// bodies run into it (see the contact rules in physics.h).
#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace engine {

class CharacterController : public CapsuleCollider {
 public:
  // What lies lower than this above the feet is stepped over.
  float step_offset = 0.3f;
  // The room kept between the capsule and what it slides along.
  float skin_width = 0.005f;
  // The layers whose solids stop it.
  LayerMask collision_mask = kAllLayers;

  CharacterController() { controller_ = true; }

  // Moves by `motion` now, sliding along what is in the way; the motion made. Colliders
  // of its own object and of the objects below it (what it carries) are passed.
  Vec3 move(Vec3 motion);
  // The last move was cut short by something solid.
  bool blocked() const { return blocked_; }
  // The solids that the last move met, in the order met.
  const std::vector<Handle<Collider>>& hits() const { return hits_; }
  // Velocity of the last move, while that move was in this frame or the one before;
  // zero otherwise.
  Vec3 velocity() const;

 private:
  std::vector<Handle<Collider>> hits_;
  Vec3 velocity_;
  int64_t moved_frame_ = -2;
  bool blocked_ = false;
};

}  // namespace engine
