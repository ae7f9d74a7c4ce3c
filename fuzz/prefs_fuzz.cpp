// The preferences file on any text: the parser never crashes and an accepted text
// formats back to the same members; the store loading it reads a key with its default,
// and a key written afterwards reads back after the store loads its file again.
#include <string_view>

#include "fuzz_support.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/storage/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  prefs_file::Parsed parsed = prefs_file::parse(text);
  if (parsed.ok) {
    prefs_file::Parsed again = prefs_file::parse(prefs_file::format(parsed.entries));
    if (!again.ok || again.entries.size() != parsed.entries.size()) std::abort();
    for (size_t i = 0; i < parsed.entries.size(); ++i) {
      if (again.entries[i].key != parsed.entries[i].key ||
          again.entries[i].raw_value != parsed.entries[i].raw_value)
        std::abort();
    }
  }

  fuzz::app();
  // Each input starts from an empty folder: the store keeps at most 100 copies of corrupt
  // files aside and then, rightly, stops writing, which would fail the check below.
  fuzz::clear_data_dir();
  fuzz::write_file(files::data_path(Prefs::file_name()), data, size);
  Prefs::reload();
  (void)Prefs::get_int("isGameSave");
  Prefs::set_int("isloadGame", 1);
  Prefs::reload();
  if (Prefs::get_int("isloadGame") != 1) std::abort();
  return 0;
}
