// Preferences, text files and JSON records in the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/app.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/storage/prefs.h"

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

TEST_F(Files, AReplaceThatCannotWriteSaysSoAndLeavesNoTrace) {
  Application app(settings());
  // The target's folder is a file: nothing can be written there.
  write_raw(dir_ / "blocker", "x");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files::replace_text(dir_ / "blocker" / "save.json", "data"));
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
  // The failure hook does not linger past a write that never happened.
  files::fail_next_replace_for_test();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files::replace_text(dir_ / "blocker" / "save.json", "data"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(files::replace_text(dir_ / "ok.txt", "data"));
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
