#include "save/SaveAndLoadData.h"

#include <cstdio>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace files = engine::files;

std::string SaveAndLoadData::PathOf(const std::string& fileName) {
  return files::data_path(fileName + kExtension).string();
}

bool SaveAndLoadData::SaveRecord(const SaveableItems& record, const std::string& fileName) {
  dataPath = PathOf(fileName);
  // The whole text is made before the file is touched.
  const std::string text = record.ToJson();
  auto not_saved = [&](const std::string& why) {
    std::fprintf(stderr, "townheist: the game was not saved: %s\n", why.c_str());
    return false;
  };

  // What the file holds decides what may become of it. A whole record, or no file, is
  // simply replaced. A damaged one is copied aside first, so that its bytes outlive the
  // replacement. One that cannot be read now is the player's as long as nobody knows
  // what it holds: it is never written over.
  files::ReadResult old = files::read_file(dataPath, kMaxFileBytes);
  std::string earlier;  // what is left when the write fails
  std::optional<std::filesystem::path> kept;
  switch (old.status) {
    case files::ReadStatus::Missing:
      earlier = "there is no earlier save";
      break;
    case files::ReadStatus::Read:
      if (SaveableItems::FromJson(old.text)) {
        earlier = "the earlier save is kept";
        break;
      }
      {
        std::string why;
        kept = files::keep_aside(dataPath, old.text, &why);
        if (!kept) {
          return not_saved("the damaged saved game " + dataPath + " cannot be kept aside (" + why +
                           "), so nothing replaces it");
        }
      }
      earlier = "the damaged earlier save stays as it was, and a copy of it is kept as " + kept->string();
      break;
    case files::ReadStatus::NotRegular:
    case files::ReadStatus::TooLarge:
    case files::ReadStatus::Unreadable:
      return not_saved("the saved game " + dataPath + " cannot be read (" + old.error +
                       "), so nothing replaces it");
  }

  // A temporary file, flushed, closed and renamed over the old one: an interrupted or
  // failed write leaves the previous save whole.
  std::string why;
  if (!files::replace_text(dataPath, text, &why)) return not_saved(why + "; " + earlier);
  if (kept) {
    std::fprintf(stderr, "townheist: the damaged saved game %s is kept as %s\n", dataPath.c_str(), kept->c_str());
  }
  // Only a change is written: every write of the store flushes its file too.
  if (engine::Prefs::get_int("isGameSave") != 1) engine::Prefs::set_int("isGameSave", 1);
  return true;
}

std::optional<SaveableItems> SaveAndLoadData::LoadData(const std::string& fileName) {
  dataPath = PathOf(fileName);
  files::ReadResult file = files::read_file(dataPath, kMaxFileBytes);
  switch (file.status) {
    case files::ReadStatus::Missing:
      return std::nullopt;
    case files::ReadStatus::Read:
      break;
    case files::ReadStatus::NotRegular:
    case files::ReadStatus::TooLarge:
    case files::ReadStatus::Unreadable:
      std::fprintf(stderr,
                   "townheist: the saved game %s cannot be read (%s); the game starts without it, and no save "
                   "replaces it while it cannot be read\n",
                   dataPath.c_str(), file.error.c_str());
      return std::nullopt;
  }
  std::string why;
  auto record = SaveableItems::FromJson(file.text, &why);
  if (!record) {
    std::fprintf(stderr,
                 "townheist: the saved game %s is damaged (%s); the game starts without it, and the next save "
                 "keeps a copy of it\n",
                 dataPath.c_str(), why.c_str());
  }
  return record;
}
