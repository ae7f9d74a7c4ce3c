// The range trigger: a trigger volume on a direct child of a house owner (or of the
// policeman) that tells its parent when the player enters, stays in and leaves it. On
// the house-purchase trigger (tagged "Wood") it shows and hides the buy-house button.
#pragma once

#include "platform/core/engine.h"

class PlayerDetection : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  // Reached by the animation events of the animation on this object.
  void Attack();
  void Shout();

  static void declare_methods(engine::MethodTable& t);
};
