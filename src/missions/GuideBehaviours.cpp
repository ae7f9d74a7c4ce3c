/*
 * Each step hooks itself up to the event hub and the dialog display when it is entered and lets go
 * of them when it exits. A theft only raises a flag, which the next update turns into Exit, while
 * a sale calls Exit straight from the event. A move step subscribes to nothing and asks its two
 * check functions at each update instead. Hub and display are looked up when needed and may be
 * missing.
 */
#include "missions/GuideBehaviours.h"

#include "frame/ZLogManager.h"
#include "missions/DialogUIManager.h"
#include "missions/PlayerEventManager.h"

namespace {
PlayerEventManager* hub() { return PlayerEventManager::Instance(); }
DialogUIManager* display() { return DialogUIManager::Instance(); }
}  // namespace

// ---------------------------------------------------------------------------- steal

GuideBehaviourSteal::GuideBehaviourSteal(GuideManager* guideManager, JobMonoBase* job, Action updateUI,
                                         Action groupInit, Action groupEnd)
    : BaseGuideBehaviour(guideManager, job, std::move(groupInit), std::move(groupEnd)),
      m_UpdateUIEvent(std::move(updateUI)) {}

void GuideBehaviourSteal::EnterLogic() {
  JobMonoBase* job = currentJob.get();
  PlayerEventManager* events = hub();
  // GetStealItemPos lowers JobItemID, so the 1-based number is tested and logged before that call;
  // 0 or less names no item.
  if (!job || job->JobItemID <= 0 || !events) return;
  ZLogManager::Log("开始偷窃任务:" + std::to_string(job->JobItemID));
  std::optional<engine::Vec3> pos = events->GetStealItemPos(job);
  if (!pos) return;  // no such job item: the job waits, as one with nothing to steal
  if (DialogUIManager* d = display()) {
    d->ShowHintText(job);
    d->ShowTargetIcon();
    d->SetUIStealItem(*pos);
    d->SetTrackJob(true);
  }
  PlayerEventManager::stealEvent().add<&GuideBehaviourSteal::OnStealItem>(this);
  // The player has the job item already: the step ends at its next update, with no
  // police and no countdown after it.
  if (events->IsCurrentJobItemTaken()) isStealOver = true;
}

// Leaving waits for the next update, so the hub's TriggerPoliceEvent has also run before a
// following move step asks for the police flag.
void GuideBehaviourSteal::OnStealItem() { isStealOver = true; }

void GuideBehaviourSteal::UpdateBehaviour() {
  if (isStealOver) {
    // The director still updates a finished step while the success panel is open, hence the second
    // condition.
    if (isOnBehaviour) Exit();
    return;
  }
  if (m_UpdateUIEvent) m_UpdateUIEvent();
}

void GuideBehaviourSteal::ExitLogic() {
  if (DialogUIManager* d = display()) {
    d->SetTrackJob(false);
    d->HideHintText();
  }
  PlayerEventManager::stealEvent().remove<&GuideBehaviourSteal::OnStealItem>(this);
}

// The event outlives the steps, so a step destroyed while subscribed would leave a dangling
// pointer in it. The loop makes as many removals as there are subscribers in total, enough even if
// this step was added more than once.
void GuideBehaviourSteal::Unsubscribe() {
  auto& steal = PlayerEventManager::stealEvent();
  for (size_t n = steal.subscriber_count(); n > 0; --n) steal.remove<&GuideBehaviourSteal::OnStealItem>(this);
}

// ----------------------------------------------------------------------------- move

GuideBehaviourMove::GuideBehaviourMove(GuideManager* guideManager, JobMonoBase* job, Check checkArrive,
                                       Check checkPoliceOver, Action updateUI, Action groupInit, Action groupEnd)
    : BaseGuideBehaviour(guideManager, job, std::move(groupInit), std::move(groupEnd)),
      m_CheckPlayerArrive(std::move(checkArrive)),
      m_CheckPoliceOverEvent(std::move(checkPoliceOver)),
      m_UpdateUIEvent(std::move(updateUI)) {}

void GuideBehaviourMove::EnterLogic() {
  JobMonoBase* job = currentJob.get();
  if (!job) return;
  ZLogManager::Log("进入移动任务");
  if (PlayerEventManager* events = hub()) {
    events->GetPoliceNextEvent(job);
    events->MoveToTargetPoint(job);
  }
  if (DialogUIManager* d = display()) {
    d->SetUITargetObj(job->targetPostion);
    d->SetTrackJob(true);
    d->ShowHintText(job);
    d->ShowTargetIcon();
  }
  // Set last: updates do nothing until the countdown and the target point are set up.
  isStartArrive = true;
}

void GuideBehaviourMove::UpdateBehaviour() {
  if (!isStartArrive) return;
  JobMonoBase* job = currentJob.get();
  // The countdown is judged first. If it runs out in the same update as the arrival, this update
  // only calls CountDownOver; the hub's arrival flag stays set, so the next update finds no
  // countdown and exits.
  const bool over = m_CheckPoliceOverEvent && m_CheckPoliceOverEvent(job);
  if (!over && m_CheckPlayerArrive && m_CheckPlayerArrive(job)) {
    Exit();
  } else if (over) {
    if (PlayerEventManager* events = hub()) events->CountDownOver();
  } else if (m_UpdateUIEvent) {
    m_UpdateUIEvent();
  }
}

void GuideBehaviourMove::ExitLogic() {
  isStartArrive = false;
  if (PlayerEventManager* events = hub()) {
    // An arrival in time must also stop the countdown and lower the police flag, or the next move
    // step could start a countdown again. OnMoveEnd clears the arrival flag, which would otherwise
    // end that step at its first update.
    events->CountDownOver();
    events->OnMoveEnd();
  }
  if (DialogUIManager* d = display()) {
    d->SetTrackJob(false);
    d->HideHintText();
  }
}

// ----------------------------------------------------------------------------- sale

void GuideBehaviourSale::EnterLogic() {
  JobMonoBase* job = currentJob.get();
  if (!job) return;
  if (DialogUIManager* d = display()) d->ShowHintText(job);
  if (PlayerEventManager* events = hub()) events->GetQwestState(job);
  PlayerEventManager::saleEvent().add<&GuideBehaviourSale::SaleJobOver>(this);
}

void GuideBehaviourSale::SaleJobOver() { Exit(); }

void GuideBehaviourSale::ExitLogic() {
  PlayerEventManager::saleEvent().remove<&GuideBehaviourSale::SaleJobOver>(this);
  if (PlayerEventManager* events = hub()) events->SaleQwestReset();
  if (DialogUIManager* d = display()) d->HideHintText();
}

void GuideBehaviourSale::Unsubscribe() {
  auto& sale = PlayerEventManager::saleEvent();
  for (size_t n = sale.subscriber_count(); n > 0; --n) sale.remove<&GuideBehaviourSale::SaleJobOver>(this);
}
