// The key-value preferences store: integers, default 0. Kept in one file of the data
// folder, written atomically on every change.
#pragma once

#include <map>
#include <string>

namespace engine {

class Prefs {
 public:
  static int get_int(const std::string& key, int def = 0);
  static void set_int(const std::string& key, int value);
  static void delete_key(const std::string& key);
  static bool has_key(const std::string& key);
  // Reads the file again (tests, and after the data folder changed).
  static void reload();
  static const char* file_name() { return "prefs.json"; }
};

}  // namespace engine
