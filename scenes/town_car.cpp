// The town's part: the car's doors, trunk, seat and storage box.
// The frame (town.cpp) has already made every hub object; this part adds to them.
//
// The parked car faces north at (4, 0, 2). Its parts, in the car's own space:
//   - CarDoor, the driver's door on the left (-x) side, hinged at its front edge;
//   - DriverSeat behind it, where the player gets in (reachable once the door is open);
//   - TrunkLid over the trunk at the back (-z), hinged at its front edge;
//   - CarDikiTrunkForPaceItem, the trunk drop point, where carried items are put;
//   - CarBox, the storage box by the right rear wheel;
//   - CarBody, the body below the windows: solid, low enough that the use ray reaches
//     the seat, the trunk and the box over it.
// Everything of the car hangs below the root "car", so that its doors never count as
// the first house door the player opens.
#include "frame/ReferanceManager.h"
#include "platform/physics/collider.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"
#include "stealing/CarUsePoints.h"
#include "stealing/Door.h"

using engine::GameObject;
using engine::Vec3;

void TownBuilder::build_car() {
  town_loot::owner(*this);

  GameObject* car = object("car");
  for (auto* part : {hub->CarNonDriveable.get(), hub->carDrive.get(), hub->carCutScene.get()}) {
    if (part && !part->parent()) part->transform().set_parent(&car->transform(), true);
  }
  GameObject* parked = hub->CarNonDriveable.get();
  if (!parked) return;

  // The driver's door: the hand-over opens it, getting in and out works it.
  if (GameObject* door = hub->CarDoor.get()) {
    door->set_tag("Usable");
    auto* d = door->add_component<Door>();
    d->doorTyp = DoorType::CarDoor;
    d->isCarDoor = true;
    auto* panel = door->add_component<engine::BoxCollider>();
    panel->center = Vec3(0, 0, -0.5f);
    panel->size = Vec3(0.08f, 1.0f, 1.0f);
  }

  GameObject* seat = object("DriverSeat", parked, Vec3(-0.5f, 0.6f, 0));
  seat->set_tag("Usable");
  seat->add_component<GetInTheCar>();
  seat->add_component<engine::BoxCollider>()->size = Vec3(0.6f, 0.6f, 0.6f);

  // The trunk lid turns up about its front edge.
  GameObject* lid = object("TrunkLid", parked, Vec3(0, 1.0f, -1.5f));
  lid->set_tag("Usable");
  auto* lid_door = lid->add_component<Door>();
  lid_door->doorTyp = DoorType::CarTrunk;
  lid_door->isCar = true;
  auto* lid_panel = lid->add_component<engine::BoxCollider>();
  lid_panel->center = Vec3(0, 0, -0.6f);
  lid_panel->size = Vec3(1.4f, 0.05f, 1.2f);

  // The trunk drop point can be used only while an item is carried.
  if (GameObject* point = hub->CarDikiTrunkForPaceItem.get()) {
    point->set_tag("Usable");
    point->add_component<PlaceItemInCar>();
    auto* box = point->add_component<engine::BoxCollider>();
    box->size = Vec3(1.2f, 0.5f, 0.9f);
    box->set_enabled(false);
  }

  GameObject* shell = object("CarBody", parked, Vec3(0, 0.4f, 0));
  shell->add_component<engine::BoxCollider>()->size = Vec3(1.8f, 0.4f, 4.2f);

  GameObject* storage = object("CarBox", parked, Vec3(1.2f, 0.6f, -1.2f));
  storage->set_tag("Usable");
  storage->add_component<CARbOX>();
  storage->add_component<engine::BoxCollider>()->size = Vec3(0.4f, 0.4f, 0.6f);
}
