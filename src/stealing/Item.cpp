/*
 * Keeps stacks of scene objects and the keyed list that holds them. Changes made through push, pop
 * and remove_at move items and quantity together. ItemMap searches its vector from the front, so
 * entries stay in insertion order and a lookup takes linear time.
 */
#include "stealing/Item.h"

#include <algorithm>

// The stack starts with exactly one object, so quantity has to be 1 for the two to agree.
Item::Item(engine::GameObject* item, int quantity_, engine::Sprite icon, int price_, std::string itemName_)
    : items{engine::Handle<engine::GameObject>(item)},
      quantity(quantity_),
      itemIcon(std::move(icon)),
      price(price_),
      itemName(std::move(itemName_)) {}

void Item::push(engine::GameObject* go) {
  items.emplace_back(go);
  ++quantity;
}

void Item::pop() {
  if (items.empty()) return;
  items.pop_back();
  --quantity;
}

bool Item::remove_at(size_t index) {
  if (index >= items.size()) return false;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  --quantity;
  return true;
}

// The pointer can go stale once Add, Remove, Take or Clear changes the vector.
Item* ItemMap::find(int key) {
  for (auto& e : entries_) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

const Item* ItemMap::find(int key) const {
  for (auto& e : entries_) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

bool ItemMap::Add(int key, Item item) {
  if (find(key)) return false;
  entries_.emplace_back(key, std::move(item));
  return true;
}

bool ItemMap::Remove(int key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

std::optional<Item> ItemMap::Take(int key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
  if (it == entries_.end()) return std::nullopt;
  // Moved out before the erase destroys the entry.
  std::optional<Item> out(std::move(it->second));
  entries_.erase(it);
  return out;
}

std::vector<int> ItemMap::keys() const {
  std::vector<int> out;
  out.reserve(entries_.size());
  for (auto& e : entries_) out.push_back(e.first);
  return out;
}
