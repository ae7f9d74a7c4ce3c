// The parked car's three use points: the driver's door (get in), the trunk drop point
// (put the carried item into the trunk) and the storage box (open the storage panel).
// Each answers the "PickUpItem" message of the look-and-use step.
#pragma once

#include "platform/core/engine.h"

class GetInTheCar : public engine::Component {
 public:
  // Gets into the car, or asks to put the carried item into the trunk first.
  void PickUpItem();
  static void declare_methods(engine::MethodTable& t);
};

class PlaceItemInCar : public engine::Component {
 public:
  // The carried item into the trunk.
  void PickUpItem();
  static void declare_methods(engine::MethodTable& t);
};

class CARbOX : public engine::Component {
 public:
  // Opens the storage panel.
  void PickUpItem();
  static void declare_methods(engine::MethodTable& t);
};
