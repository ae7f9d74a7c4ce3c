/*
 * Moves furniture between an open and a closed pose. A use sets playDoorAnimation, update moves
 * the transform a share of the remaining way each frame, and the delayed OffAnimation clears the
 * flag and flips isOpen, so isOpen holds the old state throughout a movement. Door adds a lock:
 * StartOpenDoor begins a timed hold, update completes it by unlocking and using the door, and
 * EndOpenDoor gives back the cameras and controls taken by the close-up.
 */
#include "stealing/Door.h"

#include <algorithm>

#include "frame/LevelManager.h"
#include "frame/scene_refs.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"

using engine::GameObject;
using engine::Handle;
using engine::Quat;
using engine::Vec3;

using scene_refs::show;

namespace {

// Also limits how far an eased movement gets: with a step of delta time per frame, about 1 - e^-2,
// or 86 percent, of the way is covered.
constexpr double kAnimationSeconds = 2.0;
// The trunk reminder: how often, and how near the walking player must be.
constexpr double kTrunkReminderSeconds = 10.0;
constexpr float kTrunkReminderRange = 10.0f;

// This frame's share of the way to the target: the frame's duration, at most all of it.
float ease_fraction() { return std::clamp(engine::delta_time(), 0.0f, 1.0f); }

// Normalised linear interpolation along the shorter arc.
Quat nlerp(Quat a, Quat b, float t) {
  // q and -q are the same rotation, so a negative dot product means the blend would take the long
  // way round; negating b picks the short one.
  if (Quat::Dot(a, b) < 0) b = Quat(-b.x, -b.y, -b.z, -b.w);
  return Quat(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
      .normalized();
}

engine::Camera* camera_of(const Handle<GameObject>& h) {
  GameObject* g = h.get();
  return g ? g->get_component<engine::Camera>() : nullptr;
}

void set_cross_hair(ReferanceManager& hub, bool on) {
  if (GameObject* g = hub.crossHair.get()) {
    if (auto* image = g->get_component<engine::Image>()) image->set_enabled(on);
  }
}

void message(int i) {
  if (LevelManager* lm = LevelManager::Instance()) lm->ShowInstruction(i);
}

void play(const Handle<engine::AudioSource>& s) {
  if (engine::AudioSource* a = s.get()) a->play();
}

void stop(const Handle<engine::AudioSource>& s) {
  if (engine::AudioSource* a = s.get()) a->stop();
}

// The lock model and its state machine: the door's first child.
GameObject* lock_model(const GameObject& door) {
  engine::Transform* first = door.transform().get_child(0);
  return first ? &first->game_object() : nullptr;
}

// Every sphere collider on the object and its shown children: what can be reached inside
// a cabinet only while it is open.
void set_sphere_colliders(GameObject& go, bool on) {
  for (auto* sphere : go.get_components_in_children<engine::SphereCollider>(false)) sphere->set_enabled(on);
}

}  // namespace

// ============================================================================== Door

void Door::declare_methods(engine::MethodTable& t) {
  // The strings must match the names given to invoke; PickUpItem is also sent by name from the
  // player kit.
  t.add("PickUpItem", &Door::PickUpItem);
  t.add("OpenDoor", &Door::OpenDoor);
  t.add("StartOpenDoor", &Door::StartOpenDoor);
  t.add("EndOpenDoor", &Door::EndOpenDoor);
  t.add("AddAudio", &Door::AddAudio);
  t.add("OffAnimation", &Door::OffAnimation);
}

ReferanceManager* Door::hub() const { return ReferanceManager::Instance(); }

engine::AudioSource* Door::DoorSound() const { return doorSound_.get(); }

engine::Camera* Door::CloseUpCamera() const { return game_object().get_component_in_children<engine::Camera>(false); }

void Door::start() {
  isLocked = InitialyLocked;
  invoke("AddAudio", 2);
  currentRot = transform().local_euler_angles();
}

void Door::AddAudio() {
  if (doorTyp != DoorType::HomeDoor) return;
  auto* source = game_object().add_component<engine::AudioSource>();
  source->play_on_awake = false;
  source->spatial_blend = 1;
  source->rolloff_mode = engine::AudioRolloffMode::Linear;
  source->max_distance = 50;
  if (ReferanceManager* h = hub()) {
    if (engine::AudioSource* shared = h->HomeDoorSound.get()) source->clip = shared->clip;
  }
  doorSound_ = source;
}

void Door::PickUpItem() {
  if (playDoorAnimation) return;
  ReferanceManager* h = hub();

  if (isLocked) {
    // A locked door only enters the close-up: no animation starts and isOpen stays as it was.
    // EndOpenDoor undoes the camera ranges, buttons and cross hair set here.
    message(5);
    if (engine::Camera* close_up = CloseUpCamera()) {
      close_up->set_enabled(true);
      close_up->clear_flags = engine::Camera::ClearFlags::Nothing;
    }
    if (h) {
      // These two cameras now draw only what is nearer than half a unit. EndOpenDoor sets fixed
      // ranges of 15 and 150, not saved ones.
      if (engine::Camera* weapon = camera_of(h->WeaponCamera)) weapon->far_clip_plane = 0.47f;
      if (engine::Camera* player = camera_of(h->playerCamera)) player->far_clip_plane = 0.23f;
      show(h->openLock, true);
      show(h->ExitopenLock, true);
      show(h->playerControles, false);
      set_cross_hair(*h, false);
    }
    return;
  }

  // A house door gets its sound source 2 s after its first frame; before that it opens
  // silently.
  if (doorTyp == DoorType::HomeDoor) {
    if (engine::AudioSource* own = doorSound_.get()) own->play();
  }
  playDoorAnimation = true;
  // isOpen still holds the state before this use, so not open means the door is opening now; the
  // closing sound waits for OffAnimation.
  if (!isOpen && doorTyp == DoorType::CarDoor && h) play(h->carDoorOpenSound);

  const std::string& root = transform().root().game_object().name();
  // The hint is shown once and remembered in the preferences. Furniture under the two named roots
  // neither shows it nor uses it up.
  if (engine::Prefs::get_int("IsInstructionShown") == 0 && root != "car" && root != "Kitchen Cabinet NEW" && !isOpen) {
    message(2);
    engine::Prefs::set_int("IsInstructionShown", 1);
  }
  invoke("OffAnimation", kAnimationSeconds);
}

void Door::OpenDoor() {
  if (playDoorAnimation) return;
  // Opening by this path during a hold cancels the hold first; otherwise update could complete it
  // later and use the door a second time.
  if (canStartUnlock) EndOpenDoor();
  playDoorAnimation = true;
  invoke("OffAnimation", kAnimationSeconds);
}

void Door::OffAnimation() {
  playDoorAnimation = false;
  // The flip comes first because the close sound and the trunk reminder below read the new state:
  // after closing, carTrunk finds isOpen false and ends without waiting.
  isOpen = !isOpen;
  ReferanceManager* h = hub();
  if (!isOpen && doorTyp == DoorType::CarDoor && h) play(h->carDoorCloseSound);
  if (isCar) start_coroutine(carTrunk());
  if (doorTyp == DoorType::HomeDoor) {
    if (engine::AudioSource* own = doorSound_.get()) own->stop();
  }
}

void Door::update() {
  // A hold that has lasted its time: the lock is open and the door is used. A tiny
  // tolerance keeps a hold of exactly the unlock time from missing its last frame to
  // rounding in the accumulated clock.
  if (canStartUnlock && engine::game_time() + 1e-6 >= StartUnlocktime) {
    // The lock has to go before PickUpItem, which would otherwise show the close-up again instead
    // of opening. EndOpenDoor then clears canStartUnlock, so this branch runs once per hold.
    isLocked = false;
    PickUpItem();
    EndOpenDoor();
  }

  if (!playDoorAnimation) return;
  const float d = doorDiraction;
  const Vec3 c = currentRot;
  Vec3 target;
  // isOpen is the state being left, so an open door gets the closing angle. isCar is tested first
  // and wins over IsSafe.
  if (isCar) {
    target = Vec3(isOpen ? -14 * d : 100 * d, c.y, c.z);
  } else if (IsSafe) {
    target = Vec3(c.x, c.y, isOpen ? -14 * d : 100 * d);
  } else {
    // The closing target lies past zero, which offsets the unfinished easing. With doorDiraction
    // 1, opening from 0 toward 90 ends near 78 degrees, and closing from there toward -12 ends at
    // about -12 + 90 * 0.135, close to 0.
    target = Vec3(c.x, isOpen ? -12 * d : 90 * d, c.z);
  }
  transform().set_local_rotation(nlerp(transform().local_rotation(), Quat::Euler(target), ease_fraction()));
}

void Door::StartOpenDoor() {
  ReferanceManager* h = hub();
  if (h) play(h->OpenLockSound);
  GameObject* lock = lock_model(game_object());
  engine::Transform* knob = lock ? lock->transform().get_child(1) : nullptr;
  Knob = knob ? &knob->game_object() : nullptr;
  if (lock) {
    if (auto* anim = lock->get_component<engine::Animator>()) anim->set_bool("Open", true);
  }
  if (knob) KnobstartRotation = knob->local_rotation();
  canStartUnlock = true;
  // With the default UnLockTime of 5, a hold begun at game time 12 completes at 17.
  StartUnlocktime = engine::game_time() + UnLockTime;
  if (LevelManager* lm = LevelManager::Instance()) lm->isplayerOppningLock = true;
}

void Door::EndOpenDoor() {
  ReferanceManager* h = hub();
  if (h) stop(h->OpenLockSound);
  // Clearing this is what stops update from completing the hold, so releasing the button early
  // leaves the door locked.
  canStartUnlock = false;
  if (engine::Camera* close_up = CloseUpCamera()) close_up->set_enabled(false);
  if (h) {
    if (engine::Camera* weapon = camera_of(h->WeaponCamera)) weapon->far_clip_plane = 15;
    if (engine::Camera* player = camera_of(h->playerCamera)) player->far_clip_plane = 150;
  }
  if (GameObject* lock = lock_model(game_object())) {
    if (auto* anim = lock->get_component<engine::Animator>()) anim->set_bool("Open", false);
  }
  if (h) {
    show(h->playerControles, true);
    set_cross_hair(*h, true);
    show(h->openLock, false);
    show(h->ExitopenLock, false);
  }
  if (LevelManager* lm = LevelManager::Instance()) lm->isplayerOppningLock = false;
  if (GameObject* knob = Knob.get()) knob->transform().set_local_rotation(KnobstartRotation);
}

engine::Sequence Door::carTrunk() {
  while (isOpen) {
    co_await engine::wait_seconds(kTrunkReminderSeconds);
    ReferanceManager* h = hub();
    GameObject* player = h ? h->FPSplayer.get() : nullptr;
    // The lid may have been closed during the wait, so isOpen is tested again before the reminder.
    if (player && isOpen &&
        Vec3::Distance(transform().position(), player->transform().position()) < kTrunkReminderRange) {
      message(11);
    }
  }
}

// ======================================================================== kitchenDoor

void kitchenDoor::declare_methods(engine::MethodTable& t) {
  t.add("PickUpItem", &kitchenDoor::PickUpItem);
  t.add("OffAnimation", &kitchenDoor::OffAnimation);
}

void kitchenDoor::start() {
  currpos = transform().local_position();
  currRot = transform().local_rotation();
}

void kitchenDoor::PickUpItem() {
  if (playDoorAnimation) return;
  playDoorAnimation = true;
  invoke("OffAnimation", kAnimationSeconds);
}

void kitchenDoor::update() {
  if (!playDoorAnimation) return;
  const float t = ease_fraction();
  if (isDrwer) {
    Vec3 p = transform().local_position();
    Vec3 target(p.x, isOpen ? 100.0f : 0.0f, p.z);
    transform().set_local_position(Vec3::Lerp(p, target, t));
  } else {
    // As isOpen is the state being left, a left door opens toward -10 and closes toward 100, while
    // a right one opens toward 210 and closes toward 80, each times doorDiraction.
    float a = isLeft ? (isOpen ? 100.0f : -10.0f) : (isOpen ? 80.0f : 210.0f);
    Quat target = Quat::Euler(a * doorDiraction, 90, 90);
    transform().set_local_rotation(nlerp(transform().local_rotation(), target, t));
  }
}

void kitchenDoor::OffAnimation() {
  playDoorAnimation = false;
  isOpen = !isOpen;
  if (!isOpen) {
    // Easing stops short of its target, so the closed pose is set exactly here; without it a small
    // error would remain after each cycle.
    transform().set_local_position(currpos);
    transform().set_local_rotation(currRot);
    set_sphere_colliders(game_object(), false);
  } else {
    set_sphere_colliders(game_object(), true);
  }
}

// ======================================================================= NormalDrwors

void NormalDrwors::declare_methods(engine::MethodTable& t) {
  t.add("PickUpItem", &NormalDrwors::PickUpItem);
  t.add("OffAnimation", &NormalDrwors::OffAnimation);
}

void NormalDrwors::start() { currpos = transform().local_position(); }

void NormalDrwors::PickUpItem() {
  if (playDoorAnimation) return;
  playDoorAnimation = true;
  invoke("OffAnimation", kAnimationSeconds);
}

void NormalDrwors::update() {
  if (!playDoorAnimation) return;
  Vec3 target = isOpen ? currpos : openPos;
  transform().set_local_position(Vec3::Lerp(transform().local_position(), target, ease_fraction()));
}

void NormalDrwors::OffAnimation() {
  playDoorAnimation = false;
  isOpen = !isOpen;
  if (!isOpen) {
    transform().set_local_position(currpos);
    set_sphere_colliders(game_object(), false);
  } else {
    set_sphere_colliders(game_object(), true);
  }
}

// =================================================================== OenDoorFROMInSide

void OenDoorFROMInSide::declare_methods(engine::MethodTable& t) {
  t.add("PickUpItem", &OenDoorFROMInSide::PickUpItem);
}

void OenDoorFROMInSide::PickUpItem() {
  GameObject* parent = game_object().parent();
  Door* door = parent ? parent->get_component<Door>() : nullptr;
  if (!door) return;
  door->OpenDoor();
  // OpenDoor returns early while the door is moving, but the lock is removed either way.
  door->isLocked = false;
}
