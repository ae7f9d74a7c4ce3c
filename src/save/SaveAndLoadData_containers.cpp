// Saving straight from the loot owner's containers.
#include "save/SaveAndLoadData.h"

bool SaveAndLoadData::SaveData(const ItemMap& itemsInBag, const ItemMap& itemsCarBox, const ItemMap& itemsCarTrunk,
                               const std::vector<engine::Handle<engine::GameObject>>& allStoleCash,
                               const std::vector<std::string>& allSoldItems, engine::Vec3 playerPosition,
                               engine::Vec3 playerCarPosition, engine::Quat playerCarPRotation, int cash,
                               bool isHouseBaught, const std::string& fileName) {
  // The house flag and the money change places here, because the record's constructor takes them
  // in the opposite order. int and bool convert into each other implicitly, so a mix-up would
  // still compile.
  SaveableItems record(itemsInBag, itemsCarBox, itemsCarTrunk, allStoleCash, allSoldItems, playerPosition,
                       playerCarPosition, playerCarPRotation, isHouseBaught, cash);
  return SaveRecord(record, fileName);
}
