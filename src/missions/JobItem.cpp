/*
 * Holds a one-shot collect action for each job item and finds items by id through a map built on
 * demand.
 */
#include "missions/JobItem.h"

#include <algorithm>

#include "frame/ZLogManager.h"

namespace {
struct JobItemManagerSlot {
  engine::Handle<JobItemManager> instance;
};
}  // namespace

void JobItem::ItemAddEvent(std::function<void()> _callBack) { OnPlayerCollectCallBack = std::move(_callBack); }

void JobItem::OnCollectItem() {
  if (!OnPlayerCollectCallBack) return;
  // Cleared before it runs, so that the action may hand out a new one.
  auto action = std::move(OnPlayerCollectCallBack);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
  OnPlayerCollectCallBack = nullptr;
  action();
}

void JobItem::declare_methods(engine::MethodTable& t) { t.add("OnCollectItem", &JobItem::OnCollectItem); }

JobItemManager* JobItemManager::Instance() { return engine::app().global<JobItemManagerSlot>().instance.get(); }

void JobItemManager::awake() { engine::app().global<JobItemManagerSlot>().instance = this; }

JobItem* JobItemManager::GetItemBuyID(int32_t ID) {
  if (JobItemsDic.empty()) {
    // The sort is stable, so of two items with the same id the one earlier in the list is kept.
    // Empty handles sort as id 0 and are skipped below. Once the map has entries, later changes to
    // the list are not seen.
    std::stable_sort(jobItemList.begin(), jobItemList.end(), [](const auto& a, const auto& b) {
      return (a ? a->Id : 0) < (b ? b->Id : 0);
    });
    for (const auto& item : jobItemList) {
      if (!item) continue;
      // An id occurs only once; a repeat keeps the first.
      JobItemsDic.emplace(item->Id, item);
    }
    ZLogManager::Log("字典长度:" + std::to_string(JobItemsDic.size()));
  }
  auto it = JobItemsDic.find(ID);
  return it == JobItemsDic.end() ? nullptr : it->second.get();
}
