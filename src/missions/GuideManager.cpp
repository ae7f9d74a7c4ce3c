/*
 * BuildQueue makes a step for each job of a known type and fills both steps_, which owns the
 * steps, and behavioursQuene, which holds plain pointers to them. StartQwest drops the steps of
 * completed levels from the head and enters the first one left. GetNextBehavoiour pops the head
 * and enters the next step, and a step entered there finishes through ShowSuccessPanel, which
 * holds the queue after a level's last job until the panel's callback runs. The callbacks hold
 * handles, so they have no effect once the director or display is gone.
 */
#include "missions/GuideManager.h"

#include <iostream>

#include "frame/ZLogManager.h"
#include "host/IronSourceSdk.h"
#include "missions/DialogUIManager.h"
#include "missions/GuideBehaviours.h"
#include "missions/PlayerEventManager.h"
#include "platform/storage/prefs.h"

namespace {

struct DirectorSlot {
  engine::Handle<GuideManager> instance;
};

// The job descriptions under `go`, an object before its children, active ones only.
void collect_jobs(engine::GameObject& go, std::vector<engine::Handle<JobMonoBase>>& out) {
  // An inactive object cuts off its whole subtree. The order found here is the order of play, so
  // moving a job object in the scene tree moves its step in the queue.
  if (!go.active_in_hierarchy() || go.is_destroying()) return;
  for (JobMonoBase* job : go.get_components<JobMonoBase>()) out.emplace_back(job);
  for (engine::Transform* child : go.transform().children()) collect_jobs(child->game_object(), out);
}

}  // namespace

GuideManager* GuideManager::Instance() { return engine::app().global<DirectorSlot>().instance.get(); }

void GuideManager::awake() { engine::app().global<DirectorSlot>().instance = this; }

void GuideManager::start() { BuildQueue(); }

void GuideManager::BuildQueue() {
  jobMonoBaseArray.clear();
  if (QuestLevelManager) collect_jobs(*QuestLevelManager, jobMonoBaseArray);

  // The marker update of the display there is now; nothing once it is gone.
  engine::Handle<DialogUIManager> display(DialogUIManager::Instance());
  auto trace = [display] {
    if (DialogUIManager* d = display.get()) d->TraceJobUpdate();
  };
  engine::Handle<GuideManager> self(this);
  auto arrive = [self](JobMonoBase* job) { return self && self->GetIsArriveTarget(job); };
  auto count_down = [self](JobMonoBase* job) { return self && self->GetIsArriveAtCountDown(job); };

  for (const auto& h : jobMonoBaseArray) {
    JobMonoBase* job = h.get();
    std::unique_ptr<BaseGuideBehaviour> step;
    // A type value outside the three cases leaves `step` empty; that job is logged and gets no
    // place in the queue.
    switch (job->eventType) {
      case StealJobType::Steal:
        step = std::make_unique<GuideBehaviourSteal>(this, job, trace);
        break;
      case StealJobType::Move:
        step = std::make_unique<GuideBehaviourMove>(this, job, arrive, count_down, trace);
        break;
      case StealJobType::Sale:
        step = std::make_unique<GuideBehaviourSale>(this, job);
        break;
    }
    if (!step) {
      ZLogManager::Log("有空的行为产生");
      continue;
    }
    // The pointer is taken before the move empties `step`. It stays valid because growth of steps_
    // moves the unique_ptr objects, not the steps they own.
    behavioursQuene.push_back(step.get());
    steps_.push_back(std::move(step));
  }
}

void GuideManager::StartQwest(engine::GameObject* _player) {
  m_Character = _player;
  while (!behavioursQuene.empty()) {
    BaseGuideBehaviour* head = behavioursQuene.front();
    // Any value but 1 counts as unfinished. With Task1 at 1 and Task2 at 0, the leading steps of
    // level 1 are popped and the first step of level 2 is entered. The queue must be built by
    // then, or only the closing log line is reached.
    if (engine::Prefs::get_int(TaskKey(head->m_LevelID)) != 1) {
      currentBehaviour = head;
      engine::Handle<GuideManager> self(this);
      head->Enter([self] {
        if (self) self->GetNextBehavoiour();
      });
      return;
    }
    behavioursQuene.pop_front();
  }
  ZLogManager::Log("任务结束，弹出结束任务面板");
}

void GuideManager::ChangePlayerInOutCar(engine::GameObject* _playerbj) { m_Character = _playerbj; }

void GuideManager::GetNextBehavoiour() {
  // Only the pointer goes: steps_ keeps the finished step alive, whose callback may still be on
  // the call stack here.
  if (!behavioursQuene.empty()) behavioursQuene.pop_front();
  if (behavioursQuene.empty()) {
    currentBehaviour = nullptr;
    return;
  }
  ZLogManager::Log("开始下一个behavior");
  // Set before Enter, because ShowSuccessPanel reads the finished job from currentBehaviour.
  currentBehaviour = behavioursQuene.front();
  engine::Handle<GuideManager> self(this);
  currentBehaviour->Enter([self] {
    if (self) self->ShowSuccessPanel();
  });
}

void GuideManager::ShowSuccessPanel() {
  const JobMonoBase* job = currentBehaviour ? currentBehaviour->currentJob.get() : nullptr;
  if (!job || !job->isFinallyJob) {
    GetNextBehavoiour();
    return;
  }
  ZLogManager::Log("展示成功面板");
  if (IronSourceSdk* ads = IronSourceSdk::Instance()) ads->ShowBigNativeBottomRight();
  engine::Handle<GuideManager> self(this);
  auto next = [self] {
    if (self) self->GetNextBehavoiour();
  };
  if (DialogUIManager* display = DialogUIManager::Instance()) {
    display->ShowSuccessPanel(next);
  } else {
    // Without a display nobody could press Next: go on at once.
    next();
  }
}

void GuideManager::TryToSaveProgress(const JobMonoBase* monoBase) {
  if (!monoBase) return;
  const std::string key = TaskKey(monoBase->LevelIndex);
  // Every job's end writes its level's key: a later job that is not the level's last
  // puts a completed level back to 0, until its last job writes 1 again.
  engine::Prefs::set_int(key, monoBase->isFinallyJob ? 1 : 0);
}

// The hub has a single arrival flag, so the job is not needed to answer. Without a hub the answer
// is no and the move step goes on.
bool GuideManager::GetIsArriveTarget(JobMonoBase*) {
  PlayerEventManager* hub = PlayerEventManager::Instance();
  return hub && hub->IsArriveToTargetPlace();
}

bool GuideManager::GetIsArriveAtCountDown(JobMonoBase*) {
  PlayerEventManager* hub = PlayerEventManager::Instance();
  return hub && hub->IsCountDownOver();
}

std::string GuideManager::GetJobContent(const JobMonoBase* _jobBaseData) {
  if (!_jobBaseData) return {};
  // Filled at the first request that finds a table, then kept for later ones.
  if (QuestContentArray.empty() && jobContentData) {
    for (const StealContent& entry : jobContentData->StealContentList) {
      auto& inner = QuestContentArray[entry.LevelID];
      // emplace keeps the first text of a repeated pair; the repeat is only logged.
      if (!inner.emplace(entry.ContentID, entry.Content).second) {
        ZLogManager::Log("重复输入了相同levelID:" + std::to_string(entry.LevelID) +
                         "和ContentID:" + std::to_string(entry.ContentID));
      }
    }
  }
  // operator[] would insert an empty level here, and a map that is no longer empty stops the table
  // from being read in.
  auto level = QuestContentArray.find(_jobBaseData->LevelIndex);
  if (level != QuestContentArray.end()) {
    auto text = level->second.find(_jobBaseData->LevelContentID);
    if (text != level->second.end()) return text->second;
  }
  std::cerr << "townheist: no job text for level " << _jobBaseData->LevelIndex << ", content "
            << _jobBaseData->LevelContentID << " (job \"" << _jobBaseData->JobTitle << "\")\n";
  return {};
}

void GuideManager::update() {
  if (currentBehaviour) currentBehaviour->UpdateBehaviour();
}

void GuideManager::on_destroy() {
  // Steps not yet reached and steps already finished are included; this must come before steps_
  // frees them.
  for (auto& step : steps_) step->Unsubscribe();
  currentBehaviour = nullptr;
  behavioursQuene.clear();
}
