/*
 * Places stealable objects, cash and doors in the town and registers them with the hub, so that
 * the rest of the game finds them there. Loot and cash both pass through `make_item`, which first
 * calls `owner`, builds the object from the tables indexed by key, and appends it to the hub's
 * `stealableItem` list. The first call of `owner` also creates the manager, copies the price table
 * into it, wires the player and buttons, and queues the data check; later calls return the same
 * manager. The index in the hub's list becomes part of each item's unique key, so the order of
 * placement matters.
 */
#include "scenes/town_loot.h"

#include <map>
#include <unordered_set>

#include "platform/animation/animator.h"
#include "platform/kits/touch_controls.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/outline.h"
#include "stealing/Door.h"
#include "stealing/LookAndUse.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"

using engine::GameObject;
using engine::Vec3;

namespace town_loot {

namespace {

// One row of the table; its position in `kItems` is the item's key, so a row inserted in the
// middle shifts the key of every row after it.
struct Entry {
  const char* name;
  int price;
  int weight;
};

// Keys 0 to 37. The sale desk takes the big items 0, 11 and 37; cash (key 17) keeps
// its own amount.
constexpr Entry kItems[kItemKeys] = {
    {"TV", 250, 5},           {"Laptop", 180, 2},        {"Speaker", 40, 2},         {"Speakers", 70, 3},
    {"Glass", 5, 1},          {"Vase SkyBlue", 30, 2},   {"Vase White", 30, 2},      {"Magazine", 3, 1},
    {"Magazines", 6, 1},      {"Painting", 90, 3},       {"BluRay Player", 60, 2},   {"PC-Unit", 300, 5},
    {"Statue", 110, 3},       {"Books", 12, 2},          {"Food", 2, 1},             {"Skull", 75, 2},
    {"Bowl", 4, 1},           {"Cash", 0, 0},            {"Plate", 4, 1},            {"Dustbin", 2, 2},
    {"Fork/Knife", 3, 1},     {"wallet", 25, 1},         {"Coffe_Mug", 3, 1},        {"Coffe-Machine.", 45, 3},
    {"DVD", 8, 1},            {"Magaziners book", 7, 1}, {"Vase Green", 30, 2},      {"Oven", 95, 4},
    {"Glass", 5, 1},          {"Plate", 4, 1},           {"Bowl", 4, 1},             {"Speaker", 40, 2},
    {"Books", 12, 2},         {"DVD", 8, 1},             {"Magazines", 6, 1},        {"Food", 2, 1},
    {"Laptop", 180, 2},       {"Guitar", 160, 4},
};

// The layer a carried item is drawn on (by the weapon camera).
constexpr int kGunLayer = 8;

// Poses of the big items in the hand and in the trunk, by key.
struct BigPose {
  Vec3 hand_position, hand_rotation, hand_scale;
  Vec3 trunk_position, trunk_rotation, trunk_scale;
};
// Called for big keys only, so the default case is the pose of key 37. A further big key would
// silently take that pose until it has a case of its own.
BigPose big_pose(int key) {
  switch (key) {
    case 0:
      return {{0, -0.05f, 0.35f}, {0, 180, 0}, {0.4f, 0.4f, 0.4f}, {-0.4f, 0.2f, 0}, {0, 0, 0}, {0.8f, 0.8f, 0.8f}};
    case 11:
      return {{0, -0.1f, 0.4f}, {0, 90, 0}, {0.4f, 0.4f, 0.4f}, {0.4f, 0.25f, 0}, {0, 90, 0}, {0.8f, 0.8f, 0.8f}};
    default:
      return {{0.1f, -0.1f, 0.4f}, {0, 0, 70}, {0.5f, 0.5f, 0.5f}, {0, 0.15f, 0.3f}, {0, 0, 90}, {0.8f, 0.8f, 0.8f}};
  }
}

Vec3 collider_size(int key) {
  switch (key) {
    case 0:
      return {1.0f, 0.6f, 0.12f};
    case 11:
      return {0.25f, 0.45f, 0.45f};
    case 37:
      return {0.4f, 1.0f, 0.12f};
    default:
      return {0.3f, 0.25f, 0.3f};
  }
}

// Builds one item and lists it. `name` is the object's own name and goes into the unique key,
// while the display name comes from the table: "BedroomTV" with key 0 shows as "TV".
StealableItem* make_item(TownBuilder& town, GameObject* parent, std::string name, int key, Vec3 local, bool sphere) {
  owner(town);
  GameObject* go = TownBuilder::object(name, parent, local);
  go->set_tag("Usable");
  auto* loot = go->add_component<StealableItem>();
  loot->key = key;
  loot->ItemName = item_name(key);
  loot->isShowable = is_big(key);
  // The icon is found by the display name, so keys with the same text, such as 4 and 28 ("Glass"),
  // ask for the same sprite, and changing a text in the table changes the sprite asked for.
  loot->itemIcon = engine::Sprite("icon " + loot->ItemName);
  engine::Vec2 row = item_row(key);
  loot->price = static_cast<int>(row.x);
  loot->itemWaight = static_cast<int>(row.y);
  loot->pickupSound = engine::AudioClip("pick up", 0.4f);
  loot->fullSound = engine::AudioClip("cannot take", 0.4f);
  if (loot->isShowable) {
    BigPose pose = big_pose(key);
    loot->position = pose.hand_position;
    loot->rotation = pose.hand_rotation;
    loot->scale = pose.hand_scale;
    loot->carPosition = pose.trunk_position;
    loot->carRotation = pose.trunk_rotation;
    loot->carScale = pose.trunk_scale;
  }
  loot->infoPosition = Vec3(0, 0, 0);
  loot->infoRotation = Vec3(0, 30, 0);

  auto* box = go->add_component<engine::BoxCollider>();
  box->size = collider_size(key);
  if (sphere) {
    // Inside a cabinet or drawer: reachable only once it is open, which switches the
    // sphere on. The box comes back when the item is dropped into the world.
    box->set_enabled(false);
    // Both colliders start switched off, so the item can't be hit through the closed front.
    auto* ball = go->add_component<engine::SphereCollider>();
    ball->radius = 0.15f;
    ball->set_enabled(false);
  }
  // Kinematic, so gravity leaves the item where it was placed, even with nothing solid beneath it.
  go->add_component<engine::RigidBody>()->is_kinematic = true;
  go->add_component<engine::Outline>();

  auto& list = town.hub->stealableItem;
  // Must run before the append, while the list's size is still this item's index: a "TV" placed
  // first in an empty list gets "TV_0", a "Laptop" after it "Laptop_1". Placing something earlier
  // renumbers all that follows.
  loot->uniqueKey = name + "_" + std::to_string(list.size());
  list.emplace_back(loot);
  return loot;
}

}  // namespace

const char* item_name(int key) { return key >= 0 && key < kItemKeys ? kItems[key].name : ""; }

// Price in x, weight in y: key 0 gives (250, 5). The range test comes first, so a bad key never
// reads past the table.
engine::Vec2 item_row(int key) {
  if (key < 0 || key >= kItemKeys) return {};
  return {static_cast<float>(kItems[key].price), static_cast<float>(kItems[key].weight)};
}

// These keys also have their own cases in `collider_size`, and 0 and 11 in `big_pose`; keep the
// three in step.
bool is_big(int key) { return key == 0 || key == 11 || key == 37; }

StealManager* owner(TownBuilder& town) {
  if (StealManager* existing = town.hub->stealManager.get()) return existing;

  auto& layers = engine::app().layers();
  // An existing layer of this name keeps its number; layer 8 is named only when there is none.
  if (layers.from_name("Gun") < 0) layers.set_name(kGunLayer, "Gun");

  GameObject* root = TownBuilder::object("Loot");
  GameObject* managers = TownBuilder::object("LootOwner", root);
  auto* steal = TownBuilder::object("StealManager", managers)->add_component<StealManager>();
  steal->referanceManager = town.hub;
  // Pushed in key order, so that a row's index in `itemSpecs` equals its key.
  for (int key = 0; key < kItemKeys; ++key) steal->itemSpecs.push_back(item_row(key));
  town.hub->stealManager = steal;

  // The look-and-use step on the player, and the use button's icon.
  if (GameObject* player = town.hub->FPSplayer.get()) {
    if (!player->get_component<LookAndUse>()) player->add_component<LookAndUse>();
  }
  if (GameObject* use = town.hub->PickUpBtn.get()) {
    // Uses the button's first child as the icon, and makes one only if the button has no children.
    GameObject* icon = use->transform().child_count() > 0 ? &use->transform().get_child(0)->game_object()
                                                          : TownBuilder::object("PickUpIcon", use);
    if (!icon->get_component<engine::ButtonSpriteAnimator>()) {
      auto* sprites = icon->add_component<engine::ButtonSpriteAnimator>();
      sprites->neutral_sprite = town.hub->GrabItems;
      sprites->pressed_sprite = town.hub->GrabItems;
    }
  }

  // The drop button, shown while an item is carried, lets go of it at the player's feet.
  if (GameObject* drop = town.hub->dropShownItemBtn.get()) {
    auto* b = drop->get_component<engine::Button>();
    if (!b) b = drop->add_component<engine::Button>();
    // Skipped if the button already has a listener, so one click can't drop twice. The method is
    // given as text, so renaming it on the manager means changing it here too.
    if (b->on_click.persistent_count() == 0) b->on_click.add_persistent(steal, "DropItemWithCrowbarbtn");
  }

  add_checks(town);
  return steal;
}

StealableItem* add_loot(TownBuilder& town, GameObject* parent, std::string name, int key, Vec3 local, bool sphere) {
  return make_item(town, parent, std::move(name), key, local, sphere);
}

// The table row of the cash key supplies name and icon; its zero price is then replaced by
// `amount`, and the weight stays 0. An amount of 150 gives price 150.
StealableItem* add_cash(TownBuilder& town, GameObject* parent, std::string name, int amount, Vec3 local,
                        bool sphere) {
  StealableItem* cash = make_item(town, parent, std::move(name), kCashKey, local, sphere);
  cash->isCash = true;
  cash->price = amount;
  cash->itemWaight = 0;
  return cash;
}

Door* add_door(GameObject* parent, std::string name, Vec3 local, float width, float height, bool locked) {
  GameObject* go = TownBuilder::object(name, parent, local);
  go->set_tag("Usable");
  // For a door 1.2 wide and 2.2 high the lock sits at x 1.05 and y 0.99, near the edge away from
  // the hinge. Its z of -0.06 puts it just outside the panel, whose face is at -0.04.
  if (locked) {
    // The lock must be the door's first child, its knob the lock's second.
    GameObject* lock = TownBuilder::object(name + "Lock", go, Vec3(width - 0.15f, height * 0.45f, -0.06f));
    auto* machine = lock->add_component<engine::Animator>();
    machine->set_bool("Open", false);
    // Made before the knob to take the first child's place; the camera comes after both for the
    // same reason.
    TownBuilder::object(name + "LockBody", lock);
    TownBuilder::object(name + "Knob", lock, Vec3(0, 0, -0.03f));
    engine::Camera* close_up = TownBuilder::camera(name + "LockCamera", lock, Vec3(0, 0, -0.4f));
    close_up->set_enabled(false);
  }
  auto* door = go->add_component<Door>();
  door->InitialyLocked = locked;
  auto* panel = go->add_component<engine::BoxCollider>();
  // Half the width along x puts the panel's edge on the hinge: a door of width 1.2 at x = -0.6
  // spans -0.6 to 0.6 and turns about its west edge.
  panel->center = Vec3(width / 2, height / 2, 0);
  panel->size = Vec3(width, height, 0.08f);
  return door;
}

void add_checks(TownBuilder& town) {
  // Only stored here and run later, so it sees the list as it stands then. It captures nothing and
  // reads the town it is handed.
  town.checks.push_back([](const TownBuilder& t, std::vector<std::string>& errors) {
    const auto& list = t.hub->stealableItem;
    for (size_t i = 0; i < list.size(); ++i) {
      StealableItem* loot = list[i].get();
      if (!loot) {
        errors.push_back("ReferanceManager.stealableItem[" + std::to_string(i) + "] is not set");
        continue;
      }
      const std::string& name = loot->game_object().name();
      // The second test looks the key up again, and fails if another entry answers to it first.
      if (loot->uniqueKey != name + "_" + std::to_string(i) ||
          StealableItem::IndexOfUniqueKey(loot->uniqueKey) != static_cast<int>(i)) {
        errors.push_back("loot " + name + ": its unique key \"" + loot->uniqueKey + "\" must be \"" + name + "_" +
                         std::to_string(i) + "\"");
      }
    }
    // The loop above goes from the list to the objects; this set serves the opposite direction,
    // finding loot in the scene that was never listed.
    std::unordered_set<const StealableItem*> listed;
    for (auto& h : list) listed.insert(h.get());
    StealManager* steal = t.hub->stealManager.get();
    std::map<int, bool> big_by_key;
    for (auto* loot : engine::find_objects_of_type<StealableItem>(true)) {
      GameObject& go = loot->game_object();
      const std::string what = "loot " + go.name();
      if (!listed.count(loot)) errors.push_back(what + " is missing from ReferanceManager.stealableItem");
      if (!loot->isCash && steal && !steal->ItemRow(loot->key)) {
        errors.push_back(what + ": key " + std::to_string(loot->key) + " has no price and weight");
      }
      if (!loot->isCash) {
        // The first object of a key sets the value, and later ones are compared with it: "TV" and
        // "BedroomTV" share key 0, so both must be showable or neither.
        auto [it, fresh] = big_by_key.emplace(loot->key, loot->isShowable);
        if (!fresh && it->second != loot->isShowable) {
          errors.push_back(what + ": the objects of key " + std::to_string(loot->key) +
                           " disagree on going into the hand");
        }
      }
      // Holds for loot in drawers too, whose box exists but is switched off.
      if (!go.get_component<engine::BoxCollider>()) errors.push_back(what + " needs a box collider");
      if (!go.get_component<engine::RigidBody>()) errors.push_back(what + " needs a rigid body");
      if (!go.get_component<engine::Outline>()) errors.push_back(what + " needs an outline");
      if (!go.compare_tag("Usable")) errors.push_back(what + " must be tagged Usable");
    }
  });
}

}  // namespace town_loot
