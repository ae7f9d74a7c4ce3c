// Loot stacks and the containers that hold them (bag, storage box, car trunk).
//
// An Item is one stack of same-key loot: the very scene objects, not copies. A
// container maps an item key to its stack and keeps the order in which keys were
// added, because the inventory, storage and sale lists show stacks in that order:
// removing a key drops it from the order, adding it again puts it last. Looking a key
// up never creates an entry.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/sprite.h"

class Item {
 public:
  Item(engine::GameObject* item, int quantity, engine::Sprite icon, int price, std::string itemName);

  // The stack's objects in the order they were added; units leave from the end.
  std::vector<engine::Handle<engine::GameObject>> items;
  // Number of units; kept equal to the length of `items`.
  int quantity = 0;
  engine::Sprite itemIcon;
  int price = 0;
  // A key of the text table.
  std::string itemName;

  // The first and last objects, or null for an empty stack.
  engine::GameObject* first() const { return items.empty() ? nullptr : items.front().get(); }
  engine::GameObject* last() const { return items.empty() ? nullptr : items.back().get(); }
  // Adds one unit at the end.
  void push(engine::GameObject* go);
  // Removes the last unit; nothing for an empty stack.
  void pop();
  // Removes the unit at `index`; false when there is none.
  bool remove_at(size_t index);
};

// Item key to stack, in insertion order.
class ItemMap {
 public:
  using Entry = std::pair<int, Item>;

  bool ContainsKey(int key) const { return find(key) != nullptr; }
  // The stack under `key`, or null.
  Item* find(int key);
  const Item* find(int key) const;
  // Adds a stack under a key that has none; false (and no change) when the key is taken.
  bool Add(int key, Item item);
  // Removes the stack under `key`; false when there is none.
  bool Remove(int key);
  // Takes the stack out (for moving a record to another container); none when absent.
  std::optional<Item> Take(int key);
  int Count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

  std::vector<Entry>::iterator begin() { return entries_.begin(); }
  std::vector<Entry>::iterator end() { return entries_.end(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  // Keys in container order.
  std::vector<int> keys() const;

 private:
  std::vector<Entry> entries_;
};
