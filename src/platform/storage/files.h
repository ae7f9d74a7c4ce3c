// Text files in the persistent data folder. Replacing a file is atomic: the new text
// goes to a temporary file of its own (a fresh name for every write, so two programs
// sharing the folder never write one temporary file) that is flushed and renamed over
// the old one, so a crash mid-write leaves the old text in place. A file that is a
// symbolic link is replaced at the link's target, so the link keeps leading to it.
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
// Replaces the file atomically (a link's target, when it is a link). False on failure,
// with the reason in `error`; the old contents then stay. Prints nothing: the caller
// says what failed and what it means. Leftovers of earlier writes whose writer is gone
// are removed first.
bool replace_text(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr);
bool exists(const std::filesystem::path& path);

// Where a write to `path` lands: `path` itself, or the end of the chain of symbolic
// links that starts there (which need not exist yet). Nothing for a loop or a link that
// cannot be read, with the reason in `error`.
std::optional<std::filesystem::path> write_target(const std::filesystem::path& path, std::string* error = nullptr);

// Removes the temporary files of writes to `path` (`<name>.<process id>-<n>.tmp` beside
// it) whose writer no longer runs: a program killed mid-write leaves its one behind. A
// file whose process runs (perhaps still writing it) stays, and so does anything that is
// not a regular file. The number removed.
int remove_stale_temporaries(const std::filesystem::path& path);

enum class CreateStatus { Created, Exists, Failed };
// Writes `text` to a file that must not exist yet (never replacing anything), flushed.
// On Failed the reason is in `error` and no file is left behind.
CreateStatus create_new_text(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr);

// Copies `bytes`, the text of a file that cannot be used, to the first free name of
// `<path>.corrupt`, `<path>.corrupt.1`, ... `<path>.corrupt.99`; a copy that already
// holds the very same bytes serves again. The copy's path, or nothing (with the reason
// in `error`) when none can be made: the file at `path` must then not be replaced.
std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& path, const std::string& bytes,
                                                std::string* error = nullptr);

// Test hook: makes the next replace fail after writing the temporary file.
void fail_next_replace_for_test();

}  // namespace engine::files
