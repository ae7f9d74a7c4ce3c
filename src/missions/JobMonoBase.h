// A job of the mission queue as the town scene describes it: which level it belongs to,
// what the player has to do (steal, move, sell) and the texts and goals of that task.
// Everything is set in the scene data; the game writes only `JobItemID`.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/engine.h"

enum class StealJobType : int32_t { Steal = 0, Move = 1, Sale = 2 };

// What a move job starts while the mission police flag is raised.
enum class PoliceEventType : int32_t { None = 0, CountDonw = 1 };

class JobMonoBase : public engine::Component {
 public:
  std::string LevelTitle;
  int32_t LevelIndex = 0;
  std::string JobTitle;
  int32_t LevelContentID = 0;
  StealJobType eventType = StealJobType::Steal;
  bool isFinallyJob = false;
  bool isFirstJob = false;
  // Steal jobs: the 1-based place of the job's target among the hub's job items. Each
  // start of the steal step lowers it by one, and the lowered value stays.
  int32_t JobItemID = 0;
  bool IsQuestItem = false;
  int32_t SaleItemID = 0;
  bool isFinallyLevel = false;
  bool isPolice = false;
  PoliceEventType m_PoliceEventType = PoliceEventType::None;
  bool isEnoughMoney = false;
  int32_t m_EnoughMoneyNum = 0;
  engine::Vec3 targetPostion;
  engine::Handle<JobMonoBase> NextJob;
};
