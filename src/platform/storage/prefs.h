// The key-value preferences store: integers, default 0. Kept in one file of the data
// folder, written atomically on every change. Every member of that file is the player's
// progress: members the game does not write go back exactly as they were, a file that
// cannot be read is never replaced, and a corrupt one is kept aside before the first
// write. The file's text itself is read by `prefs_file::parse`.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Prefs {
 public:
  // A key that holds anything but a 32-bit integer reads as `def`, with one warning.
  static int get_int(const std::string& key, int def = 0);
  static void set_int(const std::string& key, int value);
  static void delete_key(const std::string& key);
  // True while the file has a member of that name, whatever its value.
  static bool has_key(const std::string& key);
  // Reads the file again (tests, and after the data folder changed).
  static void reload();
  static const char* file_name() { return "prefs.json"; }
  // A larger file is left alone rather than read.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;
};

}  // namespace engine
