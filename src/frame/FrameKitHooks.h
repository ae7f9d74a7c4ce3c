// Where the game plugs into the kits it runs on: the first-person player's death ends
// in the game over, and the outline highlight shows and hides the name label of the
// loot the player looks at. Sits on the walking player's object.
#pragma once

#include "platform/core/engine.h"

class FrameKitHooks : public engine::Component {
 public:
  // Plugs the outline's label hook in for the whole application (idempotent).
  static void InstallOutlineHook();
  // Makes the death of the kit's player on `player` end in the game over.
  static void InstallDeathHook(engine::GameObject& player);

  void awake() override;
};
