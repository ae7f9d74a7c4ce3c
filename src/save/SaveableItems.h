// The saved game's record: what the save file holds, member for member, in the file's
// order. Loot is named only by the objects' unique keys; everything else about an
// object is read from the scene again when the record is restored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "stealing/Item.h"

class SaveableItems {
 public:
  // --- the record, in the file's order ------------------------------------------------------
  std::vector<std::string> itemsInBag;
  std::vector<std::string> itemsCarBox;
  std::vector<std::string> itemsCarTrunk;
  std::vector<std::string> allStoleCash;
  std::vector<std::string> allSoldItems;
  engine::Vec3 playerPosition;
  engine::Vec3 playerCarPosition;
  engine::Quat playerCarPRotation;
  int32_t cash = 0;
  bool isHouseBaught = false;

  SaveableItems() = default;
  // Flattens the containers into unique keys: each stack's objects in container order,
  // one entry an object. Note the last two arguments: the house flag comes before the
  // money, the other way round from the record.
  SaveableItems(const ItemMap& itemsInBag, const ItemMap& itemsCarBox, const ItemMap& itemsCarTrunk,
                const std::vector<engine::Handle<engine::GameObject>>& allStoleCash,
                const std::vector<std::string>& allSoldItems, engine::Vec3 playerPosition,
                engine::Vec3 playerCarPosition, engine::Quat playerCarPRotation, bool isHouseBaught, int32_t cash);

  // The file's text: one compact JSON object, the ten members in order. Every float is
  // written with the fewest digits that read back to the very same 32-bit value.
  std::string ToJson() const;
  // Reads a file's text. Nothing, with the reason in `why`, unless it is one JSON object
  // with all ten members of the right kinds (unknown members are ignored), numbers in
  // range and text in UTF-8.
  static std::optional<SaveableItems> FromJson(const std::string& text, std::string* why = nullptr);

  friend bool operator==(const SaveableItems&, const SaveableItems&);
};
