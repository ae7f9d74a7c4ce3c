/*
 * Builds the mission scene by hand and wires the references between its components before any
 * frame runs. Job() adds a step together with its text row, and Start() then plays a frame and
 * hands the queue to the director. Steps must therefore be added before Start().
 */
#include "missions/missions_fixture.h"

namespace missiontest {

namespace {
GameObject* make(const std::string& name, GameObject* parent = nullptr, Vec3 at = {}) {
  GameObject* g = GameObject::create(name, parent);
  g->transform().set_local_position(at);
  return g;
}
engine::Text* text(const std::string& name, GameObject* parent) { return make(name, parent)->add_component<engine::Text>(); }
}  // namespace

MissionScene::MissionScene() {
  GameObject* managers = make("Managers");
  level = make("LevelManager", managers)->add_component<LevelManager>();
  level->set_enabled(false);
  // The event carries false when the game is paused, so only those calls are counted.
  level->TogglePause.add(engine::Delegate<void(bool)>(this, [this](bool running) {
    if (!running) ++game_overs;
  }));

  camera = make("Camera", nullptr, Vec3(0, 0, 0))->add_component<engine::Camera>();
  camera->game_object().set_tag("MainCamera");
  player = make("Player", nullptr, Vec3(0, 0, 0));

  for (int i = 0; i < 3; ++i) {
    auto* item = make("JobItem" + std::to_string(i + 1), nullptr, Vec3(static_cast<float>(i), 0, 10))
                     ->add_component<JobItem>();
    // Ids run from 100 to 102, while a job names its item by place, counted from one: JobItemID 3
    // means items[2], whose Id is 102.
    item->Id = 100 + i;
    items.push_back(item);
  }
  GameObject* target = make("Target", nullptr, Vec3(0, 0, 20));
  auto* volume = target->add_component<engine::BoxCollider>();
  volume->is_trigger = true;
  volume->size = Vec3(2, 2, 2);
  point = target->add_component<TargetPointTrriger>();

  director = make("GuideManager", managers)->add_component<GuideManager>();
  quests = make("Quests", managers);
  director->QuestLevelManager = quests;
  // The director shares this table with the fixture, so rows that Job() adds later reach it too.
  director->jobContentData = texts;
  hub = make("PlayerEventManager", managers)->add_component<PlayerEventManager>();
  hub->_target = point;
  for (JobItem* item : items) hub->jobItemsArray.emplace_back(item);

  GameObject* canvas = make("Canvas");
  canvas->add_component<engine::Canvas>();
  display = make("Display", canvas)->add_component<DialogUIManager>();
  GameObject* title = make("TitlePanel", canvas);
  display->_QwestTitlePanel = title;
  display->_QwestTitle = text("Title", title);
  GameObject* panel = make("JobPanel", canvas);
  display->_JobDesriptionPanel = panel;
  display->_JobTitleText = text("JobTitle", panel);
  display->_JobDesriptionText = text("JobText", panel);
  auto* marker = make("Marker", canvas)->add_component<engine::Image>();
  marker->size = engine::Vec2(100, 100);
  display->_TargetIcon = marker;
  display->_DistanceText = text("Distance", canvas);
  display->_CountDownTimeText = text("CountDown", canvas);
  GameObject* success = make("Success", canvas);
  display->_SuccessPanel = success;
  // Next sits under the success panel and is therefore shown and hidden with it.
  GameObject* next = make("Next", success);
  display->NextButton = next->add_component<engine::Button>();
}

JobMonoBase* MissionScene::Job(int level_index, StealJobType type, int content, GameObject* parent) {
  auto* job = make("Job", parent ? parent : quests)->add_component<JobMonoBase>();
  job->LevelIndex = level_index;
  job->LevelContentID = content;
  job->eventType = type;
  job->JobTitle = "job " + std::to_string(level_index) + "." + std::to_string(content);
  job->LevelTitle = "level " + std::to_string(level_index);
  // The row carries the same level and content numbers as the job, which tie the text to it.
  texts->StealContentList.push_back({level_index, content, "text " + std::to_string(level_index) + "." + std::to_string(content)});
  return job;
}

void MissionScene::Start() {
  // This frame lets the hub hide all job items and the target point before the first step shows
  // its own.
  Frames(1);
  director->StartQwest(player);
}

std::string MissionScene::JobTitle() const {
  // The text component keeps its last title while the panel is hidden, so visibility has to be
  // checked first.
  if (!display->_JobDesriptionPanel->active_in_hierarchy()) return {};
  return display->_JobTitleText->text();
}

}  // namespace missiontest
