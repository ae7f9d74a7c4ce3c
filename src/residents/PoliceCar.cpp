/*
 * Moves a police car between patrol, dispatch, drop-off, chase and the way home. FollowPlayer
 * starts the route loop, RouteStep picks one goal per interval and Drive hands it to the
 * navigation agent; StopFollowPlayer replaces the loop with the way home. CrimePos and
 * isCrimeChecked carry a dispatch into the loop, while isPlayerDoingSuspecis, set by the sight
 * check or a ram, turns it into a chase. Contacts with the player feed the ram counter or begin
 * the run-over, whose outcome follows in calls delayed by name.
 */
#include "residents/PoliceCar.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/first_person.h"
#include "platform/kits/minimap.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "stealing/StealManager.h"
#include "residents/resident_refs.h"

using engine::GameObject;
using namespace resident_refs;
using engine::Vec3;

namespace {
GameObject* obj(const engine::Handle<GameObject>& h) { return h.get(); }
float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
}  // namespace

// Hit, MakeSpeedFull and CheckIsGameOver are also passed to invoke as strings, so a name here and
// at its invoke call must change together.
void PoliceCar::declare_methods(engine::MethodTable& t) {
  t.add("FollowPlayer", &PoliceCar::FollowPlayer);
  t.add("StopFollowPlayer", &PoliceCar::StopFollowPlayer);
  t.add("PlayerInview", &PoliceCar::PlayerInview);
  t.add("PlayerNotInview", &PoliceCar::PlayerNotInview);
  t.add("TogglePause", &PoliceCar::TogglePause);
  t.add("Hit", &PoliceCar::Hit);
  t.add("MakeSpeedFull", &PoliceCar::MakeSpeedFull);
  t.add("CheckIsGameOver", &PoliceCar::CheckIsGameOver);
}

std::vector<std::string> PoliceCar::missing_fields() const {
  std::vector<std::string> out;
  const std::string who = "PoliceCar '" + game_object().name() + "'";
  if (!HomePoint) out.push_back(who + ".HomePoint is unset");
  GameObject* points = carWonderPointParent.get();
  if (!points || points->transform().child_count() == 0)
    out.push_back(who + ".carWonderPointParent: needs at least one wander point");
  if (!get_component<engine::NavMeshAgent>()) out.push_back(who + ": no navigation agent on its object");
  if (!get_component<engine::AudioSource>()) out.push_back(who + ": no sound source on its object");
  return out;
}

// ------------------------------------------------------------------------ lifecycle

void PoliceCar::start() {
  if (GameObject* points = carWonderPointParent.get()) {
    int n = points->transform().child_count();
    if (n > 0) {
      // A C++ remainder keeps the sign of the dividend, so n is added before the second one: with
      // 4 points, -1 gives -1 + 4 = 3 and 5 gives 1.
      countwonderPopints = ((countwonderPopints % n) + n) % n;
      // The first goal is a wander point standing in for a crime, so the car drives there and
      // starts to patrol once it is within 20.
      CrimePos = points->transform().get_child(countwonderPopints)->position();
    }
  }
  nav = get_component<engine::NavMeshAgent>();
  if (ReferanceManager* h = hub()) target = h->FPSplayer;
  // Both sequences have to exist before FollowPlayer, which stops one and starts the other.
  corotineFollowPlayer = followPlayerDestination();
  corotineGoToHome = GotoHomePoint();
  FollowPlayer(true);
}

void PoliceCar::on_enable() {
  if (LevelManager* l = level()) l->TogglePause.add<&PoliceCar::TogglePause>(this);
}

void PoliceCar::on_disable() {
  if (LevelManager* l = level()) l->TogglePause.remove<&PoliceCar::TogglePause>(this);
}

// True switches the agent on. The route loop keeps running while it is off: Drive drops the goals,
// and the next step after the agent is back sends a new one.
void PoliceCar::TogglePause(bool value) {
  if (engine::NavMeshAgent* a = nav.get()) a->set_enabled(value);
}

bool PoliceCar::NavUsable() const {
  engine::NavMeshAgent* a = nav.get();
  return a && a->is_active_and_enabled();
}

void PoliceCar::Drive(Vec3 to) {
  if (NavUsable()) nav->set_destination(to);
}

// ------------------------------------------------------------------------ route

void PoliceCar::FollowPlayer(bool isLocal) {
  // Cleared ahead of the early return, so a dispatch that reaches a running loop makes it drive to
  // the new CrimePos instead of patrolling on.
  isCrimeChecked = false;
  engine::NavMeshAgent* agent = nav ? nav.get() : get_component<engine::NavMeshAgent>();
  if (agent) agent->speed = isLocal ? kLocalSpeed : kFullSpeed;
  if (CanFollowPlayer) return;
  if (auto* sound = get_component<engine::AudioSource>()) sound->play();
  if (isInstructionShown) {
    if (LevelManager* l = level()) l->ShowInstruction(3);
    isInstructionShown = false;
  }
  // The way home leaves the agent stopped when it ends; without this the car would take goals and
  // stand still.
  if (NavUsable()) nav->set_is_stopped(false);
  CanFollowPlayer = true;
  stop_coroutine(corotineGoToHome);
  start_coroutine(corotineFollowPlayer);
}

void PoliceCar::StopFollowPlayer() {
  CanFollowPlayer = false;
  if (auto* sound = get_component<engine::AudioSource>()) sound->stop();
  stop_coroutine(corotineFollowPlayer);
  // A fresh way home each time: a finished one would end at once, and the car would
  // keep driving to wherever its route last sent it.
  stop_coroutine(corotineGoToHome);
  corotineGoToHome = GotoHomePoint();
  start_coroutine(corotineGoToHome);
}

engine::Sequence PoliceCar::followPlayerDestination() {
  for (;;) {
    if (!CanFollowPlayer) co_return;
    RouteStep();
    co_await engine::wait_seconds(destinationTimeIntervel);
  }
}

// Tries the goals in order: drop-off, chase of a suspicious player, crime position, patrol. The
// first that applies ends the step, so a pending drop-off comes before a chase.
void PoliceCar::RouteStep() {
  LevelManager* l = level();
  ReferanceManager* h = hub();
  if (!l || !h) return;
  Vec3 own = transform().position();
  GameObject* cop = obj(h->policeMan);
  GameObject* walker = obj(h->FPSplayer);
  GameObject* marker = obj(h->policeCarDestination);
  // The drop-off is part of a dispatch: without the police on their way a car passing a
  // house lets nobody out.
  if (cop && !cop->active_self() && marker && walker && l->isPoliceFollowing && l->isplayerInHouse &&
      distance(walker->transform().position(), CrimePos) <= kDropOffPlayerRange) {
    Vec3 drop = marker->transform().position();
    if (distance(own, drop) <= kDropOffReach) {
      // Activation runs his on_enable, which starts him in LookUp. From the next step on he is
      // active, so the drop-off no longer applies and the car turns to its other goals.
      cop->set_active(true);
      if (auto* icon = cop->get_component<engine::MinimapIcon>()) {
        if (auto* img = icon->icon_image.get()) img->color = engine::Color(1, 0, 0, 1);
      }
    } else {
      Drive(drop);
    }
    return;
  }
  if (isPlayerDoingSuspecis) {
    target = l->isPlayerInCar ? h->carDrive : h->FPSplayer;
    if (GameObject* t = target.get()) Drive(t->transform().position());
    return;
  }
  // Once the car has come within 20, the flag keeps the crime checked: patrolling on to a point 60
  // away does not turn it back. FollowPlayer clears the flag.
  if (distance(own, CrimePos) < 20 || isCrimeChecked) {
    isCrimeChecked = true;
    RevolveInEnvironment();
  } else {
    Drive(CrimePos);
  }
}

void PoliceCar::RevolveInEnvironment() {
  GameObject* points = carWonderPointParent.get();
  int count = points ? points->transform().child_count() : 0;
  if (count == 0) return;
  countwonderPopints = ((countwonderPopints % count) + count) % count;
  Vec3 current = points->transform().get_child(countwonderPopints)->position();
  // The current point is kept until the car is within 4 of it; a new draw at each step would keep
  // changing its direction.
  if (distance(transform().position(), current) <= 4) {
    int n = engine::random_range(0, count);
    // A draw of the current point moves on to the following one: with 5 points, drawing 4 at index
    // 4 gives (4 + 1) % 5 = 0. A single point stays at 0.
    if (n == countwonderPopints) n = (n + 1) % count;
    countwonderPopints = n;
  }
  Drive(points->transform().get_child(countwonderPopints)->position());
}

// Repeats the goal at each interval, which makes up for one dropped while the agent was off. Ends
// with the agent stopped within 4 of home, or at once where the car stands if HomePoint is unset.
engine::Sequence PoliceCar::GotoHomePoint() {
  for (;;) {
    GameObject* home = HomePoint.get();
    if (home && distance(transform().position(), home->transform().position()) > 4) {
      Drive(home->transform().position());
      co_await engine::wait_seconds(destinationTimeIntervel);
    } else {
      if (NavUsable()) nav->set_is_stopped(true);
      co_await engine::next_frame();
      co_return;
    }
  }
}

// ------------------------------------------------------------------------ sight

void PoliceCar::PlayerInview() {
  isPlayerInVew = true;
  start_coroutine(CheckSuspicion());
}

// Judges the player by the lock and item flags as they stand one second after he came into view,
// not at first sight. A negative result leaves an earlier suspicion standing.
engine::Sequence PoliceCar::CheckSuspicion() {
  co_await engine::wait_seconds(1);
  LevelManager* l = level();
  StealManager* steal = Singleton<StealManager>::Instance();
  if ((l && l->isplayerOppningLock) || (steal && !steal->isShownItemPlaceEmpty)) isPlayerDoingSuspecis = true;
  isPlayerInVew = false;
}

void PoliceCar::PlayerNotInview() {
  StopFollowPlayer();
  isPlayerDoingSuspecis = false;
  isPlayerInVew = false;
}

// ------------------------------------------------------------------------ contacts

void PoliceCar::on_trigger_enter(engine::Collider& other) {
  LevelManager* l = level();
  ReferanceManager* h = hub();
  if (!l || !h) return;
  // A run-over needs the player on foot and outside a house. The thief figure is put in his place
  // before it is shown, and runOver_ tells the delayed Hit to end the game even if he survives.
  if (other.compare_tag("NPCDetection") && !l->isPlayerInCar && !l->isplayerInHouse) {
    if (GameObject* controls = obj(h->playerControles)) controls->set_active(false);
    if (GameObject* thief = obj(h->TheifForCarHit)) {
      if (GameObject* walker = obj(h->FPSplayer)) thief->transform().set_position(walker->transform().position());
      thief->set_active(true);
    }
    if (engine::Camera* cam = h->camCarHit.get()) cam->game_object().set_active(true);
    runOver_ = true;
    invoke("Hit", 4);
  }
  if (other.compare_tag("Finish") && l->isPlayerInCar) CountRam(true);
}

void PoliceCar::on_collision_enter(const engine::Collision& collision) {
  GameObject* other = collision.game_object();
  if (!other || !other->compare_tag("Player")) return;
  LevelManager* l = level();
  if (!l) return;
  // Touching the walking player stops the car wherever he stands, in a house too (where
  // no run-over begins); so does a used-up ram counter.
  if (damageToPoliceCar <= 0 || !l->isPlayerInCar) {
    if (ReferanceManager* h = hub()) {
      if (GameObject* thief = obj(h->TheifForCarHit)) {
        if (auto* anim = thief->get_component<engine::Animator>()) {
          anim->set_trigger("Hit");
          anim->speed = 0.1f;
        }
      }
    }
    if (auto* agent = get_component<engine::NavMeshAgent>()) agent->set_enabled(false);
    if (auto* anim = get_component<engine::Animator>()) anim->set_enabled(false);
  }
  if (l->isPlayerInCar) CountRam(false);
}

// Ten rams take the counter from 100 to 0 and end the game at once. The first also opens a 20
// second window that CheckIsGameOver judges; isCallINvoke keeps a second one from opening
// meanwhile. A ram makes the player suspicious without a sight check.
void PoliceCar::CountRam(bool speeds_up) {
  LevelManager* l = level();
  damageToPoliceCar -= 10;
  if (speeds_up && !isSpeedFull) {
    if (engine::NavMeshAgent* agent = nav.get()) agent->angular_speed = 180;
    invoke("MakeSpeedFull", 1);
  }
  if (damageToPoliceCar <= 0 && l) l->ShowGameOverPannel();
  isPlayerDoingSuspecis = true;
  if (isCallINvoke) {
    invoke("CheckIsGameOver", 20);
    isCallINvoke = false;
  }
}

void PoliceCar::MakeSpeedFull() {
  isSpeedFull = true;
  if (engine::NavMeshAgent* agent = nav.get()) agent->speed = kFullSpeed;
  if (LevelManager* l = level()) l->ShowInstruction(15);
  if (engine::NavMeshAgent* agent = nav.get()) agent->angular_speed = 720;
}

// Six rams within the window leave 100 - 60 = 40 and bring the blow; five leave 50, so the counter
// is refilled and the next ram opens a new window.
void PoliceCar::CheckIsGameOver() {
  if (damageToPoliceCar <= 44) {
    Hit();
  } else {
    isCallINvoke = true;
    damageToPoliceCar = 100;
  }
}

void PoliceCar::Hit() {
  ReferanceManager* h = hub();
  GameObject* walker = h ? obj(h->FPSplayer) : nullptr;
  auto* kit = walker ? walker->get_component<engine::FirstPersonPlayer>() : nullptr;
  if (kit) kit->apply_damage(AttackDamage);
  // A run-over player who lives through the blow has no controls left: the game ends.
  if (runOver_ && (!kit || !kit->is_dead())) {
    if (LevelManager* l = level()) l->ShowGameOverPannel();
  }
}
