// The town's part: the pawn shop, its zone, sale desk and buttons, the road to it from
// the house, and the controls of the loot panels (inventory, item viewer, storage box).
// The frame (town.cpp) has already made every hub object; this part adds to them.
//
// The shop stands east along the road, x = 60 to 70, z = -4 to 10, its door in the west
// wall at (60, 0, 0). Inside:
//   - PawnShopZone, the trigger over the whole shop floor: the sale buttons show while
//     the player stands in it;
//   - PawnShopDesk, the sale desk at (64, 0, 4.5): its top (where a placed item comes to
//     rest, below the hub's showableItemParentPawn at (64, 1, 4)) and DeskZone, the
//     trigger just above the top that notices loot lying there;
//   - PawnShopCounter (62, 0, 3), the place in front of the desk.
// The road runs from the house's gate (RoadAtHouse, 4, 0, 20) south past the parked car
// (RoadStart, 4, 0, -6) and east to the shop's car park (PawnShopParking, 54, 0, -6).
// CarTrunkStand, behind the parked car, is where the player stands at its trunk.
#include <functional>

#include "frame/ReferanceManager.h"
#include "platform/kits/minimap.h"
#include "platform/physics/collider.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"
#include "stealing/Detection.h"
#include "stealing/PawnShop.h"
#include "stealing/StealManager.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The button on `h`, made when the object has none.
engine::Button* button_on(const engine::Handle<GameObject>& h) {
  GameObject* g = h.get();
  if (!g) return nullptr;
  auto* b = g->get_component<engine::Button>();
  return b ? b : g->add_component<engine::Button>();
}

// Clicking `b` runs `method` on the loot owner.
void on_click(engine::Button* b, StealManager* owner, void (StealManager::*method)()) {
  if (!b || !owner) return;
  engine::Handle<StealManager> h(owner);
  b->on_click.add_listener([h, method] {
    if (StealManager* s = h.get()) (s->*method)();
  });
}

}  // namespace

void TownBuilder::build_pawnshop() {
  StealManager* owner = town_loot::owner(*this);

  // --- the road ------------------------------------------------------------------------
  GameObject* road = object("Road");
  object("RoadAtHouse", road, Vec3(4, 0, 20));
  object("RoadStart", road, Vec3(4, 0, -6));
  object("RoadCorner", road, Vec3(30, 0, -6));
  object("PawnShopParking", road, Vec3(54, 0, -6));
  // Where the player stands to reach into the parked car's trunk, wherever it is parked.
  if (GameObject* parked = hub->CarNonDriveable.get()) object("CarTrunkStand", parked, Vec3(0, 0, -3.2f));

  // --- the shop --------------------------------------------------------------------------
  GameObject* shop = object("PawnShop", nullptr, Vec3(65, 0, 3));
  GameObject* floor = object("PawnShopFloor", shop, Vec3(0, -0.5f, 0));
  floor->add_component<engine::BoxCollider>()->size = Vec3(10, 1, 14);
  GameObject* zone = object("PawnShopZone", shop, Vec3(0, 1.5f, 0));
  auto* zone_box = zone->add_component<engine::BoxCollider>();
  zone_box->is_trigger = true;
  zone_box->size = Vec3(10, 3, 14);
  auto* pawn = zone->add_component<PawnShop>();
  object("PawnShopDoor", shop, Vec3(-5, 0, -3));
  object("PawnShopCounter", shop, Vec3(-3, 0, 0));

  GameObject* sign = object("PawnShopSign", shop, Vec3(-5, 3, -3));
  sign->add_component<engine::Canvas>()->render_mode = engine::Canvas::RenderMode::WorldSpace;
  text("PawnShopSignText", sign, "Pawn Shop");
  // The "$" on the minimap.
  if (engine::MinimapIcon* icon = map_icon(shop, engine::Color::yellow())) {
    if (engine::Image* picture = icon->icon_image.get()) picture->sprite = engine::Sprite("$");
  }

  // The sale desk: a solid top for a placed item to rest on and, just above it, the
  // trigger that notices what lies there.
  // Its top (0.75 high) lies below the lowest point of every big item at its desk pose,
  // so that a placed item comes to rest on it.
  GameObject* desk = object("PawnShopDesk", nullptr, Vec3(64, 0, 4.5f));
  GameObject* top = object("PawnShopDeskTop", desk, Vec3(0, 0.375f, 0));
  top->add_component<engine::BoxCollider>()->size = Vec3(2, 0.75f, 3);
  GameObject* desk_zone = object("DeskZone", desk, Vec3(0, 1.15f, 0));
  auto* desk_box = desk_zone->add_component<engine::BoxCollider>();
  desk_box->is_trigger = true;
  desk_box->size = Vec3(2, 0.8f, 3);
  desk_zone->add_component<Detection>();
  if (!hub->showableItemParentPawn) hub->showableItemParentPawn = object("showableItemParentPawn", nullptr, Vec3(64, 1, 4));

  // --- the shop's buttons ------------------------------------------------------------------
  if (auto* b = button_on(hub->BagItemsPawn)) b->on_click.add_persistent(pawn, "ShowBagItemsForSale");
  for (auto* field : {&hub->ShowableItemsDropPawn, &hub->ShowableItemsDropPawn1}) {
    if (auto* b = button_on(*field)) b->on_click.add_persistent(pawn, "DropShowableIteminDesk");
  }

  // --- the loot panels' controls -------------------------------------------------------------
  on_click(button_on(hub->inventoryButton), owner, &StealManager::onInventoryBtnClick);
  if (GameObject* panel = hub->inventoryPanel.get()) {
    engine::Transform* close = panel->transform().find("InventoryCloseBtn");
    engine::Button* b = close ? close->game_object().get_component<engine::Button>()
                              : button("InventoryCloseBtn", panel);
    on_click(b, owner, &StealManager::onInventoryCloseBtnClick);
  }
  if (GameObject* notice = hub->EmptyDiaLog.get()) {
    engine::Transform* close = notice->transform().find("EmptyDiaLogCloseBtn");
    engine::Button* b = close ? close->game_object().get_component<engine::Button>()
                              : button("EmptyDiaLogCloseBtn", notice);
    on_click(b, owner, &StealManager::onEmptyDiaLogCloseBtnClick);
  }
  if (GameObject* info = hub->InfoPanel.get()) {
    if (engine::Transform* back = info->transform().find("InfoBackBtn")) {
      on_click(back->game_object().get_component<engine::Button>(), owner, &StealManager::onBackBtnClick);
    }
  }
  if (GameObject* storage = hub->StoragePannel.get()) {
    if (engine::Transform* back = storage->transform().find("StorageBackBtn")) {
      on_click(back->game_object().get_component<engine::Button>(), owner, &StealManager::OnStorageBackBtnclick);
    }
  }

  checks.push_back([](const TownBuilder& t, std::vector<std::string>& errors) {
    GameObject* info = t.hub->InfoPanel.get();
    if (!info || info->transform().child_count() < 3) {
      errors.push_back("ReferanceManager.InfoPanel: its first three children must be the name, quantity and price texts");
    }
    for (auto* layout : {t.hub->inventoryButtonLayout.get(), t.hub->StorageBtnLayout.get()}) {
      if (layout && layout->transform().child_count() < 4) {
        errors.push_back("the list row " + layout->name() + " needs its icon, name, quantity and action button");
      }
    }
  });
}
