// The missions in the sample town: the hand-over starts the queue, the car switch tells
// the director and the display, the game over hides the texts, the pick-up and the sale
// reach the hub.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "missions/DialogUIManager.h"
#include "missions/GuideManager.h"
#include "missions/JobData.h"
#include "missions/JobItem.h"
#include "missions/JobMonoBase.h"
#include "missions/PlayerEventManager.h"
#include "platform/kits/first_person.h"
#include "platform/render/camera.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "scenes/scenes.h"
#include "stealing/SaleReport.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "scenes/town.h"
#include "support/game_fixture.h"
#include "support/loot_invariant.h"

namespace missiontest {
namespace {

using engine::GameObject;
using engine::Prefs;

GameObject* find(const std::string& name) {
  for (auto& go : engine::World::current().objects()) {
    if (go->name() == name && !go->is_destroying()) return go.get();
  }
  return nullptr;
}

class TownMissions : public ::testing::Test {
 protected:
  void Load() {
    game.load_town();
    ASSERT_TRUE(town_load_errors().empty()) << town_load_errors().front();
    hub = support::hub();
    level = support::level();
  }
  // The job panel's title, "" while it is hidden.
  std::string JobTitle() const {
    GameObject* panel = find("JobDesriptionPanel");
    if (!panel || !panel->active_in_hierarchy()) return {};
    return support::text_of(find("JobTitleText"));
  }
  StealableItem* Loot(const std::string& name) { return find(name)->get_component<StealableItem>(); }

  support::Game game;
  ReferanceManager* hub = nullptr;
  LevelManager* level = nullptr;
};

TEST_F(TownMissions, TheHandOverStartsTheQueue) {
  Load();
  game.run_for(9);
  EXPECT_EQ(JobTitle(), "");
  EXPECT_FALSE(find("GoldenSkull")->active_self());
  game.run_for(0.5);
  EXPECT_EQ(JobTitle(), "Steal the golden skull");
  EXPECT_TRUE(find("GoldenSkull")->active_self());
  EXPECT_EQ(GuideManager::Instance()->m_Character.get(), hub->playerCharactorModel.get());
}

TEST_F(TownMissions, AContinuedGameStartsTheQueueInsideTheControllersStart) {
  Prefs::set_int("isloadGame", 1);
  Load();
  game.app().step();
  EXPECT_EQ(JobTitle(), "Steal the golden skull");
  EXPECT_TRUE(find("GoldenSkull")->active_self());
}

TEST_F(TownMissions, GettingInAndOutSwitchesTheMarkersCameraAndTheControlledObject) {
  Prefs::set_int("isloadGame", 1);
  Prefs::set_int("IsInstructionShown", 1);
  Load();
  game.app().step();
  DialogUIManager* display = DialogUIManager::Instance();
  GuideManager* director = GuideManager::Instance();
  level->PlayerGetInTheCar();
  EXPECT_EQ(display->_CurrentCamera.get(), hub->DriveCarCam.get());
  EXPECT_EQ(director->m_Character.get(), hub->carDrive.get());
  game.run_for(1);
  level->PlayerGetOutFromCar();
  EXPECT_EQ(display->_CurrentCamera.get(), hub->FPSCam.get());
  EXPECT_EQ(director->m_Character.get(), hub->playerCharactorModel.get());
}

// The distance to the target is the walking player's, before and after a drive: the
// body it is measured from goes where he walks.
TEST_F(TownMissions, TheTargetsDistanceFollowsTheWalkingPlayer) {
  Prefs::set_int("isloadGame", 1);
  Prefs::set_int("IsInstructionShown", 1);
  Load();
  game.app().step();
  ASSERT_EQ(JobTitle(), "Steal the golden skull");
  GameObject* skull = find("GoldenSkull");
  auto* walker = hub->FPSplayer->get_component<engine::FirstPersonWalker>();
  auto metres = [&] {
    return std::to_string(static_cast<int>(
               engine::Vec3::Distance(skull->transform().position(), hub->FPSplayer->transform().position()))) +
           "M";
  };
  const engine::Vec3 skull_at = skull->transform().position();
  for (float off : {20.0f, 9.5f}) {
    SCOPED_TRACE(off);
    walker->teleport(skull_at + engine::Vec3(off, 0, 0));
    game.run_for(0.1);
    EXPECT_EQ(support::text_of(find("DistanceText")), metres());
  }
  level->PlayerGetInTheCar();
  game.run_for(1);
  level->PlayerGetOutFromCar();
  game.run_for(0.1);
  EXPECT_EQ(support::text_of(find("DistanceText")), metres());
  walker->teleport(skull_at + engine::Vec3(0, 0, 12.5f));
  game.run_for(0.1);
  EXPECT_EQ(support::text_of(find("DistanceText")), metres());
}

TEST_F(TownMissions, TheGameOverHidesTheMissionTexts) {
  Prefs::set_int("isloadGame", 1);
  Load();
  game.app().step();
  ASSERT_EQ(JobTitle(), "Steal the golden skull");
  level->ShowGameOverPannel();
  EXPECT_EQ(JobTitle(), "");
  EXPECT_FALSE(find("TargetIcon")->active_self());
  EXPECT_FALSE(find("QwestTitlePanel")->active_self());
}

TEST_F(TownMissions, ARefusedPickUpOfTheJobItemDoesNotCompleteTheStealStep) {
  Prefs::set_int("isloadGame", 1);
  Load();
  game.app().step();
  StealManager* loot = StealManager::Instance();
  loot->currentBagWeight = loot->maxBagWeight - 1;  // the skull weighs 2
  Loot("GoldenSkull")->PickUpItem();
  game.run_for(0.5);
  EXPECT_EQ(JobTitle(), "Steal the golden skull");
  loot->currentBagWeight = 0;
  Loot("GoldenSkull")->PickUpItem();
  game.app().step();
  EXPECT_EQ(JobTitle(), "Get away");
}

TEST_F(TownMissions, AJobItemTakenBeforeItsJobCountsAsTakenAndIsNotShownAgain) {
  Prefs::set_int("Task1", 1);  // the first level is done: the vase comes first
  Load();
  game.app().step();
  GameObject* vase = find("BlueVase");
  ASSERT_FALSE(vase->active_self());
  vase->set_active(true);
  Loot("BlueVase")->PickUpItem();
  ASSERT_TRUE(StealManager::Instance()->IsHeld(vase));
  ASSERT_FALSE(vase->active_self());

  game.run_for(9.4);  // the hand-over
  EXPECT_FALSE(vase->active_self());
  EXPECT_EQ(StealManager::Instance()->ItemsInBage(), 1);
  game.app().step();
  EXPECT_EQ(JobTitle(), "Make money");
}

// A continued game whose save holds the job item of its first steal step: the step ends
// at once, but the item was taken before this game began, so no police are called and
// the getaway runs with no countdown. The item stays where the save put it, hidden.
TEST(TownMissionContinue, AJobItemAlreadyTheirsCallsNoPoliceAndStartsNoCountdown) {
  // The skull is a bag item: it goes into the bag, the storage box or the sale, never
  // into the hand or the trunk.
  const char* lists[] = {"itemsInBag", "itemsCarBox", "allSoldItems"};
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    support::Game game;
    Prefs::set_int("isloadGame", 1);
    game.load_town();
    game.app().step();
    // Taken, and saved with the countdown running.
    GameObject* skull = find("GoldenSkull");
    skull->get_component<StealableItem>()->PickUpItem();
    game.app().step_frames(2);
    ASSERT_TRUE(PlayerEventManager::Instance()->isStartCountDown);
    StealManager::Instance()->SaveData();
    const std::filesystem::path file = game.data_dir() / "firstSave.Kestrin";
    auto record = engine::json::parse(engine::files::read_text(file).value_or(""));
    ASSERT_TRUE(record);
    ASSERT_EQ((*record)["itemsInBag"].size(), 1u);
    if (std::string(list) != "itemsInBag") std::swap((*record)["itemsInBag"], (*record)[list]);
    std::ofstream(file, std::ios::trunc) << engine::json::dump(*record);

    game.load_town();  // Continue
    support::watch_loot();
    game.app().step_frames(2);
    skull = find("GoldenSkull");
    PlayerEventManager* events = PlayerEventManager::Instance();
    GameObject* panel = find("JobDesriptionPanel");
    ASSERT_TRUE(panel->active_in_hierarchy());
    EXPECT_EQ(support::text_of(find("JobTitleText")), "Get away");
    EXPECT_FALSE(events->isCallPolice);
    EXPECT_FALSE(events->isStartCountDown);
    EXPECT_FALSE(find("CountDownTimeText")->active_in_hierarchy());
    game.run_for(70);
    EXPECT_FALSE(find("gameOverPannel")->active_in_hierarchy()) << "no countdown ran out";
    EXPECT_FALSE(skull->active_in_hierarchy()) << "not shown again";
    EXPECT_TRUE(support::LootBooksStraight());
  }
}

TEST_F(TownMissions, ASaleReachesTheHubWithTheJobItemsId) {
  Prefs::set_int("Task1", 1);
  Prefs::set_int("isloadGame", 1);
  Load();
  game.app().step();
  PlayerEventManager* events = PlayerEventManager::Instance();
  GameObject* vase = find("BlueVase");
  vase->get_component<JobItem>()->OnCollectItem();  // the steal step's collect action
  game.app().step();
  ASSERT_EQ(JobTitle(), "Make money");
  ASSERT_TRUE(events->isSaleEnoughtMoney);

  level->totalMoney = 600;
  ReportSale(find("TV"));  // no job item: -1, which still meets the money goal
  EXPECT_EQ(JobTitle(), "");
  EXPECT_EQ(Prefs::get_int("Task2"), 1);
}

TEST(TownMissionData, AJobWithoutTextOrJobItemStopsTheTown) {
  support::Game game;
  game.load_town_with([](TownBuilder& town) {
    (void)town;
    GuideManager* director = engine::find_object_of_type<GuideManager>();
    auto texts = std::make_shared<JobData>(*director->jobContentData);
    texts->StealContentList.pop_back();
    director->jobContentData = texts;
    find("StealVase")->get_component<JobMonoBase>()->JobItemID = 3;
  });
  std::string all;
  for (const std::string& e : town_load_errors()) all += e + "\n";
  EXPECT_NE(all.find("job MakeMoney: the job text table has no text for it"), std::string::npos) << all;
  EXPECT_NE(all.find("job StealVase: JobItemID names no job item of the hub"), std::string::npos) << all;
}

}  // namespace
}  // namespace missiontest
