#include "stealing/SaleReport.h"

#if __has_include("missions/PlayerEventManager.h") && __has_include("missions/JobItem.h")
#include "missions/JobItem.h"
#include "missions/PlayerEventManager.h"
#define SALE_REPORT_HAVE_MISSIONS 1
#endif

void ReportSale(engine::GameObject* sold) {
#if defined(SALE_REPORT_HAVE_MISSIONS)
  PlayerEventManager* events = PlayerEventManager::Instance();
  if (!events) return;
  JobItem* job = sold ? sold->get_component<JobItem>() : nullptr;
  events->OnSaleItem(job ? job->Id : -1);
#else
  (void)sold;
#endif
}
