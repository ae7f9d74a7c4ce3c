/*
 * Reads, replaces and creates whole files through POSIX calls, handing failures back as a status
 * or a reason. read_file checks a file's kind both before and after opening it. replace_text finds
 * the real target with write_target, clears stale leftovers, writes and flushes a temporary file,
 * and renames it over the target. create_new_text writes straight to a name that must be free, and
 * keep_aside combines it with read_file. The temporary serial and the forced-failure flag are
 * shared by the whole process.
 */
#include "platform/storage/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/app.h"

namespace engine::files {

namespace {

bool g_fail_next = false;
// Atomic, so that threads writing at the same time draw different numbers.
std::atomic<unsigned> g_temp_serial{0};

// One write may take fewer bytes than asked or be interrupted by a signal, so the loop carries on
// from the first unwritten byte. Empty text succeeds without a write.
bool write_all(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, and the callers build their message from it.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string describe(int err) { return std::strerror(err); }

// Returns false so that a caller can give the reason and leave in one statement; with a null
// `error` the reason is dropped.
bool fail_with(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// The process id of a temporary file's name, `<prefix><pid>-<n>.tmp`, or 0.
pid_t writer_of(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const size_t dash = rest.find('-');
  // At most ten digits, so stoll below cannot overflow. For `a.json.123-4.tmp` and the prefix
  // `a.json.` the dash is at 3 and the result is 123.
  if (dash == 0 || dash == std::string_view::npos || dash > 10) return 0;
  const std::string_view serial = rest.substr(dash + 1);
  if (serial.size() <= 4 || serial.substr(serial.size() - 4) != ".tmp") return 0;
  auto digits = [](std::string_view d) {
    return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(serial.substr(0, serial.size() - 4))) return 0;
  const long long pid = std::stoll(std::string(rest.substr(0, dash)));
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// A process of that id runs (one we may not signal runs too).
bool runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A temporary file beside `path` under a name no other write uses: the process id and
// a serial, and a further serial while the name is taken (a stale file of a crashed
// run, or another program in its own process-id space).
int open_temporary(const std::filesystem::path& path, std::filesystem::path& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = path;
    tmp += "." + std::to_string(::getpid()) + "-" + std::to_string(g_temp_serial++) + ".tmp";
    // O_EXCL makes finding the name free and creating the file one step, so two writers cannot
    // both get it.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name is worth another serial; for other errors the caller reads errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::filesystem::path data_dir() { return Application::current().data_dir(); }

std::filesystem::path data_path(const std::string& name) { return data_dir() / name; }

ReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes) {
  ReadResult r;
  // Clears the text, so a partly read file does not reach the caller.
  auto fail = [&](ReadStatus status, std::string error) {
    r.status = status;
    r.error = std::move(error);
    r.text.clear();
    return r;
  };
  auto too_large = [&] {
    return fail(ReadStatus::TooLarge, "larger than " + std::to_string(max_bytes) + " bytes");
  };
  // Looked at before it is opened: opening a device can have effects of its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return fail(ReadStatus::Missing, {});
    return fail(ReadStatus::Unreadable, describe(errno));
  }
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::NotRegular, "not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) return too_large();
  // Non-blocking, so that a pipe put there since the look above cannot hold us up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return fail(ReadStatus::Missing, {});
    return fail(ReadStatus::Unreadable, describe(errno));
  }
  // The path may name something else by now, so the open descriptor is checked; this also renews
  // the size used below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ReadStatus::NotRegular, "not a regular file");
  }
  // One byte beyond the limit tells a file that grew since the look from one that fits.
  std::size_t limit = std::min<std::size_t>(max_bytes, SIZE_MAX / 2);
  // The spare byte saves a resize: a file of 10 bytes gets a buffer of 11, and the read after the
  // tenth byte returns 0 and ends the loop.
  r.text.resize(std::min<std::size_t>(limit, static_cast<std::size_t>(st.st_size)) + 1);
  std::size_t got = 0;
  while (true) {
    if (got == r.text.size()) {
      // limit + 1 bytes already prove the file too large, so the rest is not read.
      if (got > limit) break;
      r.text.resize(std::min(limit + 1, got * 2));
    }
    ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close, which may change errno.
      int err = errno;
      ::close(fd);
      return fail(ReadStatus::Unreadable, describe(err));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > limit) return too_large();
  r.text.resize(got);
  r.status = ReadStatus::Read;
  return r;
}

std::optional<std::string> read_text(const std::filesystem::path& path) {
  ReadResult r = read_file(path, kMaxReadBytes);
  if (r.status != ReadStatus::Read) return std::nullopt;
  // The move is spelled out because a member of a local is not moved implicitly on return.
  return std::move(r.text);
}

bool exists(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code a failed look answers false instead of throwing.
  return std::filesystem::exists(path, ec);
}

std::optional<std::filesystem::path> write_target(const std::filesystem::path& path, std::string* error) {
  std::filesystem::path target = path;
  // As many links as the system itself follows before it calls the chain a loop.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
      // A missing file is a valid end of the chain: the write creates it there.
      if (errno == ENOENT) return target;
      fail_with(error, "cannot look at " + target.string() + ": " + describe(errno));
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return target;
    std::error_code ec;
    std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) {
      fail_with(error, "cannot read the link " + target.string() + ": " + ec.message());
      return std::nullopt;
    }
    // A relative link counts from the folder holding it: `/a/b` pointing to `c/d` leads to
    // `/a/c/d`.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  fail_with(error, "the link " + path.string() + " leads round in a loop");
  return std::nullopt;
}

int remove_stale_temporaries(const std::filesystem::path& path) {
  // A bare file name has an empty parent, which cannot be listed, so the current folder is named.
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = path.filename().string() + ".";
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t pid = writer_of(it->path().filename().string(), prefix);
    // This process counts as running, so temporaries that its other threads are writing stay.
    if (pid == 0 || runs(pid)) continue;
    std::error_code kind_ec;
    // symlink_status looks at the entry itself, so a link to a regular file is skipped.
    if (it->symlink_status(kind_ec).type() != std::filesystem::file_type::regular) continue;
    std::error_code remove_ec;
    if (std::filesystem::remove(it->path(), remove_ec)) ++removed;
  }
  return removed;
}

bool replace_text(const std::filesystem::path& path, const std::string& text, std::string* error) {
  // Taken at the top, so the flag is used up by this call even if it returns early.
  const bool fail_now = std::exchange(g_fail_next, false);
  std::error_code ec;
  // The result is not checked here: without the folder, creating the temporary file fails and
  // gives the reason.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string why;
  const std::optional<std::filesystem::path> target = write_target(path, &why);
  if (!target) return fail_with(error, why);
  remove_stale_temporaries(*target);
  std::filesystem::path tmp;
  // Made beside the target because a rename replaces a file atomically only within one file
  // system.
  int fd = open_temporary(*target, tmp);
  if (fd < 0) return fail_with(error, "cannot create " + tmp.string() + ": " + describe(errno));
  int err = 0;
  // Flushed before the rename; otherwise a crash could leave the new name on a file whose data
  // never reached the disk.
  if (!write_all(fd, text) || ::fsync(fd) != 0) err = errno;
  // close can report a late write error, but an earlier error is the one kept.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && fail_now) err = EIO;
  if (err != 0) {
    std::filesystem::remove(tmp, ec);
    return fail_with(error, "cannot write " + tmp.string() + ": " + describe(err));
  }
  std::filesystem::rename(tmp, *target, ec);
  if (ec) {
    // Copied first, because the clean-up below overwrites `ec`.
    std::string reason = ec.message();
    std::filesystem::remove(tmp, ec);
    return fail_with(error, "cannot put " + tmp.string() + " in the place of " + target->string() + ": " + reason);
  }
  // The rename itself lives in the folder: flush that too, so it survives a power cut.
  std::filesystem::path dir = target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new text is in place by now, so failing to open the folder does not make the call fail.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

CreateStatus create_new_text(const std::filesystem::path& path, const std::string& text, std::string* error) {
  // O_EXCL also refuses a symbolic link at the path, even one that leads nowhere.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    // An ordinary answer, so `error` is left untouched.
    if (errno == EEXIST) return CreateStatus::Exists;
    fail_with(error, "cannot create " + path.string() + ": " + describe(errno));
    return CreateStatus::Failed;
  }
  int err = 0;
  if (!write_all(fd, text) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    fail_with(error, "cannot write " + path.string() + ": " + describe(err));
    std::error_code ec;
    // This call created the file, so removing it loses no earlier contents, and the name is free
    // for another try.
    std::filesystem::remove(path, ec);
    return CreateStatus::Failed;
  }
  return CreateStatus::Created;
}

std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& path, const std::string& bytes,
                                                std::string* error) {
  for (int n = 0; n < 100; ++n) {
    std::filesystem::path copy = path;
    copy += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    CreateStatus made = create_new_text(copy, bytes, error);
    // Any failure but a taken name ends the search, with the reason already in `error`.
    if (made == CreateStatus::Failed) return std::nullopt;
    if (made == CreateStatus::Exists) {
      // Limited to the size of `bytes`: a longer file comes back as TooLarge and the next name is
      // tried.
      ReadResult old = read_file(copy, bytes.size());
      if (old.status != ReadStatus::Read || old.text != bytes) continue;
    }
    return copy;
  }
  fail_with(error, "every name from " + path.string() + ".corrupt to .corrupt.99 is taken");
  return std::nullopt;
}

void fail_next_replace_for_test() { g_fail_next = true; }

}  // namespace engine::files
