// A mission step: one job of the queue, entered when it becomes current and left once
// it is done. Enter and Exit wrap the three operations each kind of step implements.
// Steps are plain objects that the mission director makes and owns.
#pragma once

#include <cstdint>
#include <functional>

#include "missions/JobMonoBase.h"
#include "platform/core/engine.h"

class GuideManager;

class BaseGuideBehaviour {
 public:
  using Action = std::function<void()>;

  BaseGuideBehaviour(GuideManager* guideManager, JobMonoBase* job, Action groupInit = {}, Action groupEnd = {});
  virtual ~BaseGuideBehaviour() = default;
  BaseGuideBehaviour(const BaseGuideBehaviour&) = delete;
  BaseGuideBehaviour& operator=(const BaseGuideBehaviour&) = delete;

  virtual void EnterLogic() = 0;
  // Starts the step; `action` runs when it is done.
  virtual void Enter(Action action);
  virtual void ExitLogic() = 0;
  virtual void UpdateBehaviour() = 0;
  virtual void Exit();
  // Takes back every handler the step has on the mission events. The director calls it
  // when it goes, so that no event reaches a step of a scene that is gone.
  virtual void Unsubscribe() {}

  Action _guideNodeAction;
  engine::Handle<GuideManager> _guideManager;
  bool isOnBehaviour = true;
  engine::Handle<JobMonoBase> currentJob;
  int32_t m_LevelID = 0;
  Action GroupInitEvent;
  Action GroupEndEvent;
};
