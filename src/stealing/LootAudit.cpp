/*
 * Compares the loot records of a StealManager with the scene and returns one line of text for each
 * mismatch. run walks the bag, the storage box, the trunk, the cash taken and the sold keys, and
 * notes each object it finds in places_ under the name of its place. It then looks at the desk,
 * reports objects with more than one place, and searches the scene for loot in the hand or trunk
 * that has no record. The order matters, because these later steps read the places_ filled by the
 * earlier ones.
 */
#include "stealing/LootAudit.h"

#include <map>
#include <set>

#include "frame/ReferanceManager.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"

using engine::GameObject;

namespace {

std::string name_of(const GameObject* go) {
  if (!go) return "(missing object)";
  auto* loot = go->get_component<StealableItem>();
  // Falls back to the object's own name when there is no loot component or its key is empty, so
  // the fault line still names something.
  return loot && !loot->uniqueKey.empty() ? loot->uniqueKey : go->name();
}

bool under(const GameObject& go, const engine::Handle<GameObject>& parent) {
  const GameObject* p = parent.get();
  // A missing parent gives false, so callers that report on a false result test the parent first.
  return p && go.transform().is_child_of(p->transform());
}

class Audit {
 public:
  explicit Audit(const StealManager& owner) : owner_(owner), hub_(owner.referanceManager.get()) {
    // The hub may still be null after this; the checks against the hand and trunk parents are then
    // skipped.
    if (!hub_) hub_ = ReferanceManager::Instance();
  }

  std::vector<std::string> run() {
    const bool hand_full = !owner_.isShownItemPlaceEmpty;
    int bag_weight = 0;
    for (auto& [key, stack] : owner_.itemsInBag) {
      // The item in the hand is also a stack of itemsInBag: it is the one under shownItemKey while
      // the hand is full, and it has to be shown where the other units have to be hidden.
      const bool hand = hand_full && key == owner_.shownItemKey;
      const char* place = hand ? "hand" : "bag";
      check_stack(place, key, stack);
      for (auto& h : stack.items) {
        GameObject* go = h.get();
        if (!go) continue;
        auto* loot = go->get_component<StealableItem>();
        if (hand) {
          if (!go->active_self()) fault("the hand item " + name_of(go) + " is hidden");
          if (hub_ && hub_->parentOfShowableItem && !under(*go, hub_->parentOfShowableItem)) {
            fault("the hand item " + name_of(go) + " is not held in the hand");
          }
          int gun = engine::layer_from_name("Gun");
          // A negative number means there is no layer of that name, and the check is skipped.
          if (gun >= 0 && go->layer() != gun) fault("the hand item " + name_of(go) + " is not on the layer Gun");
        } else {
          if (go->active_self()) fault("the bag item " + name_of(go) + " is shown in the world");
          if (loot && loot->isShowable) fault("the big item " + name_of(go) + " is in the bag outside the hand");
          // Hand units do not count toward the bag: with bag units of 3 and 4 and a hand item of
          // 20, currentBagWeight has to be 7.
          if (loot) bag_weight += loot->itemWaight;
        }
      }
      if (hand && stack.quantity != 1) fault("the hand holds " + std::to_string(stack.quantity) + " units");
    }
    // The loop above cannot notice a key without a stack, so that case is tested on its own.
    if (hand_full && !owner_.itemsInBag.ContainsKey(owner_.shownItemKey)) {
      fault("the hand is full but the bag has no stack under key " + std::to_string(owner_.shownItemKey));
    }
    if (bag_weight != owner_.currentBagWeight) {
      fault("bag weight is " + std::to_string(owner_.currentBagWeight) + " but its units weigh " +
            std::to_string(bag_weight));
    }

    int box_weight = 0;
    for (auto& [key, stack] : owner_.itemsCarBox) {
      check_stack("box", key, stack);
      for (auto& h : stack.items) {
        GameObject* go = h.get();
        if (!go) continue;
        if (go->active_self()) fault("the box item " + name_of(go) + " is shown in the world");
        if (auto* loot = go->get_component<StealableItem>()) {
          if (loot->isShowable) fault("the big item " + name_of(go) + " is in the storage box");
          box_weight += loot->itemWaight;
        }
      }
    }
    if (box_weight != owner_.currentBoxWeight) {
      fault("box weight is " + std::to_string(owner_.currentBoxWeight) + " but its units weigh " +
            std::to_string(box_weight));
    }

    int trunk_count = 0;
    for (auto& [key, stack] : owner_.itemsCarTrunk) {
      check_stack("trunk", key, stack);
      // The trunk is counted in units, not by weight: stacks of 2 and 1 objects make 3. Handles
      // whose object is gone count too.
      trunk_count += static_cast<int>(stack.items.size());
      for (auto& h : stack.items) {
        GameObject* go = h.get();
        if (!go) continue;
        if (!go->active_self()) fault("the trunk item " + name_of(go) + " is hidden");
        if (hub_ && hub_->CarDikiTrunkForPaceItem && !under(*go, hub_->CarDikiTrunkForPaceItem)) {
          fault("the trunk item " + name_of(go) + " does not lie in the trunk");
        }
      }
    }
    if (trunk_count != owner_.currentCarTrunkWaight) {
      fault("trunk count is " + std::to_string(owner_.currentCarTrunkWaight) + " but it holds " +
            std::to_string(trunk_count));
    }

    std::set<const GameObject*> cash_seen;
    for (auto& h : owner_.allStoleCash) {
      GameObject* go = h.get();
      if (!go) {
        fault("a taken cash object is gone");
        continue;
      }
      if (!cash_seen.insert(go).second) fault("the cash " + name_of(go) + " was counted twice");
      auto* loot = go->get_component<StealableItem>();
      if (!loot || !loot->isCash) fault(name_of(go) + " is listed as cash taken but is not cash");
      if (go->active_self()) fault("the taken cash " + name_of(go) + " is still shown");
      place(go, "cash taken");
    }

    std::set<std::string> sold_seen;
    for (auto& key : owner_.allSold) {
      if (!sold_seen.insert(key).second) {
        fault(key + " was sold twice");
        // Skipping the repeat keeps the object from also being reported as lying in several
        // places.
        continue;
      }
      GameObject* go = by_unique_key(key);
      if (!go) {
        fault("the sold " + key + " is no loot object of the scene");
        continue;
      }
      place(go, "sold");
    }

    // The desk is where the last item put on it lies, as long as nothing else holds it:
    // the player may take it back into the hand, and once sold it stays where it lies.
    if (GameObject* desk = owner_.showableItemInPawn.get()) {
      if (!places_.count(desk->instance_id())) place(desk, "desk");
    }

    for (auto& [id, entry] : places_) {
      const GameObject* go = entry.first;
      const std::vector<std::string>& p = entry.second;
      // An object held by both the bag and the box has two entries here and is reported with the
      // list "bag, box".
      if (p.size() > 1) {
        std::string list;
        for (auto& s : p) list += (list.empty() ? "" : ", ") + s;
        fault(name_of(go) + " is in several places: " + list);
      }
    }

    // Loot in the world must not lie inside the hand or the trunk unaccounted for.
    if (hub_) {
      for (auto* loot : engine::find_objects_of_type<StealableItem>(true)) {
        GameObject* go = &loot->game_object();
        // Loot with a recorded place was judged above; what is left should be out in the world.
        if (places_.count(go->instance_id())) continue;
        if (under(*go, hub_->parentOfShowableItem)) fault(name_of(go) + " sits in the hand but is not carried");
        if (under(*go, hub_->CarDikiTrunkForPaceItem)) fault(name_of(go) + " lies in the trunk but is not counted");
      }
    }
    return faults_;
  }

 private:
  void fault(std::string text) { faults_.push_back(std::move(text)); }

  void place(const GameObject* go, const std::string& where) {
    auto& entry = places_[go->instance_id()];
    entry.first = go;
    entry.second.push_back(where);
  }

  void check_stack(const char* where, int key, const Item& stack) {
    const std::string label = std::string(where) + " stack " + std::to_string(key);
    if (stack.quantity != static_cast<int>(stack.items.size())) {
      fault(label + ": quantity " + std::to_string(stack.quantity) + " but " + std::to_string(stack.items.size()) +
            " objects");
    }
    if (stack.items.empty()) fault(label + " is empty");
    std::set<const GameObject*> seen;
    for (auto& h : stack.items) {
      GameObject* go = h.get();
      if (!go) {
        fault(label + " holds an object that is gone");
        continue;
      }
      if (!seen.insert(go).second) fault(label + " holds " + name_of(go) + " twice");
      auto* loot = go->get_component<StealableItem>();
      if (!loot) {
        fault(label + " holds " + go->name() + ", which is no loot");
      } else {
        if (loot->key != key) fault(label + " holds " + name_of(go) + " of key " + std::to_string(loot->key));
        if (loot->isCash) fault(label + " holds the cash " + name_of(go));
      }
      // Noted even after a fault, so a unit held twice by one stack is also reported as being in
      // several places.
      place(go, where);
    }
  }

  GameObject* by_unique_key(const std::string& key) const {
    // Searches the scene's loot anew for each key; the first match wins.
    for (auto* loot : engine::find_objects_of_type<StealableItem>(true)) {
      if (loot->uniqueKey == key) return &loot->game_object();
    }
    return nullptr;
  }

  const StealManager& owner_;
  ReferanceManager* hub_;
  // By creation order, so that faults come out in the same order every run.
  std::map<uint64_t, std::pair<const GameObject*, std::vector<std::string>>> places_;
  std::vector<std::string> faults_;
};

}  // namespace

// Each call gets a fresh Audit: places_ and faults_ only grow, so a second run on the same one
// would report recorded objects as being in several places.
std::vector<std::string> AuditLoot(const StealManager& owner) { return Audit(owner).run(); }

std::vector<std::string> AuditLoot() {
  const StealManager* owner = engine::find_object_of_type<StealManager>();
  // With no StealManager in the scene the list is empty, the same as for an audit that found no
  // faults.
  return owner ? AuditLoot(*owner) : std::vector<std::string>{};
}
