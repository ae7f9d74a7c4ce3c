// Text files in the persistent data folder. Replacing a file is atomic: the new text
// goes to a temporary file of its own (a fresh name for every write, so two programs
// sharing the folder never write one temporary file) that is flushed and renamed over
// the old one, so a crash mid-write leaves the old text in place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::files {

// The persistent data folder (the `--data-dir` setting, or the XDG default).
std::filesystem::path data_dir();
// Path of `name` inside the data folder.
std::filesystem::path data_path(const std::string& name);

// Files larger than this are not read whole by `read_text`.
inline constexpr std::size_t kMaxReadBytes = 16u << 20;

enum class ReadStatus {
  Read,        // `text` holds the whole file
  Missing,     // nothing at the path
  NotRegular,  // a folder, a named pipe, a device...: never opened for reading
  TooLarge,    // a regular file beyond the limit
  Unreadable,  // it exists but cannot be read (no permission, a link loop, an I/O error)
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string text;
  std::string error;  // why, for every status but Read and Missing
};

// Reads a regular file (links followed) of at most `max_bytes`. Anything else comes
// back with its status and is left alone: a named pipe does not block, a device is not
// read. Prints nothing: the caller says what it does about it.
ReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes);

// The whole file, or nothing when it cannot be read (as `read_file` with kMaxReadBytes).
std::optional<std::string> read_text(const std::filesystem::path& path);
// Replaces the file atomically. False (with the reason on standard error) on failure;
// the old contents then stay.
bool replace_text(const std::filesystem::path& path, const std::string& text);
bool exists(const std::filesystem::path& path);

enum class CreateStatus { Created, Exists, Failed };
// Writes `text` to a file that must not exist yet (never replacing anything), flushed.
// On Failed the reason is on standard error and no file is left behind.
CreateStatus create_new_text(const std::filesystem::path& path, const std::string& text);

// Test hook: makes the next replace fail after writing the temporary file.
void fail_next_replace_for_test();

}  // namespace engine::files
