// The townheist program as a function, so tests can run its command line in-process.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace townheist {

// Runs the program with `args` (without the program name); the exit status.
int run_program(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The scenario played when none is given.
const std::string& builtin_scenario();

// A scenario file is read only when it is a regular file of at most this size.
inline constexpr std::size_t kMaxScenarioBytes = 16u << 20;

// The game's own files in the data folder, which --fresh deletes (nothing else).
std::vector<std::string> own_file_names();
// Deletes them, and the temporary files of their writes that a killed program left
// behind; false with the reason when one exists but could not be deleted.
bool delete_own_files(const std::filesystem::path& data_dir, std::string& error);

}  // namespace townheist
