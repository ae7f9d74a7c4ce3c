// The town's part for the level controller's own buttons and the kits it drives: the
// pause menu, the game-over panel's buttons, the add-cash button, the house for sale,
// the weapon buttons, the run button, the item label, the drivable car with its pedals,
// get-out and stuck-car buttons, the cameras' ears, and the first police car's wander
// points (the stuck-car reset lifts the car onto the nearest). It runs after every other
// part and only adds what they have not made.
//
// Places (world units): the house for sale at (30, 0, -20) with its trigger around it;
// the first police car's wander points along the road south of the start, at z = -6
// from x = -60 to x = 54; the second car's along the house front at z = 24.
#include "frame/FrameKitHooks.h"
#include "frame/LevelManager.h"
#include "stealing/StealManager.h"
#include "frame/ReferanceManager.h"
#include "frame/RunBtnManager.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/first_person.h"
#include "platform/kits/touch_controls.h"
#include "platform/kits/weapon_switcher.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/text3d.h"
#include "residents/PlayerDetection.h"
#include "residents/PoliceCar.h"
#include "scenes/town.h"


using engine::GameObject;
using engine::Vec3;

namespace {

template <class T>
T* ensure(GameObject* g) {
  if (!g) return nullptr;
  if (auto* c = g->get_component<T>()) return c;
  return g->add_component<T>();
}


// A button that, besides its bindings, shows or hides a panel (the pause menu's panels
// come and go through the buttons themselves).
void also_show(engine::Button* b, GameObject* panel, bool on) {
  engine::Handle<GameObject> h(panel);
  b->on_click.add_listener([h, on] {
    if (GameObject* g = h.get()) g->set_active(on);
  });
}

GameObject* child_named(GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().find(name);
  return t ? &t->game_object() : nullptr;
}

}  // namespace

void TownBuilder::build_frame_parts() {
  if (!hub || !level) return;
  GameObject* hud_root = hud ? hud : canvas;

  // --- the pause menu -----------------------------------------------------------------
  GameObject* pause_panel = hidden("PausePannel", canvas);
  engine::Button* pause = button("PauseBtn", hud_root, level, "PauseBtnClick");
  also_show(pause, pause_panel, true);
  engine::Button* resume = button("ResumeBtn", pause_panel, level, "ResumeBtnClick");
  also_show(resume, pause_panel, false);
  button("RestartBtn", pause_panel, level, "ReStartbtnClick");
  button("HomeBtn", pause_panel, level, "HomebtnClick");
  if (hub->stealManager) button("SaveBtn", pause_panel, hub->stealManager.get(), "SaveData");

  // --- the game-over panel ---------------------------------------------------------------
  if (GameObject* over = hub->gameOverPannel.get()) {
    if (!child_named(over, "GameOverRestartBtn")) button("GameOverRestartBtn", over, level, "ReStartbtnClick");
    if (!child_named(over, "GameOverHomeBtn")) button("GameOverHomeBtn", over, level, "HomebtnClick");
  }

  // --- money -------------------------------------------------------------------------------
  button("AddCashBtn", hud_root, level, "OnClickAddCashButton");
  if (GameObject* progress = hub->progressPanel.get()) {
    if (GameObject* ok = child_named(progress, "ProgressOkBtn")) {
      // OK closes the haul summary and gives back the controls of where the player is.
      auto* b = ok->get_component<engine::Button>();
      if (b && b->on_click.persistent_count() == 0) {
        b->on_click.add_persistent(level, "ProgressPannelOkBtnClick");
        also_show(b, progress, false);
        // The summary hid the minimap and the cross-hair; its OK brings them back.
        also_show(b, hub->minimapParent.get(), true);
        also_show(b, hub->crossHair.get(), true);
      }
    }
  }

  // --- the house for sale --------------------------------------------------------------------
  if (GameObject* buy = hub->HouseBuyBtn.get()) {
    auto* b = ensure<engine::Button>(buy);
    if (b->on_click.persistent_count() == 0) b->on_click.add_persistent(level, "BuyBtnPannel");
  }
  if (GameObject* info = hub->HouseInfo.get()) {
    if (!child_named(info, "HouseInfoOkBtn")) {
      also_show(button("HouseInfoOkBtn", info), info, false);
    }
  }
  if (GameObject* banner = hub->HouseBuyBanner.get()) {
    GameObject* zone = object("HouseBuyTrigger", nullptr, banner->transform().position());
    zone->set_tag("Wood");
    auto* box = zone->add_component<engine::BoxCollider>();
    box->is_trigger = true;
    box->center = Vec3(0, 1, 0);
    box->size = Vec3(8, 2, 8);
    zone->add_component<PlayerDetection>();
  }

  // --- the walking player ---------------------------------------------------------------------
  GameObject* player = hub->FPSplayer.get();
  if (player) {
    ensure<FrameKitHooks>(player);
    if (!player->get_component<engine::Collider>()) {
      // His body: walls, closed doors, furniture, cars and people stop him.
      auto* body = player->add_component<engine::CharacterController>();
      body->center = Vec3(0, 1, 0);
      body->radius = 0.4f;
      body->height = 2;
    }
  }
  if (engine::Camera* fps = hub->FPSCam.get()) ensure<engine::AudioListener>(&fps->game_object());
  if (engine::Camera* drive = hub->DriveCarCam.get()) {
    ensure<engine::AudioListener>(&drive->game_object())->set_enabled(false);
  }
  if (GameObject* label = hub->objectInfoText.get()) ensure<engine::Text3D>(label);

  // The controls: the stick steers the walker; the run button makes him run.
  GameObject* controls = hub->playerControles.get();
  if (player && controls) {
    auto* walker = player->get_component<engine::FirstPersonWalker>();
    if (GameObject* stick = child_named(controls, "MoveStick")) {
      auto* s = ensure<engine::TouchStick>(stick);
      if (walker && !walker->stick) walker->stick = s;
    }
    if (GameObject* run = child_named(controls, "RunBtn")) {
      ensure<engine::TouchButton>(run);
      ensure<RunBtnManager>(run)->SetSceneObjects(player, run);
    }
  }

  // --- weapons ------------------------------------------------------------------------------------
  // The kit's weapons by index: 0 the flashlight slot (the flashlight itself is child 1
  // of the weapons' parent and is shown by the game), then the tools.
  GameObject* weapons = hub->playerWeaponsParent.get();
  GameObject* carrier = hub->playerWeapon.get();
  if (weapons && carrier) {
    auto* switcher = ensure<engine::WeaponSwitcher>(carrier);
    if (switcher->weapons.empty()) {
      GameObject* slot = hidden("FlashLightSlot", weapons);
      GameObject* crowbar = child_named(weapons, "Crowbar");
      if (!crowbar) crowbar = hidden("Crowbar", weapons);
      GameObject* hammer = hidden("Hammer", weapons);
      GameObject* bat = hidden("Bat", weapons);
      switcher->weapons = {slot, crowbar, hammer, bat};
    }
    if (controls) {
      GameObject* buttons = object("WeaponButtons", controls);
      for (int i = 0; i < static_cast<int>(switcher->weapons.size()); ++i) {
        button("WeaponBtn" + std::to_string(i), buttons, level, "SelectWeapon", i);
      }
    }
  }

  // --- the drivable car -------------------------------------------------------------------------
  if (GameObject* drive = hub->carDrive.get()) {
    if (drive->compare_tag("Untagged")) drive->set_tag("Player");
    if (!drive->get_component<engine::Collider>()) {
      auto* shell = drive->add_component<engine::BoxCollider>();
      shell->center = Vec3(0, 0.75f, 0);
      shell->size = Vec3(2, 1.5f, 4.5f);
    }
    ensure<engine::RigidBody>(drive);
    auto* engine_ = ensure<engine::CarController>(drive);
    auto pedal = [](const engine::Handle<GameObject>& h) -> engine::TouchButton* {
      return ensure<engine::TouchButton>(h.get());
    };
    if (!engine_->gas_pedal) engine_->gas_pedal = pedal(hub->Forw);
    if (!engine_->brake_pedal) engine_->brake_pedal = pedal(hub->back);
    if (!engine_->steer_left) engine_->steer_left = pedal(hub->left);
    if (!engine_->steer_right) engine_->steer_right = pedal(hub->right);
  }
  if (GameObject* out = hub->CarOutButton.get()) {
    auto* b = ensure<engine::Button>(out);
    if (b->on_click.persistent_count() == 0) b->on_click.add_persistent(level, "PlayerGetOutFromCar");
  }
  if (GameObject* car_controls = hub->CarControles.get()) {
    GameObject* reset = &button("CarResetBtn", car_controls)->game_object();
    auto* pointer = reset->add_component<engine::PointerEvents>();
    pointer->pointer_down.add_persistent(level, "PressedCarButtonDown");
    pointer->pointer_up.add_persistent(level, "PressedCarButtonUp");
  }
  // Streets under the whole town, so that the car has ground wherever it is driven.
  GameObject* streets = object("Streets", nullptr, Vec3(0, -0.5f, 0));
  streets->add_component<engine::BoxCollider>()->size = Vec3(1000, 1, 1000);

  // --- the police cars' wander points -----------------------------------------------------------
  struct Route {
    const engine::Handle<GameObject>* car;
    const char* name;
    std::vector<Vec3> points;
  };
  const Route routes[] = {
      {&hub->PoliceCar, "PoliceCarWanderPoints", {{-60, 0, -6}, {-20, 0, -6}, {20, 0, -6}, {54, 0, -6}}},
      {&hub->PoliceCar2, "PoliceCar2WanderPoints", {{-40, 0, 24}, {0, 0, 24}, {40, 0, 24}}},
  };
  for (const Route& r : routes) {
    GameObject* car = r.car->get();
    if (!car) continue;
    auto* police = ensure<PoliceCar>(car);
    if (police->carWonderPointParent) continue;
    GameObject* parent = object(r.name);
    for (size_t i = 0; i < r.points.size(); ++i) object(std::string(r.name) + "_" + std::to_string(i), parent, r.points[i]);
    police->carWonderPointParent = parent;
  }

  checks.push_back([](const TownBuilder& town, std::vector<std::string>& errors) {
    auto* police = town.hub->PoliceCar ? town.hub->PoliceCar->get_component<PoliceCar>() : nullptr;
    GameObject* points = police ? police->carWonderPointParent.get() : nullptr;
    if (!points || points->transform().child_count() == 0) {
      errors.push_back("ReferanceManager.PoliceCar: its police car needs wander points (the stuck-car reset uses them)");
    }
  });
}
