#include "platform/storage/files.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/app.h"

namespace engine::files {

namespace {

bool g_fail_next = false;
std::atomic<unsigned> g_temp_serial{0};

bool write_all(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string describe(int err) { return std::strerror(err); }

// A temporary file beside `path` under a name no other write uses: the process id and
// a serial, and a further serial while the name is taken (a stale file of a crashed
// run, or another program in its own process-id space).
int open_temporary(const std::filesystem::path& path, std::filesystem::path& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = path;
    tmp += "." + std::to_string(::getpid()) + "-" + std::to_string(g_temp_serial++) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ReadStatus::NotRegular, "not a regular file");
  }
  // One byte beyond the limit tells a file that grew since the look from one that fits.
  std::size_t limit = std::min<std::size_t>(max_bytes, SIZE_MAX / 2);
  r.text.resize(std::min<std::size_t>(limit, static_cast<std::size_t>(st.st_size)) + 1);
  std::size_t got = 0;
  while (true) {
    if (got == r.text.size()) {
      if (got > limit) break;
      r.text.resize(std::min(limit + 1, got * 2));
    }
    ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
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
  return std::move(r.text);
}

bool exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool replace_text(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp;
  int fd = open_temporary(path, tmp);
  if (fd < 0) {
    std::fprintf(stderr, "townheist: cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
    g_fail_next = false;
    return false;
  }
  bool ok = write_all(fd, text);
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && g_fail_next) ok = false;
  g_fail_next = false;
  if (!ok) {
    std::fprintf(stderr, "townheist: writing %s failed; the old file is kept\n", path.c_str());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::fprintf(stderr, "townheist: cannot replace %s: %s\n", path.c_str(), ec.message().c_str());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // The rename itself lives in the folder: flush that too, so it survives a power cut.
  std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

CreateStatus create_new_text(const std::filesystem::path& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return CreateStatus::Exists;
    std::fprintf(stderr, "townheist: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return CreateStatus::Failed;
  }
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "townheist: writing %s failed\n", path.c_str());
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return CreateStatus::Failed;
  }
  return CreateStatus::Created;
}

void fail_next_replace_for_test() { g_fail_next = true; }

}  // namespace engine::files
