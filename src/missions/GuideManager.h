// The mission director: turns the town's job descriptions into a queue of steps on its
// first frame, starts the queue at the hand-over (skipping levels already completed),
// runs the current step every frame and moves on when a step is done. Each finished job
// writes its level's "Task" key; the last job of a level brings the success panel.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "missions/BaseGuideBehaviour.h"
#include "missions/JobData.h"
#include "missions/JobMonoBase.h"
#include "platform/core/engine.h"

class GuideManager : public engine::Component {
 public:
  // The last director created; nothing when there is none (or it is gone).
  static GuideManager* Instance();

  GuideManager() = default;
  // A copy takes the scene-set fields; it builds its own queue on its first frame.
  GuideManager(const GuideManager& o)
      : engine::Component(o), QuestLevelManager(o.QuestLevelManager), jobContentData(o.jobContentData) {}
  GuideManager& operator=(const GuideManager&) = delete;

  engine::Handle<engine::GameObject> QuestLevelManager;
  std::shared_ptr<const JobData> jobContentData;
  std::vector<engine::Handle<JobMonoBase>> jobMonoBaseArray;
  // Head: the current step, or the next one to start.
  std::deque<BaseGuideBehaviour*> behavioursQuene;
  std::map<int32_t, std::map<int32_t, std::string>> QuestContentArray;
  BaseGuideBehaviour* currentBehaviour = nullptr;
  // What the player controls: the walking model, or the car while he drives.
  engine::Handle<engine::GameObject> m_Character;

  void StartQwest(engine::GameObject* _player);
  void ChangePlayerInOutCar(engine::GameObject* _playerbj);
  // The description of the job; "" (and a log line) when the table has none.
  std::string GetJobContent(const JobMonoBase* _jobBaseData);
  void ShowSuccessPanel();
  void GetNextBehavoiour();
  void TryToSaveProgress(const JobMonoBase* monoBase);
  bool GetIsArriveTarget(JobMonoBase* _job);
  bool GetIsArriveAtCountDown(JobMonoBase* _job);

  // The preference key of a level's progress.
  static std::string TaskKey(int32_t level) { return "Task" + std::to_string(level); }

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void BuildQueue();
  // Every step made, in queue order; the queue points into these.
  std::vector<std::unique_ptr<BaseGuideBehaviour>> steps_;
};
