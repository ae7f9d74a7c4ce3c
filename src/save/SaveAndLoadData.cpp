#include "save/SaveAndLoadData.h"

#include <cstdio>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

std::string SaveAndLoadData::PathOf(const std::string& fileName) {
  return engine::files::data_path(fileName + kExtension).string();
}

bool SaveAndLoadData::SaveRecord(const SaveableItems& record, const std::string& fileName) {
  dataPath = PathOf(fileName);
  // The whole text is made before the file is touched.
  const std::string text = record.ToJson();
  // A temporary file, flushed, closed and renamed over the old one: an interrupted or
  // failed write leaves the previous save whole.
  if (!engine::files::replace_text(dataPath, text)) {
    std::fprintf(stderr, "townheist: the game was not saved; the previous save is kept\n");
    return false;
  }
  // Only a change is written: every write of the store flushes its file too.
  if (engine::Prefs::get_int("isGameSave") != 1) engine::Prefs::set_int("isGameSave", 1);
  return true;
}

std::optional<SaveableItems> SaveAndLoadData::LoadData(const std::string& fileName) {
  dataPath = PathOf(fileName);
  if (!engine::files::exists(dataPath)) return std::nullopt;
  auto text = engine::files::read_text(dataPath);
  if (!text) {
    std::fprintf(stderr, "townheist: the saved game %s cannot be read; the game starts without it\n",
                 dataPath.c_str());
    return std::nullopt;
  }
  std::string why;
  auto record = SaveableItems::FromJson(*text, &why);
  if (!record) {
    std::fprintf(stderr, "townheist: the saved game %s is damaged (%s); the game starts without it\n",
                 dataPath.c_str(), why.c_str());
  }
  return record;
}
