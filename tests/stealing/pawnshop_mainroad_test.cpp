// The main road (the program's built-in scenario) played through the scenario runner in
// the game's own town, with the loot's books checked after every frame: nothing is ever
// in two places or lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "app/runner.h"
#include "frame/LevelManager.h"
#include "stealing/LootAudit.h"
#include "stealing/StealManager.h"
#include "support/game_fixture.h"

namespace {

std::string ScenarioFile() {
  const auto file = std::filesystem::path(__FILE__).parent_path().parent_path() / "scenarios" / "mainroad.scn";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(MainRoad, TheBuiltInScenarioIsTheScenarioFile) { EXPECT_EQ(townheist::builtin_scenario(), ScenarioFile()); }

TEST(MainRoad, RobbingTheHouseAndSellingAtThePawnShopKeepsTheLootInOnePlaceThroughout) {
  support::TempDir dir;
  engine::Settings settings;
  settings.data_dir = dir.path();
  engine::Application app(settings);
  std::ostringstream out;
  townheist::ScenarioRunner runner(app, out);
  ASSERT_TRUE(runner.parse(townheist::builtin_scenario(), "built-in scenario").empty());
  townheist::register_game(app, runner);

  std::vector<std::string> faults;
  int64_t audited = 0;
  app.world().add_system(engine::SystemPhase::AfterLateUpdate, "loot audit", [&] {
    if (!StealManager::Instance()) return;
    ++audited;
    for (auto& f : AuditLoot()) {
      if (faults.size() < 20) faults.push_back("at " + std::to_string(engine::game_time()) + " s: " + f);
    }
  });
  app.world().load_scene_now(0);

  EXPECT_EQ(runner.run(), townheist::kPassed) << out.str();
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_GT(audited, 3600);  // the town's whole road, about a minute of play
  ASSERT_NE(LevelManager::Instance(), nullptr);
  EXPECT_EQ(LevelManager::Instance()->totalMoney, 583);
}
