// The preferences store loading any file: it never crashes, reads a key with its
// default, and a key written afterwards reads back after the store loads its file again.
#include "fuzz_support.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::app();
  fuzz::write_file(engine::files::data_path(engine::Prefs::file_name()), data, size);
  engine::Prefs::reload();
  (void)engine::Prefs::get_int("isGameSave");
  engine::Prefs::set_int("isloadGame", 1);
  engine::Prefs::reload();
  if (engine::Prefs::get_int("isloadGame") != 1) std::abort();
  return 0;
}
