// The town's loot: the loot owner with its price-and-weight table, the item names of
// keys 0 to 37, and the helpers through which every part of the town places stealable
// objects and furniture. Every stealable object goes through `add_loot`, which lists it
// in the hub's `stealableItem` and gives it its unique key (its name, "_", its index in
// that list).
//
// The loot owner sits two levels below the root object "Loot", which is therefore the
// loot root: where loot lies once it has been carried and dropped.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "scenes/town.h"

class StealManager;
class StealableItem;
class Door;

namespace town_loot {

constexpr int kItemKeys = 38;

// The text-table name of an item key ("" outside 0 to 37).
const char* item_name(int key);
// Price and weight of an item key.
engine::Vec2 item_row(int key);
// The big items, which go into the hand: the sale desk's keys 0, 11 and 37.
bool is_big(int key);
// The key the town gives cash objects (its table entry is never read).
constexpr int kCashKey = 17;

// The loot owner, made on first use with its table, and the use step on the player.
StealManager* owner(TownBuilder& town);

// A stealable object of `key` under `parent`, tagged "Usable", with an outline, a rigid
// body resting where it is put, and a box collider (a sphere collider instead when
// `sphere` is set: loot inside a cabinet or drawer, reachable only while it is open; it
// starts switched off). Its name in the text table comes from the key.
StealableItem* add_loot(TownBuilder& town, engine::GameObject* parent, std::string name, int key, engine::Vec3 local,
                        bool sphere = false);
// Cash: taking it adds `amount` to the money.
StealableItem* add_cash(TownBuilder& town, engine::GameObject* parent, std::string name, int amount,
                        engine::Vec3 local, bool sphere = false);

// A door that swings about its hinge at `local` (its panel extends `width` along the
// hinge's local +x); `locked` gives it the lock close-up: a first child with the lock's
// state machine (parameter "Open") and its knob as second child, and the close-up
// camera below it, switched off.
Door* add_door(engine::GameObject* parent, std::string name, engine::Vec3 local, float width, float height,
               bool locked);

// The town's check of its loot data: the list, the unique keys, the table and the parts
// each stealable object needs.
void add_checks(TownBuilder& town);

}  // namespace town_loot
