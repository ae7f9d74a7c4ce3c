#include "missions/BaseGuideBehaviour.h"

#include "missions/GuideManager.h"

BaseGuideBehaviour::BaseGuideBehaviour(GuideManager* guideManager, JobMonoBase* job, Action groupInit,
                                       Action groupEnd)
    : _guideManager(guideManager),
      currentJob(job),
      m_LevelID(job ? job->LevelIndex : 0),
      GroupInitEvent(std::move(groupInit)),
      GroupEndEvent(std::move(groupEnd)) {}

void BaseGuideBehaviour::Enter(Action action) {
  EnterLogic();
  if (GroupInitEvent) GroupInitEvent();
  isOnBehaviour = true;
  _guideNodeAction = std::move(action);
}

void BaseGuideBehaviour::Exit() {
  if (GroupEndEvent) GroupEndEvent();
  ExitLogic();
  if (GuideManager* director = _guideManager.get()) director->TryToSaveProgress(currentJob.get());
  // Cleared even without a completion action, so that a finished step never exits twice.
  isOnBehaviour = false;
  if (_guideNodeAction) {
    // A copy: the action may move the queue on, and the stored one stays as it is.
    Action action = _guideNodeAction;
    action();
  }
}
