// The save file's reader on any file: it never crashes, and a file it accepts writes
// back as a record that reads as the very same record.
#include "fuzz_support.h"
#include "platform/storage/files.h"
#include "save/SaveAndLoadData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::app();
  fuzz::write_file(SaveAndLoadData::PathOf("firstSave"), data, size);
  SaveAndLoadData file;
  auto record = file.LoadData("firstSave");
  if (record) {
    auto again = SaveableItems::FromJson(record->ToJson());
    if (!again || !(*again == *record)) std::abort();
  }
  return 0;
}
