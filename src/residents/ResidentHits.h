// The game's additions to the first-person kit's weapon: a blow on the residents' layer
// reaches the house owner's or the pedestrian's damage step, and a breaking object's
// noise reaches the level controller, which tells the owners who can hear it.
#pragma once

namespace engine {
struct WeaponHit;
}

struct ResidentHits {
  // Plugs both in for the whole application (idempotent).
  static void Install();
  // The weapon-hit step on its own.
  static void OnResidentHit(const engine::WeaponHit& hit);
};
