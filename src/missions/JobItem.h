// A job target: an object that a steal job asks for or a sale job names. The pick-up
// reports it through "OnCollectItem" once the object has really been taken.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

class JobItem : public engine::Component {
 public:
  std::string ItemName;
  int32_t Id = 0;
  // The pending collect action; at most one.
  std::function<void()> OnPlayerCollectCallBack;

  // Sets the collect action, replacing an earlier one.
  void ItemAddEvent(std::function<void()> _callBack);
  // Runs the collect action once and clears it; nothing without one.
  void OnCollectItem();

  static void declare_methods(engine::MethodTable& t);
};

// Finds a job item by its id.
class JobItemManager : public engine::Component {
 public:
  // The last one created; nothing when there is none (or it is gone).
  static JobItemManager* Instance();

  std::vector<engine::Handle<JobItem>> jobItemList;
  std::map<int32_t, engine::Handle<JobItem>> JobItemsDic;

  // The item under `ID`, or nothing. Builds the map on first use (sorting the list by id).
  JobItem* GetItemBuyID(int32_t ID);

  void awake() override;
};
