// The text of the preferences file: one JSON object whose members are the keys. Reading
// keeps every member's key and value as the bytes they were written with, so that a
// member the game never writes goes back to the file unchanged, whatever its type.
// Plain functions of text: no files, no output, no global state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::prefs_file {

struct Entry {
  std::string key;        // the member's name, unescaped
  std::string raw_key;    // the name as written, quotes and escapes included
  std::string raw_value;  // the value as written (any JSON value)
};

struct Parsed {
  // False when the text is not one JSON object; `entries` is then empty.
  bool ok = false;
  // Members in file order; a repeated key appears each time it was written.
  std::vector<Entry> entries;
  // What a player or developer should hear about the text: why it is not a preferences
  // object (with the byte offset), or which keys appear more than once.
  std::vector<std::string> diagnostics;
};

Parsed parse(std::string_view text);

// The compact object of `entries` in their order: `{"a":1,"b":"x"}`.
std::string format(const std::vector<Entry>& entries);

// The member that the game writes for an integer.
Entry make_entry(const std::string& key, int value);

// The value as a 32-bit integer, or nothing when it is written as anything else (text,
// a fraction, an exponent, true, null, an array, an object, or an integer out of range).
std::optional<int> int_value(std::string_view raw_value);

}  // namespace engine::prefs_file
