// The level controller's side of the police: crime reports and the dispatch that
// answers them.
#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "residents/PoliceCar.h"
#include "residents/PoliceMan.h"

using engine::GameObject;

void LevelManager::CallTheCop(engine::Vec3 pos, bool iscalbyPedestrains, bool isKilled) {
  (void)iscalbyPedestrains;
  (void)isKilled;
  ++policeCallCount;
  lastCrimePos = pos;
  ReferanceManager* h = Singleton<ReferanceManager>::Instance();
  GameObject* cop = h ? h->policeMan.get() : nullptr;
  if (cop && cop->active_self()) return;
  // One dispatch at a time: the police already on their way answer this report too.
  if (isPoliceCallPending) return;
  isPoliceCallPending = true;
  // Nothing waits when the controller cannot run it (its object switched off), so
  // nothing may be marked as waiting either.
  if (!start_coroutine(startPolice(pos))) isPoliceCallPending = false;
}

engine::Sequence LevelManager::startPolice(engine::Vec3 pos) {
  co_await engine::wait_seconds(engine::random_range(kPoliceDelayMin, kPoliceDelayMax));
  isPoliceCallPending = false;
  isPoliceFollowing = true;
  ReferanceManager* h = Singleton<ReferanceManager>::Instance();
  if (!h) co_return;
  if (GameObject* cop = h->policeMan.get()) {
    // A policeman already on the scene stays where he is; a waiting one is parked at
    // the drop-off marker for the car to let out.
    if (!cop->active_self()) {
      if (GameObject* marker = h->policeCarDestination.get()) cop->transform().set_position(marker->transform().position());
    }
    if (auto* man = cop->get_component<PoliceMan>()) man->lookUpPos = pos;
  }
  for (const engine::Handle<GameObject>* car : {&h->PoliceCar, &h->PoliceCar2}) {
    GameObject* go = car->get();
    auto* police = go ? go->get_component<PoliceCar>() : nullptr;
    if (!police) continue;
    police->CrimePos = pos;
    police->FollowPlayer(false);
  }
}
