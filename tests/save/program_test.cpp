// The saved game through the program: a scenario steals, loads the car, sells and
// saves; a second run continues from that file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "platform/storage/json.h"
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

TEST(SavedGameProgram, AContinuedGameFromADamagedFileStartsCleanWithOneMessage) {
  support::TempDir data;
  write(data.path() / "prefs.json", "{\"isGameSave\":1}");
  write(data.path() / "firstSave.Kestrin", "{\"itemsInBag\":[\"Magazine_2\"],\"itemsCa");
  Played run = play(source_dir() / "tests/save/scenarios/continue_clean.scn", data.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("firstSave.Kestrin is damaged"), std::string::npos) << run.err;
  // The damaged file stays for the next save to replace.
  EXPECT_EQ(read(data.path() / "firstSave.Kestrin"), "{\"itemsInBag\":[\"Magazine_2\"],\"itemsCa");
}
