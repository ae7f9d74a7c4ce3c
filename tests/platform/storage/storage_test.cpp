// Preferences, text files and JSON records in the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/app.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/storage/prefs.h"
#include "platform/storage/prefs_file.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh data folder per test, removed afterwards.
class DataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("townheist-storage-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Settings settings() const { return Settings{dir_, 1, false}; }
  fs::path prefs_file() const { return dir_ / Prefs::file_name(); }
  void write_raw(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  std::string read_raw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Every name in the data folder, sorted.
  std::vector<std::string> folder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

using Prefs_ = DataDir;
using Files = DataDir;

}  // namespace

TEST_F(Prefs_, IntegersWithDefaultZeroKeptAcrossRuns) {
  {
    Application app(settings());
    EXPECT_EQ(Prefs::get_int("isGameSave"), 0);
    EXPECT_EQ(Prefs::get_int("missing", 9), 9);
    Prefs::set_int("isGameSave", 1);
    Prefs::set_int("Task3", 0);
    Prefs::set_int("coins", -250);
    Prefs::delete_key("Task3");
    Prefs::delete_key("never-set");
    EXPECT_EQ(Prefs::get_int("isGameSave"), 1);
  }
  Application app(settings());
  EXPECT_EQ(Prefs::get_int("isGameSave"), 1);
  EXPECT_EQ(Prefs::get_int("coins"), -250);
  EXPECT_EQ(Prefs::get_int("Task3", 5), 5);
  EXPECT_FALSE(Prefs::has_key("Task3"));
  EXPECT_FALSE(fs::exists(dir_ / (std::string(Prefs::file_name()) + ".tmp")));
  EXPECT_EQ(folder(), std::vector<std::string>{"prefs.json"}) << "no temporary file stays behind";
}

TEST_F(Prefs_, AFailedWriteKeepsTheOldFile) {
  {
    Application app(settings());
    Prefs::set_int("money", 100);
  }
  {
    Application app(settings());
    files::fail_next_replace_for_test();
    ::testing::internal::CaptureStderr();
    Prefs::set_int("money", 999);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("old file is kept"), std::string::npos) << err;
  }
  Application app(settings());
  EXPECT_EQ(Prefs::get_int("money"), 100);
  EXPECT_FALSE(fs::exists(dir_ / (std::string(Prefs::file_name()) + ".tmp")));
  EXPECT_EQ(folder(), std::vector<std::string>{"prefs.json"}) << "no temporary file stays behind";
}

TEST_F(Prefs_, ACorruptFileReadsAsEmptyWithOneWarning) {
  const char* corrupt[] = {"{\"money\": 5", "", "[1,2]", "\xff\xfe garbage"};
  for (const char* text : corrupt) {
    write_raw(prefs_file(), text);
    Application app(settings());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Prefs::get_int("money"), 0);
    EXPECT_EQ(Prefs::get_int("other"), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("corrupt"), std::string::npos) << text;
    EXPECT_EQ(err.find("corrupt"), err.rfind("corrupt")) << "warned more than once";
    // Writing again gives a sound file.
    Prefs::set_int("money", 3);
    Prefs::reload();
    EXPECT_EQ(Prefs::get_int("money"), 3);
  }
}

TEST_F(Prefs_, EntriesThatAreNotIntegersAreIgnored) {
  write_raw(prefs_file(), R"({"a": 1, "b": "text", "c": 2.5, "d": 4})");
  Application app(settings());
  EXPECT_EQ(Prefs::get_int("a"), 1);
  EXPECT_EQ(Prefs::get_int("b"), 0);
  EXPECT_EQ(Prefs::get_int("c"), 0);
  EXPECT_EQ(Prefs::get_int("d"), 4);
}

// The unreadable file is the player's progress: the first write keeps its bytes beside
// the new file, under a name that no earlier copy holds unless it holds the same bytes.
TEST_F(Prefs_, ACorruptFileIsKeptAsideAtTheFirstWrite) {
  const std::string first = "{\"isGameSave\": 1, \"Task1\": ";
  const std::string second = "{\"isGameSave\": 1, \"Task1\": 1,,}";
  struct Step {
    std::string text;
    std::string kept_as;
  };
  for (const Step& step : {Step{first, "prefs.json.corrupt"}, Step{second, "prefs.json.corrupt.1"},
                           Step{first, "prefs.json.corrupt"}}) {
    SCOPED_TRACE(step.text);
    write_raw(prefs_file(), step.text);
    Application app(settings());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Prefs::get_int("isGameSave"), 0);
    EXPECT_EQ(read_raw(prefs_file()), step.text) << "nothing moves before a write";
    Prefs::set_int("isloadGame", 1);
    Prefs::set_int("isFirstPlay", 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kept as " + (dir_ / step.kept_as).string() + "\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("kept as"), err.rfind("kept as")) << "said more than once: " << err;
    EXPECT_EQ(read_raw(dir_ / step.kept_as), step.text);
    EXPECT_EQ(read_raw(prefs_file()), R"({"isloadGame":1,"isFirstPlay":1})");
  }
  EXPECT_EQ(read_raw(dir_ / "prefs.json.corrupt"), first);
  EXPECT_EQ(read_raw(dir_ / "prefs.json.corrupt.1"), second);
  EXPECT_EQ(folder(), (std::vector<std::string>{"prefs.json", "prefs.json.corrupt", "prefs.json.corrupt.1"}));
}

TEST_F(Prefs_, ACorruptFileThatCannotBeKeptAsideIsNotReplaced) {
  write_raw(prefs_file(), "{\"Task2\": 1");
  fs::create_directories(dir_ / "prefs.json.corrupt");  // not a file: cannot be written
  for (int n = 1; n < 100; ++n) fs::create_directories(dir_ / ("prefs.json.corrupt." + std::to_string(n)));
  Application app(settings());
  ::testing::internal::CaptureStderr();
  Prefs::set_int("isloadGame", 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot keep a copy"), std::string::npos) << err;
  EXPECT_EQ(read_raw(prefs_file()), "{\"Task2\": 1");
  EXPECT_EQ(Prefs::get_int("isloadGame"), 1) << "play goes on from memory";
}

// Members the game does not write, of any type, go back byte for byte; a key the game
// reads that holds no 32-bit integer reads as missing with one warning naming it.
TEST_F(Prefs_, KeysOfOtherTypesAndWideIntegersStayExactly) {
  const std::string kept =
      R"("s":"7","f":1.5,"t":true,"n":null,"arr":[1, 2,{"x":"y"}],"obj":{"k":  [ ] },)"
      R"("big":99999999999,"huge":123456789012345678901234567890,"e":1E2,"esc":"\u00e9\n","")";
  write_raw(prefs_file(), "{ \"isGameSave\" : 1,\n " + kept + ":0 }");
  Application app(settings());
  ::testing::internal::CaptureStderr();
  for (const char* key : {"s", "f", "t", "n", "arr", "obj", "big", "huge", "e", "esc"}) {
    EXPECT_EQ(Prefs::get_int(key), 0) << key;
    EXPECT_EQ(Prefs::get_int(key, -7), -7) << key << " reads as missing";
  }
  EXPECT_EQ(Prefs::get_int(""), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("preference \"big\" holds 99999999999, not a 32-bit integer"), std::string::npos) << err;
  EXPECT_EQ(err.find("\"big\""), err.rfind("\"big\"")) << "one warning a key: " << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 10) << err;

  Prefs::set_int("isGameSave", 0);
  Prefs::set_int("Task1", 1);
  EXPECT_EQ(read_raw(prefs_file()), "{\"isGameSave\":0," + kept + ":0,\"Task1\":1}");
  // Once the game writes such a key, it holds the game's integer.
  Prefs::set_int("big", 5);
  Prefs::delete_key("arr");
  Prefs::reload();
  EXPECT_EQ(Prefs::get_int("big"), 5);
  EXPECT_FALSE(Prefs::has_key("arr"));
  EXPECT_TRUE(Prefs::has_key("huge"));
  EXPECT_EQ(prefs_file::parse(read_raw(prefs_file())).entries.size(), 12u);
}

// A number no type holds is still sound JSON: the file is not corrupt, its other keys
// read as usual, and the member goes back byte for byte, reading as missing meanwhile.
TEST_F(Prefs_, ANumberBeyondEveryTypeReadsAsMissingAndKeepsItsBytes) {
  const std::string huge = std::string(400, '9');
  const std::string kept = R"("big":1e999,"neg":-1E+400,"deep":[1,{"x":2e308}],"long":)" + huge;
  write_raw(prefs_file(), R"({"isGameSave":1,"Task1":1,)" + kept + "}");
  Application app(settings());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Prefs::get_int("isGameSave"), 1);
  EXPECT_EQ(Prefs::get_int("Task1"), 1);
  for (const char* key : {"big", "neg", "deep", "long"}) EXPECT_EQ(Prefs::get_int(key, -7), -7) << key;
  EXPECT_EQ(Prefs::get_int("big"), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("corrupt"), std::string::npos) << err;
  EXPECT_NE(err.find("preference \"big\" holds 1e999, not a 32-bit integer; it reads as missing"), std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << "one warning a key: " << err;

  Prefs::set_int("isloadGame", 1);
  EXPECT_EQ(read_raw(prefs_file()), R"({"isGameSave":1,"Task1":1,)" + kept + R"(,"isloadGame":1})");
  EXPECT_EQ(folder(), std::vector<std::string>{"prefs.json"}) << "nothing kept aside";
}

TEST(PrefsFile, IntegerValuesAre32BitDecimalIntegersOnly) {
  struct Case {
    const char* raw;
    std::optional<int> value;
  };
  for (const Case& c : {Case{"0", 0}, Case{"-0", 0}, Case{"42", 42}, Case{"2147483647", 2147483647},
                        Case{"-2147483648", -2147483647 - 1}, Case{"2147483648", {}}, Case{"-2147483649", {}},
                        Case{"99999999999", {}}, Case{"7.0", {}}, Case{"1e2", {}}, Case{"\"7\"", {}},
                        Case{"true", {}}, Case{"null", {}}, Case{"[1]", {}}, Case{"-", {}}, Case{"", {}}}) {
    EXPECT_EQ(prefs_file::int_value(c.raw), c.value) << c.raw;
  }
}

TEST(PrefsFile, TextThatIsNoObjectSaysWhereItBreaks) {
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c : {Case{"", "only empty text at byte 0"}, Case{"[1,2]", "expected '{' at byte 0"},
                        Case{"{\"a\":1", "not closed at byte 6"}, Case{"{\"a\" 1}", "expected ':' after a key at byte 5"},
                        Case{"{\"a\":1,}", "expected a key after ',' at byte 7"}, Case{"{a:1}", "in double quotes at byte 1"},
                        Case{"{\"a\":01}", "not sound JSON at byte 5"}, Case{"{\"a\":[1,}", "not sound JSON at byte 5"},
                        Case{"{\"a\":NaN}", "not sound JSON at byte 5"}, Case{"{\"a\":[1e999,01]}", "not sound JSON at byte 5"},
                        Case{"{\"a\":1e999e}", "not sound JSON at byte 5"},
                        Case{"{\"a\":\"\xff\"}", "not sound JSON at byte 5"}, Case{"{\"a\\q\":1}", "key is not a sound"},
                        Case{"{\"a\":1} x", "text after the object at byte 8"}, Case{"{\"a\":[[[[", "not closed at byte 5"}}) {
    prefs_file::Parsed p = prefs_file::parse(c.text);
    EXPECT_FALSE(p.ok) << c.text;
    EXPECT_TRUE(p.entries.empty()) << c.text;
    ASSERT_EQ(p.diagnostics.size(), 1u) << c.text;
    EXPECT_NE(p.diagnostics[0].find(c.says), std::string::npos) << c.text << ": " << p.diagnostics[0];
  }
  // What the store writes reads back as itself; a byte-order mark and spacing are not kept.
  for (const char* text : {"{}", R"({"a":1,"b":[1, {"c":"}"}],"\u0041":"x\"y"})", "\xEF\xBB\xBF { \"a\" : 1 }\n"}) {
    prefs_file::Parsed p = prefs_file::parse(text);
    ASSERT_TRUE(p.ok) << text;
    EXPECT_TRUE(p.diagnostics.empty()) << text;
    prefs_file::Parsed again = prefs_file::parse(prefs_file::format(p.entries));
    ASSERT_EQ(again.entries.size(), p.entries.size());
    for (size_t i = 0; i < p.entries.size(); ++i) {
      EXPECT_EQ(again.entries[i].key, p.entries[i].key);
      EXPECT_EQ(again.entries[i].raw_value, p.entries[i].raw_value);
    }
  }
  EXPECT_EQ(prefs_file::format(prefs_file::parse("\xEF\xBB\xBF { \"a\" : 1 }\n").entries), R"({"a":1})");
  EXPECT_EQ(prefs_file::parse(R"({"\u0041":1})").entries.at(0).key, "A");
}

// A key written twice reads as its last value; both stay until the game writes the key.
TEST_F(Prefs_, ARepeatedKeyReadsItsLastValue) {
  write_raw(prefs_file(), R"({"Task1":0,"x":"a","Task1":1})");
  Application app(settings());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Prefs::get_int("Task1"), 1);
  Prefs::set_int("rateUs", 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("key \"Task1\" appears more than once"), std::string::npos) << err;
  EXPECT_EQ(read_raw(prefs_file()), R"({"Task1":0,"x":"a","Task1":1,"rateUs":1})");
  Prefs::set_int("Task1", 0);
  EXPECT_EQ(read_raw(prefs_file()), R"({"x":"a","Task1":0,"rateUs":1})");
  write_raw(prefs_file(), R"({"Task1":0,"x":"a","Task1":1})");
  Prefs::reload();
  ::testing::internal::CaptureStderr();
  Prefs::delete_key("Task1");
  ::testing::internal::GetCapturedStderr();
  Prefs::reload();
  EXPECT_FALSE(Prefs::has_key("Task1")) << "a delete removes every member of the key";
}

namespace {

struct Outcome {
  int code;
  std::string err;  // what `body` wrote on standard error
};

// Runs `body` where the file's permission bits bind: as an unprivileged user in a child
// process when the tests run as root. The code is `body`'s, or -1 when it crashed.
Outcome without_privileges(const std::function<int()>& body) {
  if (::geteuid() != 0) {
    ::testing::internal::CaptureStderr();
    int code = body();
    return {code, ::testing::internal::GetCapturedStderr()};
  }
  int fds[2];
  if (::pipe(fds) != 0) return {-1, "no pipe"};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], STDERR_FILENO);
    int code = (::setgid(65534) == 0 && ::setuid(65534) == 0) ? body() : 99;
    std::fflush(nullptr);
    ::_exit(code);
  }
  ::close(fds[1]);
  std::string err;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace

// A file that exists but cannot be read is never replaced: play goes on from memory.
TEST_F(Prefs_, AFileThatCannotBeReadIsNeverOverwritten) {
  const std::string progress = R"({"Task1":1,"Task2":1,"isGameSave":1})";
  write_raw(prefs_file(), progress);
  fs::permissions(dir_, fs::perms::all);  // the folder itself is writable by anyone
  fs::permissions(prefs_file(), fs::perms::none);
  Outcome run = without_privileges([&] {
    Application app(settings());
    int task = Prefs::get_int("Task1");
    Prefs::set_int("isloadGame", 1);
    return task == 0 && Prefs::get_int("isloadGame") == 1 ? 0 : 1;  // play goes on from memory
  });
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("cannot read preferences file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("not saved"), std::string::npos) << run.err;
  fs::permissions(prefs_file(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_raw(prefs_file()), progress);
  EXPECT_EQ(folder(), std::vector<std::string>{"prefs.json"});

  // A link that leads round in a loop cannot be read either, and stays.
  fs::remove(prefs_file());
  fs::create_symlink("prefs.json", prefs_file());
  {
    Application app(settings());
    ::testing::internal::CaptureStderr();
    Prefs::set_int("isloadGame", 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot read preferences file"), std::string::npos) << err;
  }
  EXPECT_TRUE(fs::is_symlink(prefs_file()));
  EXPECT_EQ(fs::read_symlink(prefs_file()), fs::path("prefs.json"));
}

namespace {

// Lets a reader that opens the pipe blocking get past its open and read an end of file,
// so that a store that would wait for a writer fails its checks rather than hanging.
class PipeWriter {
 public:
  explicit PipeWriter(fs::path pipe)
      : thread_([this, pipe] {
          while (!stop_) {
            int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~PipeWriter() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

// Only a regular file of a stated size is read; anything else is reported and left alone.
TEST_F(Prefs_, OnlyARegularFileOfBoundedSizeIsRead) {
  enum Kind { Pipe, DevZero, Folder, Oversized };
  struct Case {
    Kind kind;
    const char* says;
  };
  for (const Case& c : {Case{Pipe, "is not a regular file"}, Case{DevZero, "is not a regular file"},
                        Case{Folder, "is not a regular file"}, Case{Oversized, "is larger than 4194304 bytes"}}) {
    SCOPED_TRACE(c.says + std::to_string(c.kind));
    std::error_code ec;
    fs::remove_all(prefs_file(), ec);
    std::unique_ptr<PipeWriter> writer;
    switch (c.kind) {
      case Pipe:
        ASSERT_EQ(::mkfifo(prefs_file().c_str(), 0644), 0);
        writer = std::make_unique<PipeWriter>(prefs_file());
        break;
      case DevZero:
        fs::create_symlink("/dev/zero", prefs_file());
        break;
      case Folder:
        fs::create_directories(prefs_file() / "inside");
        break;
      case Oversized:
        write_raw(prefs_file(), "{\"Task1\":1}");
        fs::resize_file(prefs_file(), Prefs::kMaxFileBytes + 1);
        break;
    }
    {
      Application app(settings());
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(Prefs::get_int("Task1"), 0);
      Prefs::set_int("isloadGame", 1);
      EXPECT_EQ(Prefs::get_int("isloadGame"), 1);
      std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(err.find(c.says), std::string::npos) << err;
      EXPECT_NE(err.find("left alone"), std::string::npos) << err;
      EXPECT_EQ(err.find("warning"), err.rfind("warning")) << "said once: " << err;
      if (c.kind != Oversized) {
        EXPECT_FALSE(files::read_text(prefs_file())) << "plain reads refuse it too";
      }
    }
    writer.reset();
    switch (c.kind) {
      case Pipe:
        EXPECT_TRUE(fs::is_fifo(prefs_file()));
        break;
      case DevZero:
        EXPECT_EQ(fs::read_symlink(prefs_file()), fs::path("/dev/zero"));
        break;
      case Folder:
        EXPECT_TRUE(fs::exists(prefs_file() / "inside"));
        break;
      case Oversized:
        EXPECT_EQ(fs::file_size(prefs_file()), Prefs::kMaxFileBytes + 1);
        EXPECT_EQ(read_raw(prefs_file()).substr(0, 11), "{\"Task1\":1}");
        break;
    }
    EXPECT_EQ(folder(), std::vector<std::string>{"prefs.json"});
  }
}

// The store never writes a file that it would refuse to read back.
TEST_F(Prefs_, AWriteBeyondTheSizeLimitIsRefused) {
  std::string text = "{\"pad\":\"\"}";
  text.insert(8, Prefs::kMaxFileBytes - text.size(), 'x');
  ASSERT_EQ(text.size(), Prefs::kMaxFileBytes);
  write_raw(prefs_file(), text);
  Application app(settings());
  ::testing::internal::CaptureStderr();
  Prefs::set_int("Task1", 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not written"), std::string::npos) << err;
  EXPECT_EQ(read_raw(prefs_file()), text);
  Prefs::delete_key("Task1");
  Prefs::set_int("pad", 1);  // the game's own key shrinks it again
  EXPECT_EQ(read_raw(prefs_file()), "{\"pad\":1}");
}

// Another program writing the same folder has its own temporary file: this one's write
// neither touches it nor trips over it.
TEST_F(Prefs_, EachWriteUsesATemporaryFileOfItsOwn) {
  const std::vector<std::string> others = {"prefs.json.tmp", "prefs.json." + std::to_string(::getpid()) + "-0.tmp"};
  for (const std::string& name : others) write_raw(dir_ / name, "another program's write");
  Application app(settings());
  for (int i = 0; i < 3; ++i) Prefs::set_int("reteShow", i);
  for (const std::string& name : others) EXPECT_EQ(read_raw(dir_ / name), "another program's write") << name;
  EXPECT_EQ(read_raw(prefs_file()), R"({"reteShow":2})");
  std::vector<std::string> expected = others;
  expected.push_back("prefs.json");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder(), expected);
}

// A linked file stays linked: the write goes to the end of the chain of links, whose
// own folder holds the temporary file, and the links themselves are left as they are.
TEST_F(Prefs_, ALinkedFileIsWrittenAtItsTarget) {
  fs::create_directories(dir_ / "store");
  write_raw(dir_ / "store" / "real.json", R"({"Task1":1})");
  fs::create_symlink("store/link.json", prefs_file());        // relative to the data folder
  fs::create_symlink(dir_ / "store" / "real.json", dir_ / "store" / "link.json");
  {
    Application app(settings());
    EXPECT_EQ(Prefs::get_int("Task1"), 1);
    Prefs::set_int("isloadGame", 1);
    Prefs::set_int("Task2", 1);
  }
  EXPECT_TRUE(fs::is_symlink(prefs_file()));
  EXPECT_TRUE(fs::is_symlink(dir_ / "store" / "link.json"));
  EXPECT_EQ(read_raw(dir_ / "store" / "real.json"), R"({"Task1":1,"isloadGame":1,"Task2":1})");
  std::vector<std::string> store;
  for (const auto& e : fs::directory_iterator(dir_ / "store")) store.push_back(e.path().filename().string());
  std::sort(store.begin(), store.end());
  EXPECT_EQ(store, (std::vector<std::string>{"link.json", "real.json"}));
  EXPECT_EQ(folder(), (std::vector<std::string>{"prefs.json", "store"}));

  // A link to a file that is not there yet makes that file.
  fs::remove(dir_ / "store" / "real.json");
  {
    Application app(settings());
    Prefs::set_int("rateUs", 1);
  }
  EXPECT_EQ(read_raw(dir_ / "store" / "real.json"), R"({"rateUs":1})");
  EXPECT_TRUE(fs::is_symlink(prefs_file()));
}

namespace {

// The id of a process that has ended.
pid_t ended_process() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// A write first clears away the temporary files its file's earlier writes left when
// their program was killed; those of a program still running (process 1 always runs),
// of other files and anything that is not a plain file stay.
TEST_F(Prefs_, AWriteRemovesTheLeftoversOfWritersThatAreGone) {
  const std::string gone = std::to_string(ended_process());
  const std::vector<std::string> stale = {"prefs.json." + gone + "-0.tmp", "prefs.json." + gone + "-17.tmp"};
  const std::vector<std::string> kept = {"prefs.json.1-0.tmp", "prefs.json." + gone + "-x.tmp",
                                         "prefs.json." + gone + ".tmp", "firstSave.Kestrin." + gone + "-0.tmp",
                                         "prefs.json." + gone + "-3.tmp.bak"};
  for (const std::string& name : stale) write_raw(dir_ / name, std::string(1000, 'x'));
  for (const std::string& name : kept) write_raw(dir_ / name, "kept");
  fs::create_directories(dir_ / ("prefs.json." + gone + "-1.tmp"));
  fs::create_symlink("prefs.json.1-0.tmp", dir_ / ("prefs.json." + gone + "-2.tmp"));
  Application app(settings());
  Prefs::set_int("isFirstPlay", 1);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(read_raw(dir_ / name), "kept") << name;
  EXPECT_TRUE(fs::is_directory(dir_ / ("prefs.json." + gone + "-1.tmp")));
  EXPECT_TRUE(fs::is_symlink(dir_ / ("prefs.json." + gone + "-2.tmp")));
  EXPECT_EQ(read_raw(prefs_file()), R"({"isFirstPlay":1})");
}

TEST_F(Files, ReplaceIsAtomicAndCreatesTheFolder) {
  Application app(Settings{dir_ / "nested" / "deeper", 1, false});
  fs::path p = files::data_path("firstSave.Kestrin");
  EXPECT_FALSE(files::read_text(p));
  ASSERT_TRUE(files::replace_text(p, "one"));
  EXPECT_EQ(files::read_text(p), "one");
  files::fail_next_replace_for_test();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files::replace_text(p, "two"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(files::read_text(p), "one");
  ASSERT_TRUE(files::replace_text(p, "three"));
  EXPECT_EQ(files::read_text(p), "three");
  EXPECT_TRUE(files::exists(p));
}

// The reason goes to the caller, which says what failed in its own words: the write
// itself prints nothing.
TEST_F(Files, AReplaceThatCannotWriteSaysWhyAndLeavesNoTrace) {
  Application app(settings());
  // The target's folder is a file: nothing can be written there.
  write_raw(dir_ / "blocker", "x");
  std::string why;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files::replace_text(dir_ / "blocker" / "save.json", "data", &why));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(why, "cannot look at " + (dir_ / "blocker" / "save.json").string() + ": Not a directory");
  // The failure hook does not linger past a write that never happened.
  files::fail_next_replace_for_test();
  EXPECT_FALSE(files::replace_text(dir_ / "blocker" / "save.json", "data"));
  EXPECT_TRUE(files::replace_text(dir_ / "ok.txt", "data"));
  EXPECT_EQ(folder(), (std::vector<std::string>{"blocker", "ok.txt"}));
}

TEST_F(Files, ReadFileTellsWhatItFound) {
  write_raw(dir_ / "ten", "0123456789");
  write_raw(dir_ / "empty", "");
  fs::create_symlink("ten", dir_ / "link");
  struct Case {
    const char* name;
    size_t max;
    files::ReadStatus status;
    const char* text;
  };
  for (const Case& c : {Case{"ten", 10, files::ReadStatus::Read, "0123456789"},
                        Case{"ten", 9, files::ReadStatus::TooLarge, ""}, Case{"link", 10, files::ReadStatus::Read, "0123456789"},
                        Case{"empty", 0, files::ReadStatus::Read, ""}, Case{"none", 10, files::ReadStatus::Missing, ""},
                        Case{".", 10, files::ReadStatus::NotRegular, ""}}) {
    files::ReadResult r = files::read_file(dir_ / c.name, c.max);
    EXPECT_EQ(r.status, c.status) << c.name << " " << c.max;
    EXPECT_EQ(r.text, c.text) << c.name << " " << c.max;
    EXPECT_EQ(r.error.empty(), c.status == files::ReadStatus::Read || c.status == files::ReadStatus::Missing) << c.name;
  }
}

TEST(DataFolder, FromTheSettingOrTheXdgDefault) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  std::string saved = old_xdg ? old_xdg : "";
  {
    Application app(Settings{"/some/where", 1, false});
    EXPECT_EQ(app.data_dir(), fs::path("/some/where"));
  }
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  {
    Application app;
    EXPECT_EQ(app.data_dir(), fs::path("/xdg/data/townheist"));
    EXPECT_EQ(files::data_dir(), app.data_dir());
  }
  ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/home/tester", 1);
  {
    Application app;
    EXPECT_EQ(app.data_dir(), fs::path(::getenv("HOME")) / ".local" / "share" / "townheist");
  }
  if (old_xdg) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

TEST(JsonRecord, MembersKeepDeclarationOrderAndDumpCompact) {
  Json j;
  j["zeta"] = 1;
  j["alpha"] = "two";
  j["mid"] = Json::array({1, 2});
  EXPECT_EQ(json::dump(j), R"({"zeta":1,"alpha":"two","mid":[1,2]})");
  auto back = json::parse(json::dump(j));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->begin().key(), "zeta");
  EXPECT_FALSE(json::parse("{not json"));
  EXPECT_FALSE(json::parse(""));
  // A cut-off multi-byte character is written as a replacement, never a crash.
  Json bad;
  bad["name"] = std::string("ab\xe4");
  EXPECT_EQ(json::dump(bad), "{\"name\":\"ab\xef\xbf\xbd\"}");
}
