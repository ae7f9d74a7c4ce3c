/*
 * Links what the player does in the town to the mission step in progress. For a steal job,
 * GetStealItemPos shows the item and sets its collect action, which leads through OnItemSteal to
 * stealEvent. For a move job, MoveToTargetPoint sets up the trigger point, whose entry raises a
 * flag that the step polls. For a sale job, GetQwestState stores the goals that are tested before
 * saleEvent is raised. A theft with police raises isCallPolice, which stays up until CountDownOver
 * and lets a move step start its countdown.
 */
#include "missions/PlayerEventManager.h"

#include <iostream>

#include "frame/LevelManager.h"
#include "frame/ZLogManager.h"
#include "missions/DialogUIManager.h"
#include "missions/JobItem.h"
#include "platform/physics/collider.h"
#include "stealing/StealManager.h"

namespace {

// Kept with the application and not in the hub, so that the events can be reached with no hub
// present.
struct HubStatics {
  engine::Handle<PlayerEventManager> instance;
  PlayerEventManager::OnStealItemEvent stealEvent;
  PlayerEventManager::OnSaleItemEvent saleEvent;
};
HubStatics& statics() { return engine::app().global<HubStatics>(); }

DialogUIManager* display() { return DialogUIManager::Instance(); }

void show(engine::GameObject* go, bool on) {
  if (go) go->set_active(on);
}

}  // namespace

// ------------------------------------------------------------------ target point

void TargetPointTrriger::AddTriggerEnterEvent(std::function<void()> _enterEvent, bool _isEnterOver) {
  OnEnterEvent = std::move(_enterEvent);
  isEnterOver = _isEnterOver;
}

void TargetPointTrriger::ClearEvents() {
  OnEnterEvent = nullptr;
  OnExitEvent = nullptr;
}

void TargetPointTrriger::on_trigger_enter(engine::Collider& other) {
  if (other.is_trigger || !other.compare_tag("Player")) return;
  if (OnEnterEvent) {
    // A copy is run, because the action may replace or clear OnEnterEvent during its own call.
    auto action = OnEnterEvent;
    action();
  }
  if (isEnterOver) ClearEvents();
}

void TargetPointTrriger::on_trigger_exit(engine::Collider& other) {
  if (other.is_trigger || !other.compare_tag("Player")) return;
  if (OnExitEvent) {
    auto action = OnExitEvent;
    action();
    if (isExitOver) ClearEvents();
  } else {
    ZLogManager::Log("没有赋值离开事件");
  }
}

// ------------------------------------------------------------------------- hub

PlayerEventManager* PlayerEventManager::Instance() { return statics().instance.get(); }
PlayerEventManager::OnStealItemEvent& PlayerEventManager::stealEvent() { return statics().stealEvent; }
PlayerEventManager::OnSaleItemEvent& PlayerEventManager::saleEvent() { return statics().saleEvent; }

void PlayerEventManager::awake() { statics().instance = this; }

void PlayerEventManager::start() {
  // Job items and the target point stay hidden until a job shows them.
  for (const auto& item : jobItemsArray) {
    if (item) show(&item->game_object(), false);
  }
  if (_target) show(&_target->game_object(), false);
  engine::Handle<PlayerEventManager> self(this);
  policeEventDic[PoliceEventType::CountDonw] = [self] {
    if (self) self->StartCountDown();
  };
}

void PlayerEventManager::OnSaleItem(int32_t itemID) {
  OnSaleItemEvent& sale = saleEvent();
  // Without a subscriber no sale step is waiting, and the stored goals do not matter.
  if (!sale.has_subscribers()) return;
  if (isSaleQwestItem) {
    if (itemID == saleItemID) {
      sale.raise();
    } else {
      ZLogManager::Log("出售了和当前任务不同的道具,任务道具:" + std::to_string(saleItemID) +
                       ",出售ID:" + std::to_string(itemID));
    }
  }
  // Reached after the item test too, as a job can carry an item goal, a money goal or both.
  CheckPlayerMoney();
}

void PlayerEventManager::CheckPlayerMoney() {
  LevelManager* level = LevelManager::Instance();
  // Reaching the goal exactly is enough: with a goal of 500, a total of 499 raises nothing and 500
  // does.
  if (isSaleEnoughtMoney && level && level->totalMoney >= saleMoneyNum) saleEvent().raise();
}

void PlayerEventManager::OnItemSteal() {
  stealEvent().raise();
  // Removed after the raise, so that this theft still sets the police flag but one for a later job
  // without isPolice does not.
  stealEvent().remove<&PlayerEventManager::TriggerPoliceEvent>(this);
}

std::optional<engine::Vec3> PlayerEventManager::GetStealItemPos(JobMonoBase* job) {
  if (!job) return std::nullopt;
  // Turns the 1-based number into an index and writes it back into the job: 3 becomes 2 and picks
  // jobItemsArray[2]. Call this once per start of a step, as a second call would pick the item
  // before it.
  job->JobItemID -= 1;
  const int32_t index = job->JobItemID;
  JobItem* item = index >= 0 && index < static_cast<int32_t>(jobItemsArray.size()) ? jobItemsArray[index].get()
                                                                                    : nullptr;
  if (!item) {
    // index + 1 gives back the number the job had before this call.
    std::cerr << "townheist: steal job \"" << job->JobTitle << "\" names job item " << index + 1 << ", but the hub has "
              << jobItemsArray.size() << " job items; the job waits for nothing\n";
    _CurrentJobItem.reset();
    return std::nullopt;
  }
  _CurrentJobItem = item;
  // A job item the player already has (a continued game, or taken before its job came
  // up) is not taken again: it stays where it is, since showing it would put a second
  // copy back into the world, and it calls no police. The step ends at once.
  if (!IsCurrentJobItemTaken()) {
    show(&item->game_object(), true);
    engine::Handle<PlayerEventManager> self(this);
    item->ItemAddEvent([self] {
      if (self) self->OnItemSteal();
    });
    if (job->isPolice) stealEvent().add<&PlayerEventManager::TriggerPoliceEvent>(this);
  }
  return item->transform().position();
}

// An item counts as taken when it is held, sold, the showable item in the pawn or among the stolen
// cash. Without a StealManager nothing counts as taken, so the job shows its item.
bool PlayerEventManager::IsCurrentJobItemTaken() const {
  JobItem* item = _CurrentJobItem.get();
  StealManager* loot = StealManager::Instance();
  if (!item || !loot) return false;
  engine::GameObject* go = &item->game_object();
  if (loot->IsHeld(go) || loot->IsSold(go) || loot->showableItemInPawn == go) return true;
  for (const auto& cash : loot->allStoleCash) {
    if (cash.get() == go) return true;
  }
  return false;
}

void PlayerEventManager::TriggerPoliceEvent() { isCallPolice = true; }

// Does nothing unless a theft has called the police. A job of type None logs a line and starts no
// countdown, even with the flag up.
void PlayerEventManager::GetPoliceNextEvent(JobMonoBase* job) {
  if (!isCallPolice || !job) return;
  auto it = policeEventDic.find(job->m_PoliceEventType);
  if (job->m_PoliceEventType == PoliceEventType::None || it == policeEventDic.end()) {
    ZLogManager::Log("未发现响应的报警事件");
    return;
  }
  it->second();
}

void PlayerEventManager::StartCountDown() {
  ZLogManager::Log("开始倒计时");
  isStartCountDown = true;
  if (DialogUIManager* d = display()) d->ShowCountDownUIInit();
}

void PlayerEventManager::MoveToTargetPoint(JobMonoBase* _job) {
  TargetPointTrriger* point = _target.get();
  if (!point || !_job) return;
  show(&point->game_object(), true);
  point->transform().set_position(_job->targetPostion);
  engine::Handle<PlayerEventManager> self(this);
  // The final true makes the entry one-shot: the trigger's events are cleared after the player's
  // first entry, and each move job sets them anew.
  point->AddTriggerEnterEvent(
      [self] {
        if (self) self->OnPlayerEnterArea();
      },
      true);
}

void PlayerEventManager::OnPlayerEnterArea() { isArriveTarget = true; }

void PlayerEventManager::OnMoveEnd() {
  isArriveTarget = false;
  if (_target) show(&_target->game_object(), false);
}

bool PlayerEventManager::IsCountDownOver() {
  if (!isStartCountDown) return false;
  ZLogManager::Log("判断倒计时");
  DialogUIManager* d = display();
  // Without a display the countdown cannot run out, and the move step ends by arrival alone.
  return d && d->CountDownTime();
}

// Runs when the time is up and again whenever a move step exits, so it must also work with no
// countdown running.
void PlayerEventManager::CountDownOver() {
  ZLogManager::Log("倒计时");
  isStartCountDown = false;
  isCallPolice = false;
  if (DialogUIManager* d = display()) d->ResetCountDown();
}

void PlayerEventManager::GetQwestState(JobMonoBase* job) {
  if (!job) return;
  isSaleQwestItem = job->IsQuestItem;
  saleItemID = job->SaleItemID;
  isSaleEnoughtMoney = job->isEnoughMoney;
  saleMoneyNum = job->m_EnoughMoneyNum;
}

// saleItemID may keep its old value, since OnSaleItem reads it only while isSaleQwestItem is set.
void PlayerEventManager::SaleQwestReset() {
  saleMoneyNum = 0;
  isSaleQwestItem = false;
  isSaleEnoughtMoney = false;
}
