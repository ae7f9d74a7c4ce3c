// The saved game through the program: a scenario steals, loads the car, sells and
// saves; a second run continues from that file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

#include "app/program.h"
#include "platform/storage/json.h"
#include "save/SaveAndLoadData.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

fs::path source_dir() {
  const char* dir = std::getenv("TOWNHEIST_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::path(".");
}

std::string read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void write(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

struct Played {
  int status;
  std::string out, err;
};

// The game's own diagnostics go to the process's standard error; they are collected
// together with the program's error stream.
Played play(const fs::path& scenario, const fs::path& data) {
  std::ostringstream out, err;
  testing::internal::CaptureStderr();
  int status = townheist::run_program({scenario.string(), "--data-dir", data.string()}, out, err);
  std::string diagnostics = testing::internal::GetCapturedStderr();
  return {status, out.str(), err.str() + diagnostics};
}

}  // namespace

TEST(SavedGameProgram, ASavedHaulIsWrittenAndAContinuedGameFindsItWhereItWas) {
  support::TempDir data;
  Played saved = play(source_dir() / "tests/scenarios/save_haul.scn", data.path());
  ASSERT_EQ(saved.status, 0) << saved.err;

  const std::string file = read(data.path() / "firstSave.Kestrin");
  const std::string head =
      "{\"itemsInBag\":[\"Magazine_2\"],\"itemsCarBox\":[],\"itemsCarTrunk\":[\"TV_0\"],\"allStoleCash\":[\"Cash_3\"],"
      "\"allSoldItems\":[\"Laptop_1\"],\"playerPosition\":{\"x\":262.7,\"y\":10.8,\"z\":234.3},"
      "\"playerCarPosition\":{\"x\":";
  const std::string tail = ",\"cash\":330,\"isHouseBaught\":false}";
  EXPECT_EQ(file.substr(0, head.size()), head) << file;
  ASSERT_GE(file.size(), tail.size());
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail) << file;
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 0);
  auto record = engine::json::parse(file);
  ASSERT_TRUE(record);
  const float car_x = (*record)["playerCarPosition"]["x"].get<float>();
  EXPECT_GT(car_x, 40.0f) << "the car is parked at the pawn shop";

  // The second run goes in through the menu's Continue, which the save has offered.
  Played continued = play(source_dir() / "tests/save/scenarios/continue_haul.scn", data.path());
  EXPECT_EQ(continued.status, 0) << continued.err;
  // At the fixed start point as the town opens, and still there a moment later: he
  // stands on the lookout's top.
  const std::string at_start = "state: player at 262.7 10.8 234.3";
  size_t first = continued.out.find(at_start);
  EXPECT_NE(first, std::string::npos) << continued.out;
  EXPECT_NE(continued.out.find(at_start, first + 1), std::string::npos) << continued.out;
  EXPECT_NE(continued.out.find("state: bag 1/5: Magazine x1"), std::string::npos) << continued.out;
  EXPECT_NE(continued.out.find("state: trunk 1/3: TV x1"), std::string::npos) << continued.out;
  EXPECT_EQ(continued.err.find("saved game"), std::string::npos) << continued.err;
  // The save file is read, never rewritten, by a continued game.
  EXPECT_EQ(read(data.path() / "firstSave.Kestrin"), file);
}

namespace {

// A new game whose player saves from the pause menu and plays on.
const char* kSaveInPlay =
    "new-game\nwait 10\ntap PauseBtn\ntap SaveBtn\ntap ResumeBtn\nwait 1\nexpect active playerControles yes\n";

Played play_text(const std::string& scenario, const fs::path& data) {
  support::TempDir dir;
  write(dir.path() / "play.scn", scenario);
  return play(dir.path() / "play.scn", data);
}

}  // namespace

// A damaged save is no loss: the Save button copies its bytes aside, each damage under
// a name of its own, before the new record takes its place.
TEST(SavedGameProgram, TheSaveButtonKeepsADamagedSaveAsideBeforeReplacingIt) {
  support::TempDir data;
  const fs::path save = data.path() / "firstSave.Kestrin";
  const std::string damage[] = {"{\"itemsInBag\":[\"Magazine_2\"],\"itemsCa", std::string("\0\xff", 2)};
  const char* kept_as[] = {"firstSave.Kestrin.corrupt", "firstSave.Kestrin.corrupt.1"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kept_as[i]);
    write(save, damage[i]);
    Played run = play_text(std::string(kSaveInPlay) + "expect pref isGameSave 1\n", data.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "townheist: the damaged saved game " + save.string() + " is kept as " +
                           (data.path() / kept_as[i]).string() + "\n");
    EXPECT_EQ(read(data.path() / kept_as[i]), damage[i]);
    EXPECT_TRUE(SaveableItems::FromJson(read(save))) << read(save);
  }
}

// A save that is there but cannot be read is the player's until it can: the Save button
// leaves it as it is, says so in one line, and the game plays on.
TEST(SavedGameProgram, TheSaveButtonNeverWritesOverASaveThatCannotBeRead) {
  enum Kind { Oversized, Folder, Pipe, LinkLoop };
  struct Case {
    Kind kind;
    const char* why;
  };
  for (const Case& c : {Case{Oversized, "larger than 16777216 bytes"}, Case{Folder, "not a regular file"},
                        Case{Pipe, "not a regular file"}, Case{LinkLoop, "Too many levels of symbolic links"}}) {
    SCOPED_TRACE(c.why);
    support::TempDir data;
    const fs::path save = data.path() / "firstSave.Kestrin";
    switch (c.kind) {
      case Oversized:
        write(save, "{\"itemsInBag\":[\"TV_0\"]");
        fs::resize_file(save, SaveAndLoadData::kMaxFileBytes + 1);
        break;
      case Folder:
        fs::create_directories(save / "inside");
        break;
      case Pipe:
        ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0);
        break;
      case LinkLoop:
        fs::create_symlink("firstSave.Kestrin", save);
        break;
    }
    Played run = play_text(std::string(kSaveInPlay) + "expect pref isGameSave 0\n", data.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "townheist: the game was not saved: the saved game " + save.string() + " cannot be read (" +
                           c.why + "), so nothing replaces it\n");
    switch (c.kind) {
      case Oversized:
        EXPECT_EQ(fs::file_size(save), SaveAndLoadData::kMaxFileBytes + 1);
        EXPECT_EQ(read(save).substr(0, 10), "{\"itemsInB");
        break;
      case Folder:
        EXPECT_TRUE(fs::is_directory(save / "inside"));
        break;
      case Pipe:
        EXPECT_TRUE(fs::is_fifo(save));
        break;
      case LinkLoop:
        EXPECT_EQ(fs::read_symlink(save), fs::path("firstSave.Kestrin"));
        break;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), {}), 2) << "the save and the preferences only";
  }
}

// One number too large for any type does not cost the player his preferences: Continue
// is offered and the finished level stays finished.
TEST(SavedGameProgram, APreferenceBeyondEveryNumberTypeLeavesContinueOffered) {
  support::TempDir data;
  write(data.path() / "prefs.json", "{\"isGameSave\":1,\"Task1\":1,\"big\":1e999}");
  SaveableItems record;
  record.cash = 330;
  record.playerPosition = engine::Vec3(262.7f, 10.8f, 234.3f);
  write(data.path() / "firstSave.Kestrin", record.ToJson());
  Played run = play_text("continue-game\nwait 0.1\nexpect money 330\nexpect pref Task1 1\n", data.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("corrupt"), std::string::npos) << run.err;
  EXPECT_NE(read(data.path() / "prefs.json").find("\"big\":1e999"), std::string::npos);
}

TEST(SavedGameProgram, AContinuedGameFromADamagedFileStartsCleanWithOneMessage) {
  support::TempDir data;
  write(data.path() / "prefs.json", "{\"isGameSave\":1}");
  write(data.path() / "firstSave.Kestrin", "{\"itemsInBag\":[\"Magazine_2\"],\"itemsCa");
  Played run = play(source_dir() / "tests/save/scenarios/continue_clean.scn", data.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("firstSave.Kestrin is damaged"), std::string::npos) << run.err;
  // The damaged file stays as it is: only a save moves it aside.
  EXPECT_EQ(read(data.path() / "firstSave.Kestrin"), "{\"itemsInBag\":[\"Magazine_2\"],\"itemsCa");
}
