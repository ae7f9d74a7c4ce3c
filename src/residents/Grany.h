// The house owner of the town: the per-frame step of her state machine (destination
// refresh, facing the player while striking, the end of a chase and of her pauses) and
// her trigger contacts with the player's detection collider, wander points and doors.
#pragma once

#include "residents/Charactor.h"

class Grany : public Charactor {
 public:
  void awake() override;
  void CustomUpdate() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  static void declare_methods(engine::MethodTable& t) { Charactor::declare_methods(t); }

  // At most once a second while walking: arrival, the look-up's end, the destination.
  void SetDestination();

 private:
  float time = 0;
  float Staytime = 0;
  float playerStaytime = 0;
  engine::Handle<engine::GameObject> lastPoint;
};
