// The pawn shop's zone: while the player stands in it, the shop offers the bag-sale
// button (hand empty, something in the bag) or the two desk buttons (an item carried).
#pragma once

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

class PawnShop : public engine::Component {
 public:
  // A collider tagged "Player" is inside the zone.
  bool isPlayerReach = false;

  // Scene buttons: the sale list of the bag, and the hand item onto the desk.
  void ShowBagItemsForSale();
  void DropShowableIteminDesk();

  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  static void declare_methods(engine::MethodTable& t);

 private:
  void Leave();
  // The player's collider that came in: leaving the zone by getting into the car hides
  // it, which ends the contact without an exit report.
  engine::Handle<engine::Collider> player_;
};
