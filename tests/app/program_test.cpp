// The program's command line: help, option errors, scenario files and --fresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/options.h"
#include "app/program.h"

namespace {

namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::ostringstream out, err;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("townheist-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
  }
  int run(std::vector<std::string> args) { return townheist::run_program(args, out, err); }
};

TEST_F(ProgramTest, HelpPrintsTheSummaryAndExitsZero) {
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(out.str(), townheist::help_text());
  EXPECT_NE(out.str().find("expect active NAME yes|no"), std::string::npos);
  // Every option a scenario's first line may ask for.
  EXPECT_NE(out.str().find("only --android,\n--offline, --seed N and --quiet may be asked for there"), std::string::npos);
}

TEST_F(ProgramTest, BadCommandLinesAndMissingFilesExitTwo) {
  EXPECT_EQ(run({"--speed", "3"}), 2);
  EXPECT_NE(err.str().find("unknown option --speed"), std::string::npos) << err.str();
  EXPECT_EQ(run({(dir / "missing.scn").string()}), 2);
  EXPECT_NE(err.str().find("cannot read the scenario"), std::string::npos) << err.str();
  EXPECT_EQ(run({dir.string()}), 2);
}

// Only a regular file of a stated size is read as a scenario; a device, a pipe nobody
// writes to or a folder is refused at once with status 2, never read or waited on.
TEST_F(ProgramTest, AScenarioIsReadOnlyFromARegularFileOfBoundedSize) {
  write(dir / "huge.scn", "new-game\n");
  fs::resize_file(dir / "huge.scn", townheist::kMaxScenarioBytes + 1);
  ASSERT_EQ(::mkfifo((dir / "pipe.scn").c_str(), 0644), 0);
  struct Case {
    std::string path;
    std::string why;
  };
  for (const Case& c : {Case{"/dev/zero", "not a regular file"}, Case{(dir / "pipe.scn").string(), "not a regular file"},
                        Case{dir.string(), "not a regular file"}, Case{(dir / "huge.scn").string(), "larger than 16777216 bytes"},
                        Case{(dir / "none.scn").string(), "no such file"}}) {
    err.str("");
    EXPECT_EQ(run({c.path, "--data-dir", dir.string()}), 2) << c.path;
    EXPECT_EQ(err.str().substr(0, 300), "townheist: cannot read the scenario " + c.path + ": " + c.why + "\n");
  }
  EXPECT_EQ(out.str(), "");
}

// --fresh deletes the preferences and the saved game, and nothing else in the folder.
TEST_F(ProgramTest, FreshDeletesOnlyTheGamesOwnFiles) {
  for (const std::string& name : townheist::own_file_names()) write(dir / name, "{}");
  // What writes of them left when their program was killed; process 1 still runs.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale[] = {"prefs.json." + std::to_string(gone) + "-0.tmp",
                               "firstSave.Kestrin." + std::to_string(gone) + "-4.tmp"};
  for (const std::string& name : stale) write(dir / name, "{");
  write(dir / "firstSave.Kestrin.1-0.tmp", "{");
  write(dir / "notes.txt", "mine");
  write(dir / "prefs.json.bak", "{}");
  fs::create_directories(dir / "firstSave.Kestrin.d");
  std::string error;
  ASSERT_TRUE(townheist::delete_own_files(dir, error)) << error;
  for (const std::string& name : townheist::own_file_names()) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / "firstSave.Kestrin.1-0.tmp")) << "a running program may still write it";
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
  EXPECT_TRUE(fs::exists(dir / "prefs.json.bak"));
  EXPECT_TRUE(fs::exists(dir / "firstSave.Kestrin.d"));
  // Nothing to delete is fine.
  EXPECT_TRUE(townheist::delete_own_files(dir / "nowhere", error));
}

TEST_F(ProgramTest, FreshLeavesAFolderBearingTheSaveNameAlone) {
  fs::create_directories(dir / "firstSave.Kestrin" / "inside");
  std::string error;
  EXPECT_FALSE(townheist::delete_own_files(dir, error));
  EXPECT_NE(error.find("is not a file; left alone"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(dir / "firstSave.Kestrin" / "inside"));
}

TEST_F(ProgramTest, SyntaxErrorsStopBeforeFreshTouchesAnything) {
  write(dir / "prefs.json", "{\"isloadGame\":1}");
  write(dir / "bad.scn", "wait 1\nfly away\n");
  EXPECT_EQ(run({(dir / "bad.scn").string(), "--data-dir", dir.string(), "--fresh"}), 2);
  EXPECT_NE(err.str().find("bad.scn:2: unknown command 'fly'"), std::string::npos) << err.str();
  EXPECT_TRUE(fs::exists(dir / "prefs.json"));
}

// Without arguments the program plays the start of a new game in the sample town.
TEST_F(ProgramTest, NoScenarioPlaysTheBuiltInNewGame) {
  EXPECT_EQ(run({"--data-dir", dir.string()}), 0) << err.str();
  // From the menu: Play, the town's background load held at 0.9, Next, the town.
  EXPECT_NE(out.str().find("[  0.00] scene: menu (0)\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("[  1.52] loading: town at 0.9, held until the game lets it open\n"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("[  3.55] scene: town (1)\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("[ 12.85] message: Rob houses and shops marked green on the map.\n"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("built-in scenario: passed"), std::string::npos) << out.str();
  // The showcase plays as a player would: nothing to remark on.
  EXPECT_EQ(err.str().find("note"), std::string::npos) << err.str();
}

TEST_F(ProgramTest, TownScenarioWithAFailingExpectationExitsOne) {
  write(dir / "cash.scn", "new-game\nwait 10\nexpect money 500\nexpect message \"\"\n");
  EXPECT_EQ(run({(dir / "cash.scn").string(), "--quiet", "--data-dir", dir.string(), "--fresh"}), 1);
  EXPECT_NE(err.str().find("cash.scn:3: failed at 13.55 s: expect money 500\n"
                           "    expected: 500\n"
                           "    found:    0\n"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("cash.scn:4: failed"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("[ "), std::string::npos) << out.str();
}

TEST_F(ProgramTest, SecondsPlaysThatLongWithoutAScenario) {
  EXPECT_EQ(run({"--seconds", "2", "--data-dir", dir.string()}), 0) << err.str();
  // A new game from the menu, then 2 s from the town's first frame.
  EXPECT_NE(out.str().find("played 2.00 s of the game from the town's first frame (5.55 s of game time, 333 frames)"),
            std::string::npos)
      << out.str();
}

// The way into the town: each refusal of the menu stops the scenario, naming the line
// and the reason, before anything after it runs.
TEST_F(ProgramTest, NewGameAndContinueGameStopWhenTheMenuLetsNobodyThrough) {
  struct Case {
    const char* scenario;
    std::vector<std::string> options;
    const char* says;
  };
  const Case cases[] = {
      {"new-game\nexpect money 0\n", {"--offline"},
       "m.scn:1: new-game: no internet: the menu shows its internet panel and the game does not start"},
      {"continue-game\nexpect money 0\n", {},
       "m.scn:1: continue-game: there is no saved game to continue: the menu hides Continue"},
      {"new-game\nnew-game\n", {}, "m.scn:2: new-game: the menu is not shown (the scene shown is town)"},
      {"tap PlayBtn\nnew-game\n", {}, "m.scn:2: new-game: a game is already starting from this menu"},
      {"new-game now\n", {}, "m.scn:1: usage: new-game"},
      {"internet maybe\n", {}, "m.scn:1: internet needs on or off (found 'maybe')"},
  };
  for (const Case& c : cases) {
    std::ostringstream o, e;
    write(dir / "m.scn", c.scenario);
    std::vector<std::string> args = {(dir / "m.scn").string(), "--quiet", "--fresh", "--data-dir", dir.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(townheist::run_program(args, o, e), 2) << c.scenario;
    EXPECT_NE(e.str().find(c.says), std::string::npos) << c.scenario << e.str();
  }
}

// Continue in a later run from the same data folder: the town opens as a continued
// game, handed over at once with no cut scene, and the player's keys stay as they were.
TEST_F(ProgramTest, ContinueGameOpensTheSavedGameOfAnEarlierRun) {
  write(dir / "first.scn", "new-game\nwait 1\nexpect pref isFirstPlay 1\n");
  ASSERT_EQ(run({(dir / "first.scn").string(), "--quiet", "--fresh", "--data-dir", dir.string()}), 0) << err.str();
  // What the save writes besides its file, as it stood when the player saved.
  write(dir / "prefs.json", "{\"isFirstPlay\":1,\"isGameSave\":1,\"Task1\":1}");
  write(dir / "again.scn",
        "frames 1\nexpect active LoadGameBtn yes\ncontinue-game\nexpect pref isloadGame 1\n"
        "expect pref isGameSave 1\nexpect pref Task1 1\nexpect active carCutScene no\nexpect active ui yes\n"
        "wait 10\nexpect active carCutScene no\n");
  std::ostringstream o, e;
  EXPECT_EQ(townheist::run_program({(dir / "again.scn").string(), "--data-dir", dir.string()}, o, e), 0)
      << o.str() << e.str();
  EXPECT_NE(o.str().find("loading: town at 0.9, held until the game lets it open"), std::string::npos) << o.str();
}

TEST_F(ProgramTest, OfflineSecondsCannotStartAGame) {
  EXPECT_EQ(run({"--seconds", "1", "--offline", "--data-dir", dir.string()}), 2);
  EXPECT_NE(err.str().find("new-game: no internet"), std::string::npos) << err.str();
}

// A file's "#! townheist OPTIONS" line holds when the program is run by hand, too: the
// Android scenario plays on Android without --android on the command line.
TEST_F(ProgramTest, AScenarioFileGetsTheOptionsOfItsFirstLine) {
  write(dir / "pause.scn", "#! townheist --android\nnew-game\nwait 10\ntap PauseBtn\nexpect host showInterstitialAd 1\n");
  EXPECT_EQ(run({(dir / "pause.scn").string(), "--data-dir", dir.string(), "--fresh"}), 0) << err.str();
  EXPECT_NE(out.str().find("host: "), std::string::npos) << out.str();

  write(dir / "elsewhere.scn", "#! townheist --fresh --data-dir /tmp\nwait 1\n");
  EXPECT_EQ(run({(dir / "elsewhere.scn").string(), "--data-dir", dir.string()}), 2);
  EXPECT_NE(err.str().find("elsewhere.scn:1: a scenario may ask only for --android, --offline, --seed N and --quiet (found --fresh)"),
            std::string::npos)
      << err.str();
}

// The job marker's distance from a player far beyond the int range of metres shows the
// largest, not a wrapped number.
TEST_F(ProgramTest, TheJobMarkerShowsAFarDistanceAtItsLargest) {
  write(dir / "far.scn",
        "new-game\nwait 10\nexpect text DistanceText \"38M\"\nteleport 3.4e38 0 3.4e38\nframes 2\n"
        "expect text DistanceText \"2147483647M\"\n");
  EXPECT_EQ(run({(dir / "far.scn").string(), "--quiet", "--data-dir", dir.string()}), 0) << err.str();
}

// Durations beyond the limit are refused with status 2 instead of playing nothing or
// never ending.
TEST_F(ProgramTest, DurationsBeyondTheLimitAreRefused) {
  write(dir / "long.scn", "wait 1e17\n");
  EXPECT_EQ(run({(dir / "long.scn").string(), "--data-dir", dir.string()}), 2);
  EXPECT_NE(err.str().find("long.scn:1: wait: 1e17 s is more than a command may play"), std::string::npos) << err.str();
  EXPECT_EQ(run({"--seconds", "1e308", "--data-dir", dir.string()}), 2);
  EXPECT_NE(err.str().find("--seconds: 1e308 s is more than a run may play"), std::string::npos) << err.str();
}

// Every command form that --help lists is documented on the scenario page.
TEST(ProgramDocs, ScenarioPageCoversTheHelp) {
  const char* src = std::getenv("TOWNHEIST_SOURCE_DIR");
  if (!src) GTEST_SKIP() << "TOWNHEIST_SOURCE_DIR is not set";
  std::ifstream f(fs::path(src) / "docs" / "scenarios.md");
  ASSERT_TRUE(f) << "docs/scenarios.md is missing";
  std::stringstream ss;
  ss << f.rdbuf();
  std::string doc = ss.str();
  std::istringstream help(townheist::help_text());
  std::string line;
  bool in_commands = false;
  int checked = 0;
  while (std::getline(help, line)) {
    if (line.rfind("  wait SECONDS", 0) == 0) in_commands = true;
    if (in_commands && line.empty()) break;
    if (!in_commands) continue;
    // "  tap NAME      click ..." -> the command's first word, written as `tap` in the page.
    std::string word = line.substr(2, line.find(' ', 2) - 2);
    EXPECT_NE(doc.find("`" + word), std::string::npos) << word;
    ++checked;
  }
  EXPECT_GE(checked, 19);
  for (const char* opt : {"--data-dir", "--seed", "--android", "--offline", "--quiet", "--seconds", "--fresh"})
    EXPECT_NE(doc.find(std::string("`") + opt), std::string::npos) << opt;
}

// The game starts at the menu: every scenario file of the tests goes in through it.
TEST(ProgramDocs, EveryScenarioFileBeginsWithNewGameOrContinueGame) {
  const char* src = std::getenv("TOWNHEIST_SOURCE_DIR");
  if (!src) GTEST_SKIP() << "TOWNHEIST_SOURCE_DIR is not set";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(src) / "tests")) {
    if (entry.path().extension() != ".scn") continue;
    std::ifstream f(entry.path());
    std::string line, first;
    while (first.empty() && std::getline(f, line)) {
      line = line.substr(0, line.find('#'));
      std::istringstream words(line);
      words >> first;
    }
    EXPECT_TRUE(first == "new-game" || first == "continue-game")
        << entry.path().filename().string() << " begins with '" << first << "'";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
