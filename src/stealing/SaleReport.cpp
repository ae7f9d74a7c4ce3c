/*
 * Passes the sold object's JobItem id to the mission hub; a null object also counts as -1.
 */
#include "stealing/SaleReport.h"

#include "missions/JobItem.h"
#include "missions/PlayerEventManager.h"

void ReportSale(engine::GameObject* sold) {
  PlayerEventManager* events = PlayerEventManager::Instance();
  if (!events) return;
  JobItem* job = sold ? sold->get_component<JobItem>() : nullptr;
  events->OnSaleItem(job ? job->Id : -1);
}
