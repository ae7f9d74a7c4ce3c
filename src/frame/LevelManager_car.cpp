// Walking to driving and back, and the stuck-car reset.
//
// Both the walking player and the drivable car live in the town; only one is shown at a
// time. While the player walks, a parked copy of the car (CarNonDriveable) stands where
// he left the drivable one.
#include "frame/LevelManager.h"
#include "frame/scene_refs.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/minimap.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "missions/DialogUIManager.h"
#include "missions/GuideManager.h"
#include "residents/PoliceCar.h"
#include "stealing/Door.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

using scene_refs::show;
using scene_refs::on;
using scene_refs::hub;

namespace {

// The police give up once the player has sat this long in his car while followed.
constexpr double kPoliceOffSeconds = 30;
// The stuck-car button: how long it must be held and how far the car may have moved.
constexpr double kResetHoldSeconds = 3;
constexpr float kResetMaxTravel = 5;
// No wander point nearer than this: the car is lifted where it stands.
constexpr float kResetSearchDistance = 1000;
constexpr float kResetLift = 1;
// Walking camera: far clip and the driving one's stand-in value while in the car.
constexpr float kWalkFarClip = 150;
constexpr float kDriveFarClip = 0.23f;
// The car door's pose when the player has just stepped out.
const Vec3 kDoorOpenEuler(0, 80, 0);

template <class T>
T* on_camera(const Handle<engine::Camera>& cam) {
  engine::Camera* c = cam.get();
  return c ? c->game_object().get_component<T>() : nullptr;
}

void set_image_enabled(const Handle<GameObject>& h, bool on_) {
  if (auto* img = on<engine::Image>(h)) img->set_enabled(on_);
}

void set_camera_enabled(const Handle<GameObject>& h, bool on_) {
  if (auto* cam = on<engine::Camera>(h)) cam->set_enabled(on_);
}

void set_listener_enabled(const Handle<engine::Camera>& cam, bool on_) {
  if (auto* l = on_camera<engine::AudioListener>(cam)) l->set_enabled(on_);
}

// The car's icon on the map: white, shown (alpha 1) or hidden (alpha 0).
void set_car_icon_alpha(const Handle<GameObject>& car_point, float alpha) {
  auto* icon = on<engine::MinimapIcon>(car_point);
  engine::Image* img = icon ? icon->icon_image.get() : nullptr;
  if (img) img->color = engine::Color(1, 1, 1, alpha);
}

// The minimap sits on the first child of the minimap's root.
void minimap_follow(const ReferanceManager& h, GameObject* target) {
  GameObject* root = h.minimapParent.get();
  if (!root || root->transform().child_count() == 0) return;
  if (auto* map = root->transform().get_child(0)->game_object().get_component<engine::Minimap>()) {
    map->set_target(target);
  }
}

// Tells the mission director which object the player is (a scene may have none).
void tell_director(GameObject* player) {
  if (auto* guide = GuideManager::Instance()) guide->ChangePlayerInOutCar(player);
}

// Tells the mission display through which camera to place its marker (a scene may
// have none).
void tell_display(engine::Camera* camera) {
  if (auto* display = DialogUIManager::Instance()) display->ChangeRenderedCamera(camera);
}

}  // namespace

void LevelManager::declare_car_methods(engine::MethodTable& t) {
  t.add("PlayerGetInTheCar", &LevelManager::PlayerGetInTheCar);
  t.add("PlayerGetOutFromCar", &LevelManager::PlayerGetOutFromCar);
  t.add("PressedCarButtonDown", &LevelManager::PressedCarButtonDown);
  t.add("PressedCarButtonUp", &LevelManager::PressedCarButtonUp);
  t.add("ReSetPos", &LevelManager::ReSetPos);
}

// --------------------------------------------------------------------- getting in

void LevelManager::PlayerGetInTheCar() {
  isPlayerInCar = true;
  policeSoundOfTime = static_cast<float>(engine::game_time() + kPoliceOffSeconds);

  ReferanceManager* h = hub();
  if (!h) return;

  tell_director(h->carDrive.get());
  GameObject* third = h->ThirdPersonViewCam.get();
  tell_display(third ? third->get_component_in_children<engine::Camera>(true) : nullptr);

  show(h->playerControles, false);
  show(h->CarControles, true);
  set_image_enabled(h->crossHair, false);
  show(h->CarOutButton, true);

  if (Door* door = on<Door>(h->CarDoor)) door->PickUpItem();

  show(h->carCutScene, false);
  show(h->carDrive, true);

  set_car_icon_alpha(h->carPoint, 0);

  show(h->ThirdPersonViewCam, true);
  minimap_follow(*h, h->carDrive.get());

  GameObject* cut = h->carCutScene.get();
  GameObject* parked = h->CarNonDriveable.get();
  if (cut && cut->transform().child_count() > 0) {
    GameObject& cut_car = cut->transform().get_child(0)->game_object();
    if (auto* anim = cut_car.get_component<engine::Animator>()) anim->set_enabled(false);
    if (parked) {
      parked->set_active(false);
      GameObject* drive = h->carDrive.get();
      parked->transform().set_parent(drive ? drive->transform().parent() : nullptr, true);
    }
  } else if (parked) {
    parked->set_active(false);
  }

  show(h->TheifInCar, false);
  show(h->FPSplayer, false);

  set_camera_enabled(h->WeaponCamera, false);
  set_camera_enabled(h->infoPanelCamera, false);
  if (engine::Camera* fps = h->FPSCam.get()) {
    fps->far_clip_plane = kDriveFarClip;
    fps->clear_flags = engine::Camera::ClearFlags::Nothing;
  }
  set_listener_enabled(h->FPSCam, false);
  set_listener_enabled(h->DriveCarCam, true);

  if (isPoliceFollowing) ShowInstruction(9);
}

// -------------------------------------------------------------------- getting out

void LevelManager::PlayerGetOutFromCar() {
  ReferanceManager* h = hub();
  if (h) tell_director(h->playerCharactorModel.get());
  isPlayerInCar = false;
  if (!h) return;

  // The door stands open at once. A get-in less than 2 s ago left its animation
  // running; its end would flip the door shut in the books while it stands open, and
  // the door would take no further use until then, so that animation ends here.
  if (Door* door = on<Door>(h->CarDoor)) {
    door->cancel_invoke("OffAnimation");
    door->playDoorAnimation = false;
    door->isOpen = true;
    door->transform().set_local_euler_angles(kDoorOpenEuler);
  }

  show(h->ThirdPersonViewCam, false);
  // After the game over the walking controls and the cross-hair stay away: handed back,
  // they would put play back over the game-over panel.
  if (!IsGameOver()) show(h->playerControles, true);
  show(h->CarControles, false);
  if (!IsGameOver()) set_image_enabled(h->crossHair, true);
  show(h->CarOutButton, false);
  show(h->TheifInCar, false);
  show(h->carCutScene, true);

  set_car_icon_alpha(h->carPoint, 1);

  // The walking player keeps his offset from the parked car, which moves to where the
  // car was driven.
  GameObject* player = h->FPSplayer.get();
  GameObject* parked = h->CarNonDriveable.get();
  GameObject* drive = h->carDrive.get();
  if (player && parked) {
    player->transform().set_parent(&parked->transform(), true);
    if (drive) parked->transform().set_position(drive->transform().position());
    player->transform().set_parent(parked->transform().parent(), true);
  } else if (parked && drive) {
    parked->transform().set_position(drive->transform().position());
  }

  show(h->carDrive, false);
  show(h->FPSplayer, true);
  show(h->CarNonDriveable, true);

  // The marker goes back to the main camera, the walking player's. It counts as the
  // main camera only while he is shown, so asked for any earlier the display would be
  // handed no camera at all.
  tell_display(engine::Camera::main());

  set_camera_enabled(h->WeaponCamera, true);
  if (engine::Camera* fps = h->FPSCam.get()) {
    fps->far_clip_plane = kWalkFarClip;
    fps->clear_flags = engine::Camera::ClearFlags::Skybox;
  }
  set_listener_enabled(h->FPSCam, true);
  set_listener_enabled(h->DriveCarCam, false);

  minimap_follow(*h, player);
}

// ---------------------------------------------------------------- stuck-car reset

void LevelManager::PressedCarButtonDown() {
  ReferanceManager* h = hub();
  GameObject* car = h ? h->carDrive.get() : nullptr;
  timeToPressCarButton = static_cast<float>(engine::game_time() + kResetHoldSeconds);
  carPos = car ? car->transform().position() : Vec3();
  carButtonDown_ = car != nullptr;
}

void LevelManager::PressedCarButtonUp() {
  // A release without its press (the finger came onto the button already down) has
  // nothing to compare with.
  if (!carButtonDown_) return;
  carButtonDown_ = false;
  ReferanceManager* h = hub();
  GameObject* car = h ? h->carDrive.get() : nullptr;
  if (!car) return;
  // Both sides in the field's precision, so that a hold of exactly 3 s counts.
  bool held_long_enough = static_cast<float>(engine::game_time()) >= timeToPressCarButton;
  bool hardly_moved = (car->transform().position() - carPos).magnitude() < kResetMaxTravel;
  if (held_long_enough && hardly_moved) ReSetPos();
}

void LevelManager::ReSetPos() {
  ReferanceManager* h = hub();
  GameObject* car = h ? h->carDrive.get() : nullptr;
  if (!car) return;

  const Vec3 here = car->transform().position();
  Vec3 candidate = here;
  float best = kResetSearchDistance;
  auto* police = on<PoliceCar>(h->PoliceCar);
  if (GameObject* points = police ? police->carWonderPointParent.get() : nullptr) {
    for (engine::Transform* point : points->transform().children()) {
      Vec3 p = point->position();
      float d = (p - here).magnitude();
      if (d < best) {
        best = d;
        candidate = p;
      }
    }
  }

  auto* body = car->get_component<engine::RigidBody>();
  if (body) body->is_kinematic = true;
  car->transform().set_position(candidate + Vec3(0, kResetLift, 0));
  if (body) body->is_kinematic = false;
}
