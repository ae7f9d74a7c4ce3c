// This game's steps in the first-person kit's player: while the use ray rests on a
// "Usable" object, show the use button with an icon that tells what using the object
// does, outline the object (which also shows its name label) and remember a looked-at
// door for the lock buttons; when the ray leaves, hide the button and the outline. The
// kit itself sends "PickUpItem" to the used object and each of its ancestors.
//
// Put it on the object that carries the kit's player; it plugs its steps into that
// player's hooks when it is created, keeping any hook set before it.
#pragma once

#include "platform/core/engine.h"
#include "platform/kits/first_person.h"

class ReferanceManager;

class LookAndUse : public engine::Component {
 public:
  // Set by the hub statement at the end of the player's first-frame set-up.
  engine::Handle<ReferanceManager> referanceManager;
  // The object whose outline this step switched on last; never cleared.
  engine::Handle<engine::GameObject> outLineObject;

  // The three steps (the kit's hooks call them).
  void HubStatement();
  void LookStep(engine::Collider& hit);
  void UsedStep(engine::Collider& used);
  void NormalCrosshairStep();

  void awake() override;
};
