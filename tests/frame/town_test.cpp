// The sample town's scene data: complete and wired as the game expects, refused with a
// clear error when it is not, and opened by the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/storage/prefs.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

TEST(Town, TheSampleTownIsCompleteAndNamesEachHubObjectAsItsField) {
  support::Game game;
  game.load_town();
  EXPECT_TRUE(town_load_errors().empty());
  ReferanceManager* hub = support::hub();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->missing_fields().empty());
  ASSERT_EQ(hub->fields().size(), static_cast<size_t>(ReferanceManager::kFieldCount));
  EXPECT_STREQ(hub->fields().front().name, "stealManager");
  EXPECT_STREQ(hub->fields().back().name, "stealableItem");
  for (auto* field : {&hub->InstructionPannel, &hub->PickUpBtn, &hub->carCutScene, &hub->minimapParent,
                      &hub->FPSplayer, &hub->policeMan, &hub->CarDoor}) {
    ASSERT_TRUE(*field);
  }
  EXPECT_EQ(hub->InstructionPannel->name(), "InstructionPannel");
  EXPECT_EQ(hub->PickUpBtn->name(), "PickUpBtn");
  EXPECT_EQ(hub->carCutScene->name(), "carCutScene");
  EXPECT_EQ(support::level()->referanceManager.get(), hub);
  EXPECT_FALSE(game.app().quit_requested());
}

TEST(Town, AnIncompleteTownIsRefusedNamingWhatIsMissingAndNothingOfItRuns) {
  struct Case {
    const char* expected;
    std::function<void(TownBuilder&)> breaks;
  };
  const std::vector<Case> cases = {
      {"ReferanceManager.InstructionPannel is not set", [](TownBuilder& t) { t.hub->InstructionPannel.reset(); }},
      {"ReferanceManager.policeSound is not set", [](TownBuilder& t) { t.hub->policeSound.reset(); }},
      {"ReferanceManager.GrabItems is not set", [](TownBuilder& t) { t.hub->GrabItems = {}; }},
      {"LevelManager.empty is not set", [](TownBuilder& t) { t.level->empty.reset(); }},
      {"InstructionPannel: its first child must carry a UI text",
       [](TownBuilder& t) { engine::World::current().destroy_immediate(&t.hub->InstructionPannel->transform().get_child(0)->game_object()); }},
      {"minimapParent: its first child must carry the minimap",
       [](TownBuilder& t) { engine::World::current().destroy_immediate(&t.hub->minimapParent->transform().get_child(0)->game_object()); }},
  };
  for (const auto& c : cases) {
    support::Game game;
    testing::internal::CaptureStderr();
    game.load_town_with(c.breaks);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(town_load_errors().empty()) << c.expected;
    EXPECT_NE(town_load_errors().front().find(c.expected), std::string::npos) << town_load_errors().front();
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    EXPECT_TRUE(game.app().quit_requested());
    EXPECT_EQ(game.app().quit_code(), 2);
    // Nothing of the town runs: no controller, no cut scene, no hand-over.
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    game.run_for(10);
    EXPECT_EQ(engine::Prefs::get_int("isFirstPlay"), 0);
  }
}

TEST(Town, AStealableItemThatIsGoneMakesTheListIncomplete) {
  support::Game game;
  game.load_town_with([](TownBuilder& t) {
    t.hub->stealableItem.emplace_back();  // an entry whose object no longer exists
  });
  const auto& errors = town_load_errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "ReferanceManager.stealableItem is not set"), errors.end());
}

TEST(Menu, TheMenuCarriesTheHostBridgeAndOpensTheTownAfterPlayAndNext) {
  support::Game game;
  game.world().load_scene_now(kMenuSceneIndex);
  EXPECT_NE(GameObject::find("IronSourceSdk"), nullptr);
  game.run_for(5);  // the menu waits for the player
  EXPECT_EQ(game.world().active_scene_index(), kMenuSceneIndex);
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  ASSERT_TRUE(support::tap("PlayBtn"));
  game.run_for(2.6);  // the town loads behind the menu; Next shows 2.5 s after the press
  ASSERT_TRUE(support::tap("NextButtonPanel"));
  game.run_for(1.1);  // and the town opens at the next once-a-second check
  EXPECT_EQ(game.world().active_scene_index(), kTownSceneIndex);
  EXPECT_NE(LevelManager::Instance(), nullptr);
  EXPECT_NE(GameObject::find("IronSourceSdk"), nullptr);  // the bridge survives the load
}

}  // namespace
