// The program's command line: what to play, where the player's files live, and how
// much to print. Parsing never exits; the caller decides what an error means.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace townheist {

struct Options {
  std::optional<std::filesystem::path> scenario;  // none: the built-in scenario
  std::filesystem::path data_dir;                 // empty: the default data folder
  uint32_t seed = 1;
  bool seed_given = false;  // --seed was on the command line
  bool android = false;
  bool offline = false;  // run as a phone without internet
  bool quiet = false;
  std::optional<double> seconds;  // without a scenario: play this long, no script
  bool fresh = false;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is usable
};

ParsedOptions parse_options(const std::vector<std::string>& args);

// A scenario whose first line reads "#! townheist OPTIONS" asks for those options. Only
// options that shape how the game plays are taken there (--android, --offline, --seed N,
// --quiet);
// what the command line says about the same option wins. Returns an error naming the
// option that a scenario may not set, or "" (also when the file has no such line).
std::string apply_scenario_options(std::string_view scenario_text, Options& options);

// The --help text: usage, options and the scenario language in brief.
const std::string& help_text();

// Strict number parsing shared by the command line and the scenario language: the
// whole text must be the number.
std::optional<double> parse_number(std::string_view text);
std::optional<long long> parse_integer(std::string_view text);

}  // namespace townheist
