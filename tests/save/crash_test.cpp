// A save killed part-way: a child process saves over and over and is killed at varied
// moments; the file is then always one of the saves, whole, and "isGameSave" reads 1
// only when there is a whole save to continue from. What a killed write leaves behind
// is gone by the end of the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/storage/prefs.h"
#include "save/SaveAndLoadData.h"
#include "support/game_fixture.h"

namespace {

// A record big enough that writing it takes a while, so kills land inside writes.
SaveableItems big_record(int cash) {
  SaveableItems r;
  for (int i = 0; i < 40000; ++i) r.itemsInBag.push_back("Magazine_" + std::to_string(i));
  r.cash = cash;
  return r;
}

// The temporary files in the data folder that writes by process `pid` (any, when 0) left.
std::vector<std::string> temporaries(pid_t pid = 0) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(engine::files::data_dir())) {
    const std::string name = e.path().filename().string();
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    if (pid == 0 || name.find("." + std::to_string(pid) + "-") != std::string::npos) found.push_back(name);
  }
  return found;
}

}  // namespace

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewFileWholeAndIsGameSaveAgrees) {
  support::Game game;
  const std::string path = SaveAndLoadData::PathOf("firstSave");
  const SaveableItems records[2] = {big_record(1), big_record(2)};
  const std::string texts[2] = {records[0].ToJson(), records[1].ToJson()};
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> delay_us(0, 40000);

  for (bool old_save : {true, false}) {
    SCOPED_TRACE(old_save ? "over an old save" : "the first save");
    std::filesystem::remove(path);
    engine::Prefs::delete_key("isGameSave");
    SaveAndLoadData saver;
    if (old_save) {
      ASSERT_TRUE(saver.SaveRecord(records[0], "firstSave"));
    }

    int interrupted = 0;
    for (int round = 0; round < 25; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      std::fflush(nullptr);
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (int i = 0; i < 1000; ++i) saver.SaveRecord(records[(i + 1) % 2], "firstSave");
        ::_exit(0);
      }
      if (round % 2 == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
      } else {
        // Every other kill waits for a write to begin, so that some land inside one.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (temporaries(child).empty() && std::chrono::steady_clock::now() < give_up) {
        }
      }
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (!temporaries(child).empty()) ++interrupted;

      engine::Prefs::reload();
      auto prefs = engine::files::read_text(engine::files::data_path(engine::Prefs::file_name()));
      if (prefs) {
        EXPECT_TRUE(engine::json::parse(*prefs)) << "the preferences file is whole";
      }
      auto text = engine::files::read_text(path);
      if (old_save || text) {
        ASSERT_TRUE(text) << "the save file is gone";
        EXPECT_TRUE(*text == texts[0] || *text == texts[1]) << "a save of " << text->size() << " bytes";
      }
      if (engine::Prefs::get_int("isGameSave") == 1) {
        EXPECT_TRUE(text && SaveAndLoadData().LoadData("firstSave")) << "Continue offered without a whole save";
      }
      if (old_save) {
        EXPECT_EQ(engine::Prefs::get_int("isGameSave"), 1);
      }
    }
    RecordProperty(old_save ? "interrupted_over_old" : "interrupted_first", interrupted);
    EXPECT_GT(interrupted, 0) << "no kill landed in the middle of a write";
    // The next save, and the store's next write, clear away what the killed ones left.
    ASSERT_TRUE(saver.SaveRecord(records[0], "firstSave"));
    engine::Prefs::set_int("isFirstPlay", 1);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
  }
}
