// The town's part: the mission director, event hub, display and the job descriptions.
// The frame (town.cpp) has already made every hub object; this part adds to them.
//
// Two levels of jobs:
//   1. "The First Job": steal the golden skull from the living room (the police are
//      called when it is taken), get away to the hideout against the countdown, sell
//      the skull at the pawn shop;
//   2. "The Collector": steal the blue vase from the bedroom, then sell loot until the
//      money reaches 600.
// The job items lie in the house to rob; the hub hides them until their jobs come up.
#include <memory>
#include <set>
#include <utility>

#include "missions/DialogUIManager.h"
#include "missions/GuideManager.h"
#include "missions/JobData.h"
#include "missions/JobItem.h"
#include "missions/JobMonoBase.h"
#include "missions/PlayerEventManager.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"
#include "stealing/StealableItem.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Where the getaway of the first level ends: by the road, west of the start.
constexpr Vec3 kHideout{-10, 0, 12};
constexpr int kSkullId = 1;
constexpr int kVaseId = 2;

JobMonoBase* job(GameObject* level, std::string name, int levelIndex, std::string levelTitle, std::string title,
                 int content, StealJobType type) {
  auto* j = TownBuilder::object(std::move(name), level)->add_component<JobMonoBase>();
  j->LevelIndex = levelIndex;
  j->LevelTitle = std::move(levelTitle);
  j->JobTitle = std::move(title);
  j->LevelContentID = content;
  j->eventType = type;
  return j;
}

JobItem* job_item(TownBuilder& town, const char* parent, std::string name, int key, Vec3 local, int id) {
  GameObject* room = GameObject::find(parent);
  StealableItem* loot = town_loot::add_loot(town, room, name, key, local);
  auto* item = loot->game_object().add_component<JobItem>();
  item->ItemName = std::move(name);
  item->Id = id;
  return item;
}

}  // namespace

void TownBuilder::build_missions() {
  GameObject* missions = object("Missions");

  // --- job items and the target point -------------------------------------------------
  JobItem* skull = job_item(*this, "LivingRoom", "GoldenSkull", 15, Vec3(-7, 0.3f, 3), kSkullId);
  JobItem* vase = job_item(*this, "Bedroom", "BlueVase", 5, Vec3(4, 0.3f, -4), kVaseId);

  GameObject* point = object("MissionTarget", missions, kHideout);
  auto* volume = point->add_component<engine::BoxCollider>();
  volume->is_trigger = true;
  volume->size = Vec3(4, 4, 4);
  auto* target = point->add_component<TargetPointTrriger>();

  // --- the director, the hub and the item lookup -------------------------------------
  auto* director = object("GuideManager", missions)->add_component<GuideManager>();
  auto* events = object("PlayerEventManager", missions)->add_component<PlayerEventManager>();
  events->_target = target;
  events->jobItemsArray = {skull, vase};
  auto* lookup = object("JobItemManager", missions)->add_component<JobItemManager>();
  lookup->jobItemList = {skull, vase};

  // --- the job descriptions, in queue order --------------------------------------------
  GameObject* quests = object("QuestLevelManager", missions);
  director->QuestLevelManager = quests;

  GameObject* first = object("Level1", quests);
  const std::string first_title = "The First Job";
  JobMonoBase* steal = job(first, "StealSkull", 1, first_title, "Steal the golden skull", 1, StealJobType::Steal);
  steal->JobItemID = 1;
  steal->isPolice = true;
  steal->isFirstJob = true;
  JobMonoBase* flee = job(first, "GetAway", 1, first_title, "Get away", 2, StealJobType::Move);
  flee->m_PoliceEventType = PoliceEventType::CountDonw;
  flee->targetPostion = kHideout;
  JobMonoBase* sell = job(first, "SellSkull", 1, first_title, "Sell the skull", 3, StealJobType::Sale);
  sell->IsQuestItem = true;
  sell->SaleItemID = kSkullId;
  sell->isFinallyJob = true;
  steal->NextJob = flee;
  flee->NextJob = sell;

  GameObject* second = object("Level2", quests);
  const std::string second_title = "The Collector";
  JobMonoBase* vase_job = job(second, "StealVase", 2, second_title, "Steal the blue vase", 1, StealJobType::Steal);
  vase_job->JobItemID = 2;
  vase_job->isFirstJob = true;
  JobMonoBase* money = job(second, "MakeMoney", 2, second_title, "Make money", 2, StealJobType::Sale);
  money->isEnoughMoney = true;
  money->m_EnoughMoneyNum = 600;
  money->isFinallyJob = true;
  money->isFinallyLevel = true;
  vase_job->NextJob = money;

  auto texts = std::make_shared<JobData>();
  texts->StealContentList = {
      {1, 1, "A golden skull stands in the living room of the house north of the road. Take it."},
      {1, 2, "Someone saw you and the police are coming. Reach the hideout by the road before time runs out!"},
      {1, 3, "Sell the golden skull at the pawn shop."},
      {2, 1, "A collector wants the blue vase from the bedroom. Take it."},
      {2, 2, "Sell loot at the pawn shop until you have 600 in cash."},
  };
  director->jobContentData = texts;

  // --- the display, on the main canvas --------------------------------------------------
  GameObject* ui = object("MissionUI", canvas);
  auto* display = ui->add_component<DialogUIManager>();
  GameObject* title_panel = object("QwestTitlePanel", ui);
  title_panel->add_component<engine::Image>();
  display->_QwestTitlePanel = title_panel;
  display->_QwestTitle = text("QwestTitle", title_panel);
  GameObject* job_panel = object("JobDesriptionPanel", ui);
  job_panel->add_component<engine::Image>();
  display->_JobDesriptionPanel = job_panel;
  display->_JobTitleText = text("JobTitleText", job_panel);
  display->_JobDesriptionText = text("JobDesriptionText", job_panel);
  engine::Image* marker = image("TargetIcon", ui, engine::Sprite("target marker"));
  marker->size = engine::Vec2(100, 100);
  display->_TargetIcon = marker;
  display->_DistanceText = text("DistanceText", ui, "0M");
  display->_CountDownTimeText = text("CountDownTimeText", ui, "60");
  GameObject* success = object("SuccessPanel", ui);
  success->add_component<engine::Image>();
  text("SuccessText", success, "Level complete!");
  display->_SuccessPanel = success;
  display->NextButton = button("SuccessNextBtn", success);

  // --- checks -----------------------------------------------------------------------------
  checks.push_back([](const TownBuilder&, std::vector<std::string>& errors) {
    GuideManager* guide = engine::find_object_of_type<GuideManager>();
    PlayerEventManager* hub = engine::find_object_of_type<PlayerEventManager>();
    if (!guide || !hub) return;
    std::set<std::pair<int, int>> table;
    if (guide->jobContentData) {
      for (const StealContent& c : guide->jobContentData->StealContentList) table.emplace(c.LevelID, c.ContentID);
    }
    DialogUIManager* shown = engine::find_object_of_type<DialogUIManager>();
    if (shown && !shown->NextButton) errors.push_back("DialogUIManager.NextButton: the success panel needs its Next button");
    if (!hub->_target) errors.push_back("PlayerEventManager._target: move jobs need the target point");
    GameObject* root = guide->QuestLevelManager.get();
    for (JobMonoBase* j : root ? root->get_components_in_children<JobMonoBase>(false) : std::vector<JobMonoBase*>{}) {
      if (!table.count({j->LevelIndex, j->LevelContentID})) {
        errors.push_back("job " + j->name() + ": the job text table has no text for it");
      }
      if (j->eventType == StealJobType::Steal &&
          (j->JobItemID < 1 || j->JobItemID > static_cast<int>(hub->jobItemsArray.size()))) {
        errors.push_back("job " + j->name() + ": JobItemID names no job item of the hub");
      }
    }
  });
}
