/*
 * Looks up live components in the current world, then reads their fields or calls their methods on
 * the runner's behalf. The level controller's in-car flag decides whether an action goes to the
 * walking player or to the car, and an action that does not fit is refused with a text instead of
 * being tried. Starting a walk or a drive records the mover in state kept for the application, and
 * the later questions about arrival and being stuck read that record. An empty Result means the
 * action was done; an empty optional means the scene lacks what was asked about.
 */
#include "game_access.h"

#include "frame/LevelManager.h"
#include "menu/HomeScreen.h"
#include "scenes/scenes.h"
#include "frame/ReferanceManager.h"
#include "platform/android/host_callbacks.h"
#include "platform/android/java.h"
#include "platform/android/vm.h"
#include "platform/animation/animator.h"
#include "platform/kits/car_controller.h"
#include "platform/navigation/nav_agent.h"
#include "platform/kits/first_person.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/kits/weapon_hits.h"
#include "platform/ui/ui.h"
#include "residents/Charactor.h"
#include "residents/PoliceCar.h"
#include "residents/PoliceMan.h"
#include "residents/pedestrians.h"
#include "stealing/LootAudit.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"

namespace townheist::game {

namespace {

// The level controller, looked up again only when the world's objects, components or
// active flags have changed since the last look (the transcript asks every frame).
LevelManager* level() {
  // A search that finds nothing is remembered too, so a scene without a controller is not searched
  // again until the stamp moves. The kept pointer is raw, so it relies on the stamp changing
  // whenever a controller goes away.
  static engine::World::Stamp seen;
  static LevelManager* found = nullptr;
  const engine::World::Stamp now = engine::World::current().stamp();
  if (now != seen) {
    seen = now;
    found = engine::find_object_of_type<LevelManager>();
  }
  return found;
}

// Without a level controller this is false, so actions on foot are still tried in such a scene.
bool driving() {
  LevelManager* lm = level();
  return lm && lm->isPlayerInCar;
}

std::string yes_no(const char* name, bool v) { return std::string(name) + (v ? " yes" : " no"); }

// The walk or drive under way, per application.
struct Move {
  // At most one of the two is set, because start_walk and start_drive replace the whole struct.
  // They are handles and not pointers so that arrived() can notice a mover that has gone.
  engine::Handle<engine::FirstPersonWalker> walker;
  engine::Handle<engine::CarController> car;
};
Move& move_state() { return engine::app().global<Move>(); }

engine::FirstPersonPlayer* player() { return engine::find_object_of_type<engine::FirstPersonPlayer>(); }

// Prefers the walker that the player component itself refers to, and searches the scene only when
// there is no player or the player has no walker.
engine::FirstPersonWalker* walker() {
  if (engine::FirstPersonPlayer* p = player()) {
    if (engine::FirstPersonWalker* w = p->walker()) return w;
  }
  return engine::find_object_of_type<engine::FirstPersonWalker>();
}

engine::CarController* car() { return engine::find_object_of_type<engine::CarController>(); }

const char* kNotOnFoot = "the player is not walking in this scene now (before the hand-over, or no player)";

// Gives text such as "Laptop x1, Magazine x1", leaving out the entry under `skip_key`. Callers
// pass -1 to list everything, which relies on no item having that key. When the skipped entry was
// the only one, the result is "empty".
std::string stack_list(const ItemMap& items, int skip_key) {
  std::string s;
  for (auto& [key, item] : items) {
    if (key == skip_key) continue;
    s += (s.empty() ? "" : ", ") + item.itemName + " x" + std::to_string(item.quantity);
  }
  return s.empty() ? "empty" : s;
}

}  // namespace

std::optional<Menu> menu() {
  auto& world = engine::World::current();
  if (world.active_scene_index() != kMenuSceneIndex) return std::nullopt;
  HomeScreen* home = engine::find_object_of_type<HomeScreen>();
  if (!home) return std::nullopt;
  // A reference that is not set on the home screen leaves its pointer null, so callers must check
  // each one before tapping it.
  Menu m;
  if (engine::Button* b = home->playBtn.get()) m.play = &b->game_object();
  m.resume = home->LoadGameBtn.get();
  if (engine::Button* b = home->NextButtonPanel.get()) m.next = &b->game_object();
  m.internet_panel = home->internetPanel.get();
  m.ready = home->isReady();
  m.press_accepted = home->isPressAccepted();
  return m;
}

bool in_town() { return engine::World::current().active_scene_index() == kTownSceneIndex; }

std::string scene_shown() {
  auto& world = engine::World::current();
  int index = world.active_scene_index();
  // A negative index means no scene is active, so it must not be used to ask for a name.
  return index < 0 ? std::string("none") : world.scene_name(index);
}

std::optional<int> money() {
  if (LevelManager* lm = level()) return lm->totalMoney;
  return std::nullopt;
}

namespace {
// Ties a printed name to a member of LevelManager, so one loop can read flags of any name without
// a branch for each.
struct NamedFlag {
  const char* name;
  bool LevelManager::*member;
};
// A row added here shows up in flag(), flag_names() and flags() alike, in table order. Lookup
// compares the exact spelling, capitals included.
constexpr NamedFlag kFlags[] = {
    {"isPaused", &LevelManager::isPaused},
    {"isPlayerInCar", &LevelManager::isPlayerInCar},
    {"isplayerInHouse", &LevelManager::isplayerInHouse},
    {"isPoliceFollowing", &LevelManager::isPoliceFollowing},
    {"isNPCFollowing", &LevelManager::isNPCFollowing},
    {"isWeaponHold", &LevelManager::isWeaponHold},
    {"IshouseBaught", &LevelManager::IshouseBaught},
    {"PickUpBtnState", &LevelManager::PickUpBtnState},
};
}  // namespace

std::optional<bool> flag(const std::string& name) {
  LevelManager* lm = level();
  if (!lm) return std::nullopt;
  for (const NamedFlag& f : kFlags) {
    if (name == f.name) return lm->*(f.member);
  }
  return std::nullopt;
}

std::string flag_names() {
  std::string out;
  for (const NamedFlag& f : kFlags) out += (out.empty() ? "" : ", ") + std::string(f.name);
  return out;
}

std::vector<std::string> flags() {
  LevelManager* lm = level();
  if (!lm) return {};
  std::vector<std::string> out;
  for (const NamedFlag& f : kFlags) out.push_back(yes_no(f.name, lm->*(f.member)));
  return out;
}

std::vector<std::string> containers() {
  StealManager* sm = engine::find_object_of_type<StealManager>();
  if (!sm) return {};
  std::string hand = "empty";
  // The item in the hand is still looked up among the bag's items, by its key. If the key is not
  // there, the line falls back to the number, as in "hand item 7".
  if (!sm->isShownItemPlaceEmpty) {
    const Item* held = sm->itemsInBag.find(sm->shownItemKey);
    hand = held ? held->itemName : "item " + std::to_string(sm->shownItemKey);
  }
  // Keeps the held item from being listed twice, once as the hand and once in the bag. With an
  // empty hand nothing is skipped, even if shownItemKey still holds an old key.
  int hand_key = sm->isShownItemPlaceEmpty ? -1 : sm->shownItemKey;
  return {"hand " + hand,
          "bag " + std::to_string(sm->currentBagWeight) + "/" + std::to_string(sm->maxBagWeight) + ": " +
              stack_list(sm->itemsInBag, hand_key),
          "storage box " + std::to_string(sm->currentBoxWeight) + "/" + std::to_string(sm->maxBoxWeight) + ": " +
              stack_list(sm->itemsCarBox, -1),
          "trunk " + std::to_string(sm->currentCarTrunkWaight) + "/" + std::to_string(sm->carTunkMaxWaight) + ": " +
              stack_list(sm->itemsCarTrunk, -1)};
}

engine::Vec3 aim_point(const engine::GameObject& go) {
  // The middle of what can be hit, so that the use ray finds it.
  for (auto* c : go.get_components<engine::Collider>()) {
    if (c->enabled() && !c->is_trigger) return c->bounds().center;
  }
  return go.transform().position();
}

Result look_at(engine::Vec3 point) {
  if (driving()) return {"the player is in the car; look works on foot"};
  engine::FirstPersonPlayer* p = player();
  if (!p) return {kNotOnFoot};
  p->aim_at(point);
  return {};
}

Result use() {
  if (driving()) return {"the player is in the car; use works on foot"};
  engine::FirstPersonPlayer* p = player();
  if (!p) return {kNotOnFoot};
  // A shown button ends the search at once. A hidden one is only remembered, so that "not shown"
  // can be told apart from a scene that has no such button at all.
  engine::GameObject* button = nullptr;
  for (auto& go : engine::World::current().objects()) {
    if (!go->is_destroying() && go->name() == "PickUpBtn") {
      button = go.get();
      if (go->active_in_hierarchy()) break;
    }
  }
  if (button) {
    if (!button->active_in_hierarchy()) return {"the use button is not shown (the view rests on nothing usable)"};
    if (!engine::ui::can_touch(*button)) return {"the use button does not take touches now"};
    // A use button wired in the scene is tapped like any other; an unwired one stands
    // for the kit's own use control.
    auto* b = button->get_component<engine::Button>();
    // Listeners set in the scene, listeners added by code, or another component that handles
    // pointers each make the button count as wired.
    bool wired = b && (b->on_click.persistent_count() > 0 || b->on_click.listener_count() > 0);
    for (auto& c : button->components()) wired = wired || engine::component_cast<engine::PointerHandler>(c.get());
    if (wired) {
      engine::ui::tap(*button);
      return {};
    }
  }
  // Reached when there is no use button, or when it is shown and touchable but unwired.
  p->tap_use();
  return {};
}

Result start_walk(engine::Vec3 point, float stop_distance, const engine::GameObject* goal) {
  if (driving()) return {"the player is in the car; use drive-to"};
  engine::FirstPersonWalker* w = walker();
  if (!w) return {kNotOnFoot};
  w->walk_to(point, stop_distance, goal);
  // Recorded only after a walker was found, so a refused start leaves the earlier move in place.
  // Clearing the car makes arrived() ask about this walk.
  move_state() = {w, nullptr};
  return {};
}

Result start_drive(engine::Vec3 point, float stop_distance) {
  if (!driving()) return {"the player is not in the car; get in first, or use walk-to"};
  engine::CarController* c = car();
  if (!c) return {"the scene has no drivable car shown"};
  c->drive_to(point, stop_distance);
  move_state() = {nullptr, c};
  return {};
}

// Being stuck or switched off also counts as over, since otherwise a wait on this would not end.
// After a walk, walk_stopped() tells giving up apart from getting there.
bool arrived() {
  Move& m = move_state();
  if (auto* w = m.walker.get()) return w->arrived() || w->stuck() || !w->is_active_and_enabled();
  if (auto* c = m.car.get()) return c->arrived() || !c->is_active_and_enabled();
  // What was moving is gone (a scene load): nothing left to wait for.
  return true;
}

std::optional<WalkStop> walk_stopped() {
  engine::FirstPersonWalker* w = move_state().walker.get();
  // A drive leaves the walker handle empty, so it never reports a stop here.
  if (!w || !w->stuck()) return std::nullopt;
  WalkStop stop;
  if (engine::Collider* c = w->blocker()) stop.in_the_way = &c->game_object();
  return stop;
}

std::optional<engine::Vec3> player_position() {
  if (driving()) {
    // If the flag says driving but no car is found, the walker's position is used instead.
    if (engine::CarController* c = car()) return c->transform().position();
  }
  if (engine::FirstPersonWalker* w = walker()) return w->transform().position();
  return std::nullopt;
}

Result teleport(engine::Vec3 point) {
  if (driving()) {
    engine::CarController* c = car();
    if (!c) return {"the scene has no drivable car shown"};
    // The drive under way is dropped first, so that it does not go on steering from the new place.
    c->cancel_drive_to();
    if (auto* body = c->get_component<engine::RigidBody>()) {
      body->move_position(point);
      // Without this the car would keep its old speed and roll on from the point it was put at.
      body->velocity = engine::Vec3::zero();
    } else {
      c->transform().set_position(point);
    }
    return {};
  }
  engine::FirstPersonWalker* w = walker();
  if (!w) return {kNotOnFoot};
  w->teleport(point);
  return {};
}

bool host_callback(const std::string& method, const std::string& arg) {
  return engine::android::send_host_callback("IronSourceSdk", method, arg);
}

int host_requests(const std::string& method) {
  int n = 0;
  for (const auto& call : engine::android::vm().calls_to(engine::android::kHostActivityClass)) {
    // Counts over the whole call record each time, so the number is a running total and not what
    // is new since the last question.
    if (call.method == method) ++n;
  }
  return n;
}

std::optional<MoneyBooks> money_books() {
  LevelManager* lm = level();
  StealManager* sm = engine::find_object_of_type<StealManager>();
  if (!lm || !sm) return std::nullopt;
  MoneyBooks b;
  b.controller = lm->instance_id();
  b.money = lm->totalMoney;
  b.rewards = lm->RewardedCashGiven();
  for (const auto& cash : sm->allStoleCash) {
    // Cash whose object no longer exists is passed over and adds nothing.
    if (const engine::GameObject* go = cash.get()) {
      if (auto* loot = go->get_component<StealableItem>()) b.cash_taken += loot->price;
    }
  }
  // A sale pays the price of its key, which every unit of the key shares.
  for (const std::string& key : sm->allSold) {
    for (auto* loot : engine::find_objects_of_type<StealableItem>(true)) {
      if (loot->uniqueKey == key) {
        b.sales += loot->price;
        // One entry in allSold is one payment, so the search stops at the first match; going on
        // would add the price again for each object sharing the key. In the main road scenario,
        // 150 in cash and sales of 180, 3 and 250 book 583.
        break;
      }
    }
  }
  return b;
}

std::vector<std::string> loot_faults() { return AuditLoot(); }

Result hit(engine::GameObject& target, int damage) {
  engine::Collider* aim = nullptr;
  for (auto* c : target.get_components<engine::Collider>()) {
    if (!c->is_live()) continue;
    if (!c->is_trigger) {
      aim = c;
      break;
    }
    // A trigger is kept only as a fallback and the loop goes on, because a solid collider may come
    // later. With a live trigger, a solid one that is off and a live solid one, the third is hit.
    if (!aim) aim = c;
  }
  if (!aim) return {target.name() + " has no collider that is on, so no blow reaches it"};
  engine::WeaponHits::hit(*aim, aim->bounds().center, damage);
  return {};
}

std::optional<float> player_health() {
  ReferanceManager* h = Singleton<ReferanceManager>::Instance();
  // Takes the player from the reference manager, not from a scene search; a missing manager,
  // object or kit component each gives no value.
  engine::GameObject* p = h ? h->FPSplayer.get() : nullptr;
  auto* kit = p ? p->get_component<engine::FirstPersonPlayer>() : nullptr;
  if (!kit) return std::nullopt;
  return kit->health;
}

std::optional<std::string> resident_state(const engine::GameObject& go) {
  // Death is read before the state, which may still hold what the owner was doing when killed.
  if (auto* owner = go.get_component<Charactor>()) return owner->isDie ? "dead" : CharactorStateName(owner->charactorStates);
  if (auto* walker = go.get_component<pedestrians>()) {
    if (walker->IsDead()) return "dead";
    return walker->IsPaused() ? "paused" : "walking";
  }
  if (auto* cop = go.get_component<PoliceMan>()) return CharactorStateName(cop->currentState);
  if (auto* car = go.get_component<PoliceCar>()) {
    // A body collision stops the car for good: its agent and its animation are off.
    auto* agent = car->get_component<engine::NavMeshAgent>();
    auto* anim = car->get_component<engine::Animator>();
    // Tested before the chase flag, so a stopped car reads "stopped" even while that flag is set.
    // Both parts must exist and be off.
    if (agent && anim && !agent->enabled() && !anim->enabled()) return "stopped";
    if (car->isPlayerDoingSuspecis) return "chasing";
    return car->CanFollowPlayer ? "patrolling" : "going-home";
  }
  // A killed owner keeps her body but loses her state machine.
  if (go.layer() == engine::WeaponHits::kResidentLayer) return "dead";
  return std::nullopt;
}

}  // namespace townheist::game
