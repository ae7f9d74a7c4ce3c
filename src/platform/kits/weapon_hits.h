// The kit's weapon blows and breakable objects. A blow reaches one collider with a hit
// point and a whole-number damage: a breakable object on it loses hit points, and a
// collider on the residents' layer is handed to the game's hook.
#pragma once

#include <functional>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace engine {

// What the kit reports of a blow: the collider, its layer, the hit point and the damage.
struct WeaponHit {
  Handle<Collider> collider;
  int layer = 0;
  Vec3 point;
  int damage = 0;
};

struct WeaponHits {
  // The layer whose hits the kit hands to `on_resident_hit`.
  static constexpr int kResidentLayer = 13;

  // A blow of the player's weapon on `target`. Hidden objects and switched-off colliders
  // take no blow; false then.
  static bool hit(Collider& target, Vec3 point, int damage);

  // The game's step at the end of the kit's handling of the residents' layer.
  static std::function<void(const WeaponHit&)>& on_resident_hit();
  // The game's step when a breakable object breaks, with the noise point (its x, its
  // `Vector3Y`, its z), before the break sound plays.
  static std::function<void(Vec3)>& on_break_noise();
};

class AudioSource;

// An object the weapon can break. The first blow that brings its hit points to 0 or
// below breaks it: with a sound source on it, the sound's pitch is randomised, the noise
// goes out and the break sound plays.
class BreakableObject : public Component {
 public:
  float health = 10.0f;
  // Height of the noise point the game is told.
  float Vector3Y = 10.79f;

  void take_damage(float amount);
  bool is_broken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace engine
