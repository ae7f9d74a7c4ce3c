// Text files in the persistent data folder. Replacing a file is atomic: the new text
// goes to a temporary file that is flushed and renamed over the old one, so a crash
// mid-write leaves the old text in place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::files {

// The persistent data folder (the `--data-dir` setting, or the XDG default).
std::filesystem::path data_dir();
// Path of `name` inside the data folder.
std::filesystem::path data_path(const std::string& name);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_text(const std::filesystem::path& path);
// Replaces the file atomically. False (with the reason on standard error) on failure;
// the old contents then stay.
bool replace_text(const std::filesystem::path& path, const std::string& text);
bool exists(const std::filesystem::path& path);

// Test hook: makes the next replace fail after writing the temporary file.
void fail_next_replace_for_test();

}  // namespace engine::files
