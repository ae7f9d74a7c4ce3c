// The record made from the loot owner's containers.
#include "save/SaveableItems.h"

#include "stealing/StealableItem.h"

namespace {

// Appends one key for each object, not for each stack: a stack of three objects, one of them
// without a StealableItem, adds two keys. Handles that yield no object are skipped, so the result
// can be shorter than the container.
void append_keys(const ItemMap& container, std::vector<std::string>& out) {
  for (const auto& [key, stack] : container) {
    for (const auto& h : stack.items) {
      const engine::GameObject* go = h.get();
      const StealableItem* loot = go ? go->get_component<StealableItem>() : nullptr;
      if (loot) out.push_back(loot->uniqueKey);
    }
  }
}

}  // namespace

SaveableItems::SaveableItems(const ItemMap& itemsInBag_, const ItemMap& itemsCarBox_, const ItemMap& itemsCarTrunk_,
                             const std::vector<engine::Handle<engine::GameObject>>& allStoleCash_,
                             const std::vector<std::string>& allSoldItems_, engine::Vec3 playerPosition_,
                             engine::Vec3 playerCarPosition_, engine::Quat playerCarPRotation_, bool isHouseBaught_,
                             int32_t cash_)
    : allSoldItems(allSoldItems_),
      playerPosition(playerPosition_),
      playerCarPosition(playerCarPosition_),
      playerCarPRotation(playerCarPRotation_),
      cash(cash_),
      isHouseBaught(isHouseBaught_) {
  // The trailing underscore marks the parameters; the plain names are the members, still empty at
  // this point.
  append_keys(itemsInBag_, itemsInBag);
  append_keys(itemsCarBox_, itemsCarBox);
  append_keys(itemsCarTrunk_, itemsCarTrunk);
  // The cash list holds bare handles without stacks, so it cannot go through append_keys, but the
  // same skipping applies.
  for (const auto& h : allStoleCash_) {
    const engine::GameObject* go = h.get();
    const StealableItem* loot = go ? go->get_component<StealableItem>() : nullptr;
    if (loot) allStoleCash.push_back(loot->uniqueKey);
  }
}
