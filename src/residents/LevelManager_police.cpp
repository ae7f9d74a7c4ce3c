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
  // Each report waits on its own: several dispatches may be on their way at once.
  start_coroutine(startPolice(pos));
}

engine::Sequence LevelManager::startPolice(engine::Vec3 pos) {
  co_await engine::wait_seconds(engine::random_range(kPoliceDelayMin, kPoliceDelayMax));
  isPoliceFollowing = true;
  ReferanceManager* h = Singleton<ReferanceManager>::Instance();
  if (!h) co_return;
  if (GameObject* cop = h->policeMan.get()) {
    // Not asked whether he is on the scene already: a later dispatch takes him back to
    // the drop-off marker and gives him its own position.
    if (GameObject* marker = h->policeCarDestination.get()) cop->transform().set_position(marker->transform().position());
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
