// The level controller's side of the police: crime reports.
#include "frame/LevelManager.h"

void LevelManager::CallTheCop(engine::Vec3 pos, bool iscalbyPedestrains, bool isKilled) {
  (void)iscalbyPedestrains;
  (void)isKilled;
  ++policeCallCount;
  lastCrimePos = pos;
  isPoliceCallPending = true;
}
