// The pawn shop's sale desk: loot that comes to lie on it opens its sale viewer, and the
// desk button shows while loot rests there (gone at most 0.5 s after it is taken away).
#pragma once

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

class Detection : public engine::Component {
 public:
  // No hide of the desk button is pending.
  bool canSendReq = true;

  // Delayed by name, 0.5 s after loot was last seen resting on the desk.
  void HideSellbtn();

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  static void declare_methods(engine::MethodTable& t);
};
