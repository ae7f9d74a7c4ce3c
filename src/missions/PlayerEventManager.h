// The mission event hub: owns the town's job items and target point, raises the
// mission events (a job item taken, a sale that meets the current sale goal), keeps the
// mission police flag with its countdown and the goals of the current sale step.
//
// The two events are class-wide: one subscriber list each for the whole application,
// kept when the town is loaded again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "missions/JobMonoBase.h"
#include "platform/core/engine.h"

class JobItem;

// The target point of move jobs: an object with a trigger volume.
class TargetPointTrriger : public engine::Component {
 public:
  std::function<void()> OnEnterEvent;
  std::function<void()> OnExitEvent;
  bool isEnterOver = false;
  bool isExitOver = false;

  void AddTriggerEnterEvent(std::function<void()> _enterEvent, bool _isEnterOver);

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void ClearEvents();
};

class PlayerEventManager : public engine::Component {
 public:
  using OnStealItemEvent = engine::Event<void()>;
  using OnSaleItemEvent = engine::Event<void()>;

  // The last hub created; nothing when there is none (or it is gone).
  static PlayerEventManager* Instance();
  static OnStealItemEvent& stealEvent();
  static OnSaleItemEvent& saleEvent();

  std::map<PoliceEventType, std::function<void()>> policeEventDic;
  bool isArriveTarget = false;
  bool isStartCountDown = false;
  bool isCallPolice = false;
  int32_t saleItemID = 0;
  int32_t saleMoneyNum = 0;
  bool isSaleQwestItem = false;
  bool isSaleEnoughtMoney = false;
  engine::Handle<TargetPointTrriger> _target;
  engine::Handle<JobItem> _CurrentJobItem;
  std::vector<engine::Handle<JobItem>> jobItemsArray;

  // --- what the loot calls -------------------------------------------------------------
  // After each unit sold: the sold object's job item id, or -1.
  void OnSaleItem(int32_t itemID);
  // The collect action handed to the job item of a steal step.
  void OnItemSteal();

  // --- what the steps and the director call -----------------------------------------
  // Lowers the job's JobItemID, makes that job item the current one, shows it and hands
  // it the collect action. Nothing (and a log line) when the job names no job item.
  std::optional<engine::Vec3> GetStealItemPos(JobMonoBase* job);
  // The current job item is already the player's (held, stored, sold or on the desk).
  bool IsCurrentJobItemTaken() const;
  void GetPoliceNextEvent(JobMonoBase* job);
  void MoveToTargetPoint(JobMonoBase* _job);
  void OnMoveEnd();
  bool IsArriveToTargetPlace() const { return isArriveTarget; }
  bool IsCountDownOver();
  void CountDownOver();
  void GetQwestState(JobMonoBase* job);
  void SaleQwestReset();

  // --- its own handlers ---------------------------------------------------------------
  void TriggerPoliceEvent();
  void StartCountDown();
  void OnPlayerEnterArea();
  void CheckPlayerMoney();

  void awake() override;
  void start() override;
};
