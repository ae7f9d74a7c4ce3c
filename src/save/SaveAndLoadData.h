// The save file's reader and writer: one JSON record in the persistent data folder,
// `<data folder>/<fileName>.Kestrin`. A save replaces the file whole or not at all, and
// "isGameSave" is set only once the new file is in place. A file that holds no whole
// record is copied aside (`.corrupt`, `.corrupt.1`, ...) before a save replaces it; one
// that cannot be read at all (no permission, not a regular file, larger than
// kMaxFileBytes) is never replaced.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/storage/files.h"
#include "save/SaveableItems.h"
#include "stealing/Item.h"

class SaveAndLoadData : public engine::Component {
 public:
  // Writes the record of these containers and values. False when the file could not be
  // replaced: the previous save then stays as it was, "isGameSave" is left alone, and
  // one line on standard error says why and what remains.
  bool SaveData(const ItemMap& itemsInBag, const ItemMap& itemsCarBox, const ItemMap& itemsCarTrunk,
                const std::vector<engine::Handle<engine::GameObject>>& allStoleCash,
                const std::vector<std::string>& allSoldItems, engine::Vec3 playerPosition,
                engine::Vec3 playerCarPosition, engine::Quat playerCarPRotation, int cash, bool isHouseBaught,
                const std::string& fileName);
  // The same for a record already built.
  bool SaveRecord(const SaveableItems& record, const std::string& fileName);
  // The saved record, or nothing when there is no file. A file that cannot be read or
  // is not a whole record also gives nothing, with one line on standard error; the file
  // itself stays as it is.
  std::optional<SaveableItems> LoadData(const std::string& fileName);

  // Where `fileName` is saved.
  static std::string PathOf(const std::string& fileName);
  static constexpr const char* kExtension = ".Kestrin";
  // A larger file is not read: it is no save of this game's.
  static constexpr std::size_t kMaxFileBytes = engine::files::kMaxReadBytes;

 private:
  // The path most recently written or looked up.
  std::string dataPath;
};
