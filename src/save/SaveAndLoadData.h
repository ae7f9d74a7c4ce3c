// The save file's reader and writer: one JSON record in the persistent data folder,
// `<data folder>/<fileName>.Kestrin`. A save replaces the file whole or not at all, and
// "isGameSave" is set only once the new file is in place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "save/SaveableItems.h"
#include "stealing/Item.h"

class SaveAndLoadData : public engine::Component {
 public:
  // Writes the record of these containers and values. False when the file could not be
  // replaced: the previous save then stays as it was, "isGameSave" is left alone, and
  // the reason goes to standard error.
  bool SaveData(const ItemMap& itemsInBag, const ItemMap& itemsCarBox, const ItemMap& itemsCarTrunk,
                const std::vector<engine::Handle<engine::GameObject>>& allStoleCash,
                const std::vector<std::string>& allSoldItems, engine::Vec3 playerPosition,
                engine::Vec3 playerCarPosition, engine::Quat playerCarPRotation, int cash, bool isHouseBaught,
                const std::string& fileName);
  // The same for a record already built.
  bool SaveRecord(const SaveableItems& record, const std::string& fileName);
  // The saved record, or nothing when there is no file. A file that cannot be read or
  // is not a whole record also gives nothing, with one line on standard error; the file
  // itself is left for the next save to replace.
  std::optional<SaveableItems> LoadData(const std::string& fileName);

  // Where `fileName` is saved.
  static std::string PathOf(const std::string& fileName);
  static constexpr const char* kExtension = ".Kestrin";

 private:
  // The path most recently written or looked up.
  std::string dataPath;
};
