// The town's part: the house to rob, its doors, locks, cabinets and loot.
// The frame (town.cpp) has already made every hub object; this part adds to them.
//
// The house stands from z = 30 to z = 50 and x = -10 to 10, its front door at (0, 0, 30)
// facing south toward the road. Inside (world positions):
//   - the living room (z 30 to 40): the TV (big) on its stand, a table with a laptop, a
//     magazine and cash, speakers, a painting on the west wall and a sideboard drawer
//     with a wallet in it;
//   - the inner door at (0, 0, 40), not locked, into the back rooms;
//   - the kitchen (west, z 40 to 50): "Kitchen Cabinet NEW" with two doors, a pantry
//     door, a drawer holding a fork and knife and some cash, and a mug and a bowl on
//     its shelf;
//   - the bedroom (east, z 40 to 50): a safe (locked, with its own lock close-up) with
//     cash, a desk with the PC, a guitar, a second TV and a statue.
// The front door is locked: its lock close-up opens after the unlock button is held for
// 5 s, or the handle on its inside opens it for good. The house doors are solid where
// their leaves stand, and each has a volume round its hinge through which the owner,
// walking up to the door, opens it and, walking on, closes it behind her.
#include "platform/physics/collider.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"
#include "stealing/Door.h"
#include "stealing/StealableItem.h"

using engine::GameObject;
using engine::Vec3;
using town_loot::add_cash;
using town_loot::add_door;
using town_loot::add_loot;

void make_walk_through_door(Door* door, float width) {
  if (auto* leaf = door->get_component<engine::BoxCollider>()) leaf->navigation = engine::NavArea::Door;
  // Square round the hinge, so that it covers the same ground however the leaf stands,
  // and clear of the floor, so that it touches no more of the house than it must.
  auto* reach = door->game_object().add_component<engine::BoxCollider>();
  reach->is_trigger = true;
  const float side = 2 * (width + 1.3f);
  reach->center = Vec3(0, 1.15f, 0);
  reach->size = Vec3(side, 1.7f, side);
}

void TownBuilder::build_house() {
  town_loot::owner(*this);

  GameObject* house = object("House", nullptr, Vec3(0, 0, 30));

  // Floors, so that dropped loot comes to rest.
  GameObject* floor = object("HouseFloor", house, Vec3(0, -0.5f, 10));
  floor->add_component<engine::BoxCollider>()->size = Vec3(20, 1, 20);
  GameObject* yard = object("Ground", nullptr, Vec3(0, -0.5f, 0));
  yard->add_component<engine::BoxCollider>()->size = Vec3(200, 1, 58);

  // The lock close-up's buttons act on the door looked at last: holding the unlock
  // button works the lock, the exit button leaves the close-up.
  if (GameObject* unlock = hub->openLock.get()) {
    auto* pointer = unlock->get_component<engine::PointerEvents>();
    if (!pointer) pointer = unlock->add_component<engine::PointerEvents>();
    if (pointer->pointer_down.persistent_count() == 0) {
      pointer->pointer_down.add_persistent(level, "OnPointerDownForLOckOpen");
      pointer->pointer_up.add_persistent(level, "OnPointerUpForLOckOpen");
    }
  }
  if (GameObject* exit = hub->ExitopenLock.get()) {
    if (auto* b = exit->get_component<engine::Button>(); b && b->on_click.persistent_count() == 0) {
      b->on_click.add_persistent(level, "OnPointerUpForLOckOpen");
    }
  }

  // --- front door (locked) and its inside handle ----------------------------------------
  // Hinged at its west edge; it swings inward (north).
  Door* front = add_door(house, "FrontDoor", Vec3(-0.6f, 0, 0), 1.2f, 2.2f, true);
  front->doorDiraction = -1;
  make_walk_through_door(front, 1.2f);
  GameObject* handle = object("FrontDoorInsideHandle", &front->game_object(), Vec3(1.0f, 1.0f, 0.12f));
  handle->set_tag("Usable");
  handle->add_component<OenDoorFROMInSide>();
  handle->add_component<engine::BoxCollider>()->size = Vec3(0.12f, 0.12f, 0.1f);

  // --- living room ------------------------------------------------------------------------
  GameObject* living = object("LivingRoom", house, Vec3(0, 0, 5));
  add_loot(*this, living, "TV", 0, Vec3(3, 1.0f, 1));
  GameObject* table = object("LivingRoomTable", living, Vec3(-3, 0, -1));
  add_loot(*this, table, "Laptop", 1, Vec3(0, 0.8f, 0));
  add_loot(*this, table, "Magazine", 7, Vec3(0.6f, 0.8f, 0.3f));
  add_cash(*this, table, "Cash", 150, Vec3(-0.5f, 0.8f, -0.3f));
  add_loot(*this, living, "Speakers", 3, Vec3(4, 0.5f, -2));
  // The painting hangs on a scaled wall mount; once taken it lies in the world at scale 1.
  GameObject* mount = object("PaintingMount", living, Vec3(-9.8f, 1.6f, 0));
  mount->transform().set_local_scale(Vec3(2, 2, 2));
  add_loot(*this, mount, "Painting", 9, Vec3(0, 0, 0));

  GameObject* sideboard = object("SideboardDrawer", living, Vec3(6, 0.55f, 3));
  sideboard->set_tag("Usable");
  auto* sideboard_drawer = sideboard->add_component<NormalDrwors>();
  sideboard_drawer->openPos = Vec3(6, 0.55f, 2.5f);
  auto* sideboard_front = sideboard->add_component<engine::BoxCollider>();
  sideboard_front->center = Vec3(0, 0, -0.25f);
  sideboard_front->size = Vec3(0.8f, 0.2f, 0.05f);
  add_loot(*this, sideboard, "wallet", 21, Vec3(0, 0.15f, 0.05f), true);

  // --- inner door -------------------------------------------------------------------------
  Door* inner = add_door(house, "InnerDoor", Vec3(-0.6f, 0, 10), 1.2f, 2.2f, false);
  inner->doorDiraction = -1;
  make_walk_through_door(inner, 1.2f);

  // --- kitchen ----------------------------------------------------------------------------
  // A root of its own: its doors never count as the first house door opened.
  GameObject* cabinet = object("Kitchen Cabinet NEW", nullptr, Vec3(-6, 0, 48));
  GameObject* body = object("CabinetBody", cabinet, Vec3(0, 0.9f, 0));
  // Drawers slide along their parent's y axis; the body turns it to point into the room.
  body->transform().set_local_euler_angles(Vec3(90, 0, 0));
  GameObject* drawer = object("CabinetDrawer", body, Vec3(0, 0.5f, 0));
  drawer->set_tag("Usable");
  auto* drawer_part = drawer->add_component<kitchenDoor>();
  drawer_part->isDrwer = true;
  drawer->add_component<engine::BoxCollider>()->size = Vec3(0.8f, 0.05f, 0.2f);
  add_loot(*this, drawer, "ForkKnife", 20, Vec3(-0.2f, 0.2f, -0.1f), true);
  add_cash(*this, drawer, "DrawerCash", 75, Vec3(0.2f, 0.2f, -0.1f), true);

  GameObject* left = object("CabinetDoorLeft", cabinet, Vec3(-0.45f, 1.6f, -0.3f));
  left->set_tag("Usable");
  left->transform().set_local_euler_angles(Vec3(100, 90, 90));
  auto* left_door = left->add_component<kitchenDoor>();
  left_door->isLeft = true;
  left->add_component<engine::BoxCollider>()->size = Vec3(0.05f, 0.8f, 0.45f);
  GameObject* right = object("CabinetDoorRight", cabinet, Vec3(0.45f, 1.6f, -0.3f));
  right->set_tag("Usable");
  right->transform().set_local_euler_angles(Vec3(80, 90, 90));
  right->add_component<kitchenDoor>();
  right->add_component<engine::BoxCollider>()->size = Vec3(0.05f, 0.8f, 0.45f);

  GameObject* shelf = object("CabinetShelf", cabinet, Vec3(0, 2.3f, -0.1f));
  add_loot(*this, shelf, "CoffeeMug", 22, Vec3(-0.3f, 0, 0));
  add_loot(*this, shelf, "Bowl", 16, Vec3(0.3f, 0, 0));

  Door* pantry = add_door(cabinet, "PantryDoor", Vec3(1.2f, 0, -0.3f), 0.6f, 2.0f, false);
  pantry->doorTyp = DoorType::KichanTableDoor;

  // --- bedroom ----------------------------------------------------------------------------
  GameObject* bedroom = object("Bedroom", house, Vec3(5, 0, 15));
  GameObject* safe = object("Safe", bedroom, Vec3(3, 0, 3));
  // The safe's door turns about its own z axis; laid on its back it swings sideways.
  Door* safe_door = add_door(safe, "SafeDoor", Vec3(-0.4f, 0.9f, -0.4f), 0.8f, 0.8f, true);
  safe_door->IsSafe = true;
  safe_door->doorTyp = DoorType::KichanTableDoor;
  safe_door->transform().set_local_euler_angles(Vec3(0, 0, 0));
  add_cash(*this, safe, "SafeCash", 500, Vec3(0, 1.2f, 0));

  GameObject* desk = object("Desk", bedroom, Vec3(-2, 0, 3));
  add_loot(*this, desk, "PC-Unit", 11, Vec3(0, 1.0f, 0));
  add_loot(*this, bedroom, "Guitar", 37, Vec3(-4, 0.6f, -2));
  add_loot(*this, bedroom, "BedroomTV", 0, Vec3(1, 1.0f, -3));
  add_loot(*this, bedroom, "Statue", 12, Vec3(0, 0.9f, 4));
}
