// A small town for the level controller's menu, money, weapon and car tests: the hub
// and the controller with just the objects these operations touch, a menu scene to go
// home to, and the host bridge. Built fresh in every test's own application.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/FrameKitHooks.h"
#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "frame/RunBtnManager.h"
#include "host/IronSourceSdk.h"
#include "platform/android/android.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/first_person.h"
#include "platform/kits/minimap.h"
#include "platform/kits/touch_controls.h"
#include "platform/kits/weapon_switcher.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/outline.h"
#include "platform/render/text3d.h"
#include "platform/ui/ui.h"
#include "residents/PoliceCar.h"
#include "stealing/Door.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "support/game_fixture.h"

namespace frametest {

using engine::GameObject;
using engine::Vec3;

// Builds the town by hand as a tree of named objects and stores the ones the game needs in the
// hub. The fixture registers that builder as a scene callback next to a bare menu, loads the town
// and steps one frame before the test body runs. Because the builder is a callback, a restart runs
// it again and yields a new hub and controller. Tests then act through taps by name or direct
// calls, move time on by frames, and read the outcome from the hub, the message panel and the
// recorded host calls.
constexpr int kMenu = 0;
// These numbers must agree with the scenes the controller loads: its home button ends in scene 0
// and its restart in scene 1.
constexpr int kTown = 1;

// Where things stand: the player at the origin, his car parked beside him, the first
// police car's wander points along the road.
inline const Vec3 kParked{4, 0, 2};
// The order matters: each entry becomes the child of the same index under PoliceWanderPoints, so
// WanderPoint1 stands at (0, 0, 60).
inline const std::vector<Vec3> kWanderPoints{{40, 0, 0}, {0, 0, 60}, {-40, 0, 0}};

// The position is set after the parent is given, so it is an offset from that parent; for a root
// object it is the place in the world.
inline GameObject* make(const std::string& name, GameObject* parent = nullptr, Vec3 local = {}) {
  GameObject* g = GameObject::create(name, parent);
  g->transform().set_local_position(local);
  return g;
}

// The object is already inactive when the caller adds components or children. Those children stay
// active themselves, so switching this one object on shows the whole group.
inline GameObject* hidden(const std::string& name, GameObject* parent = nullptr, Vec3 local = {}) {
  GameObject* g = make(name, parent, local);
  g->set_active(false);
  return g;
}

// Returns the component, so a caller that wants the object for the hub goes through game_object(),
// as moneyText does.
inline engine::Text* text(const std::string& name, GameObject* parent, const std::string& shown = {}) {
  auto* t = make(name, parent)->add_component<engine::Text>();
  t->set_text(shown);
  return t;
}

// With a null target no click is wired; CarResetBtn and openLock use that because they listen for
// press and release instead. The method travels as a string, so renaming it in the controller
// breaks the button without a compile error.
inline engine::Button* button(const std::string& name, GameObject* parent, engine::Component* target,
                              const std::string& method, engine::Value arg = {}) {
  GameObject* g = make(name, parent);
  g->add_component<engine::Image>();
  auto* b = g->add_component<engine::Button>();
  if (target) b->on_click.add_persistent(target, method, std::move(arg));
  return b;
}

// The icon component sits on the marked object but its picture is a child of the map, so the map
// has to exist first. The banner's picture is named MapIcon_HouseBuyBanner.
inline engine::MinimapIcon* map_icon(GameObject* marked, GameObject* map, engine::Color colour) {
  auto* icon = marked->add_component<engine::MinimapIcon>();
  auto* picture = make("MapIcon_" + marked->name(), map)->add_component<engine::Image>();
  picture->color = colour;
  icon->icon_image = picture;
  return icon;
}

// The town: every hub object these tests read, wired as the game expects.
inline void build_town() {
  GameObject* managers = make("GameManagers");
  auto* hub = make("ReferanceManager", managers)->add_component<ReferanceManager>();
  auto* level = make("LevelManager", managers)->add_component<LevelManager>();
  hub->levelManager = level;
  level->referanceManager = hub;
  level->empty = make("empty", managers);
  make("AdsBridge")->add_component<IronSourceSdk>();
  // The loot owner; loot dropped in the world goes under the parent of its parent.
  GameObject* loot_root = make("LootRoot");
  // The nesting gives StealManager the grandparent it needs: its parent is LootManagers, and the
  // parent of that is LootRoot.
  auto* steal = make("StealManager", make("LootManagers", loot_root))->add_component<StealManager>();
  steal->referanceManager = hub;
  hub->stealManager = steal;

  // --- UI --------------------------------------------------------------------------------
  GameObject* canvas = make("mainCanvas");
  canvas->add_component<engine::Canvas>();
  hub->mainCanvas = canvas;
  GameObject* hud = make("ui", canvas);
  hub->ui = hud;
  hub->moneyText = &text("moneyText", hud, "0")->game_object();
  auto* cross = make("crossHair", hud)->add_component<engine::Image>();
  // Only the image is switched off, the object stays active; a test of the crosshair must
  // therefore look at the component's enabled flag and not at shown().
  cross->set_enabled(false);
  hub->crossHair = &cross->game_object();
  GameObject* controls = make("playerControles", hud);
  hub->playerControles = controls;
  GameObject* run = make("RunBtn", controls);
  run->add_component<engine::TouchButton>();
  run->add_component<RunBtnManager>();
  GameObject* car_controls = hidden("CarControles", hud);
  hub->CarControles = car_controls;
  GameObject* reset = &button("CarResetBtn", car_controls, nullptr, {})->game_object();
  auto* reset_pointer = reset->add_component<engine::PointerEvents>();
  reset_pointer->pointer_down.add_persistent(level, "PressedCarButtonDown");
  reset_pointer->pointer_up.add_persistent(level, "PressedCarButtonUp");
  // Its parent is the hud and not CarControles, so showing the car controls does not bring this
  // button along; it is switched by itself.
  hub->CarOutButton = &button("CarOutButton", hud, level, "PlayerGetOutFromCar")->game_object();
  hub->CarOutButton->set_active(false);
  button("PauseBtn", hud, level, "PauseBtnClick");
  button("AddCashBtn", hud, level, "OnClickAddCashButton");
  GameObject* buy = &button("HouseBuyBtn", hud, level, "BuyBtnPannel")->game_object();
  buy->set_active(false);
  hub->HouseBuyBtn = buy;
  GameObject* unlock = &button("openLock", hud, nullptr, {})->game_object();
  auto* pointer = unlock->add_component<engine::PointerEvents>();
  pointer->pointer_down.add_persistent(level, "OnPointerDownForLOckOpen");
  pointer->pointer_up.add_persistent(level, "OnPointerUpForLOckOpen");
  hub->openLock = unlock;
  hub->dropShownItemBtn = &button("dropShownItemBtn", hud, nullptr, {})->game_object();
  hub->dropShownItemBtn->set_active(false);
  // This is the canvas side of the map, which holds the icon pictures. The minimapParent below is
  // a separate root with the map camera, and that is the one the game-over test expects to be
  // hidden.
  GameObject* map = make("mniMap", hud);
  map->add_component<engine::CanvasGroup>();
  hub->mniMap = map;

  GameObject* messages = hidden("InstructionPannel", canvas);
  text("InstructionText", messages);
  hub->InstructionPannel = messages;
  GameObject* over = hidden("gameOverPannel", canvas);
  button("RestartBtn", over, level, "ReStartbtnClick");
  button("HomeBtn", over, level, "HomebtnClick");
  hub->gameOverPannel = over;
  GameObject* pause = hidden("PausePannel", canvas);
  button("ResumeBtn", pause, level, "ResumeBtnClick");
  GameObject* house = hidden("HouseInfo", canvas);
  text("HouseInfoText", house);
  hub->HouseInfo = house;

  GameObject* minimap = make("minimapParent");
  make("MinimapCamera", minimap)->add_component<engine::Minimap>();
  hub->minimapParent = minimap;
  GameObject* banner = make("HouseBuyBanner", nullptr, Vec3(30, 0, -20));
  map_icon(banner, map, engine::Color::green());
  hub->HouseBuyBanner = banner;

  // --- the player --------------------------------------------------------------------------
  GameObject* body = make("playerCharactorModel");
  hub->playerCharactorModel = body;
  GameObject* fps = make("FPSplayer");
  fps->set_tag("Player");
  fps->add_component<engine::FirstPersonWalker>();
  fps->add_component<engine::FirstPersonPlayer>();
  fps->add_component<FrameKitHooks>();
  hub->FPSplayer = fps;
  // It has to be made before playerCamera, or the camera would become the first child.
  make("DropPoint", fps, Vec3(0, 0.5f, 1));  // first child: where dropped loot lands
  // The run button was made with the UI, before there was a player, so the two can only be joined
  // here.
  run->get_component<RunBtnManager>()->SetSceneObjects(fps, run);
  auto* view = make("playerCamera", fps, Vec3(0, 1.6f, 0))->add_component<engine::Camera>();
  view->game_object().set_tag("MainCamera");
  view->game_object().add_component<engine::AudioListener>();
  hub->playerCamera = &view->game_object();
  hub->FPSCam = view;
  auto* weapon_cam = make("WeaponCamera", &view->game_object())->add_component<engine::Camera>();
  hub->WeaponCamera = &weapon_cam->game_object();
  GameObject* arms = make("playerArms", &weapon_cam->game_object());
  arms->add_component<engine::Animator>();
  hub->playerArms = arms;
  GameObject* weapon = make("playerWeapon", &weapon_cam->game_object());
  auto* switcher = weapon->add_component<engine::WeaponSwitcher>();
  hub->playerWeapon = weapon;
  GameObject* weapons = make("playerWeaponsParent", weapon);
  GameObject* hands = hidden("EmptyHands", weapons);
  hidden("FlashLight", weapons);  // child 1
  GameObject* crowbar = hidden("Crowbar", weapons);
  GameObject* bat = hidden("Bat", weapons);
  // Slots follow the child order except for slot 1, which holds the empty hands again where child
  // 1 is FlashLight. Slot 2 is the crowbar and slot 3 the bat, so a new weapon needs its place in
  // both lists.
  switcher->weapons = {hands, hands, crowbar, bat};
  hub->playerWeaponsParent = weapons;
  GameObject* hand = hidden("showableItemHand", &weapon_cam->game_object());
  hub->showableItemHand = hand;
  hub->parentOfShowableItem = make("parentOfShowableItem", hand);
  GameObject* label = hidden("objectInfoText", nullptr, Vec3(0, 5, 0));
  label->add_component<engine::Text3D>();
  hub->objectInfoText = label;
  auto* viewer = make("infoPanelCamera", nullptr, Vec3(0, -50, 0))->add_component<engine::Camera>();
  hub->infoPanelCamera = &viewer->game_object();

  // --- the car ---------------------------------------------------------------------------------
  GameObject* cut = hidden("carCutScene", nullptr, kParked);
  GameObject* cut_car = make("CutSceneCar", cut);
  cut_car->add_component<engine::Animator>();
  hub->carCutScene = cut;
  hub->TheifInCar = make("TheifInCar", cut_car);
  GameObject* parked = make("CarNonDriveable", nullptr, kParked);
  hub->CarNonDriveable = parked;
  // The offset is from the parked car, which puts the door at (3, 0.6, 2.5) in the world.
  GameObject* door = make("CarDoor", parked, Vec3(-1, 0.6f, 0.5f));
  auto* d = door->add_component<Door>();
  d->doorTyp = DoorType::CarDoor;
  d->isCarDoor = true;
  hub->CarDoor = door;
  GameObject* drive = hidden("carDrive", nullptr, kParked);
  drive->set_tag("Player");
  // The town has no ground, so with gravity on the car would fall as soon as it was shown.
  drive->add_component<engine::RigidBody>()->use_gravity = false;
  drive->add_component<engine::CarController>();
  hub->carDrive = drive;
  GameObject* third = hidden("ThirdPersonViewCam", drive, Vec3(0, 3, -7));
  auto* drive_cam = make("DriveCarCam", third)->add_component<engine::Camera>();
  // The player's camera already carries an enabled listener; this one starts disabled so that the
  // two do not both listen.
  drive_cam->game_object().add_component<engine::AudioListener>()->set_enabled(false);
  hub->DriveCarCam = drive_cam;
  hub->ThirdPersonViewCam = third;
  GameObject* car_point = make("carPoint", drive);
  map_icon(car_point, map, engine::Color::white());
  hub->carPoint = car_point;

  // --- the police's wander points ---------------------------------------------------------------
  GameObject* police = make("PoliceCar", nullptr, Vec3(-60, 0, 0));
  auto* car = police->add_component<PoliceCar>();
  GameObject* points = make("PoliceWanderPoints");
  for (size_t i = 0; i < kWanderPoints.size(); ++i) make("WanderPoint" + std::to_string(i), points, kWanderPoints[i]);
  car->carWonderPointParent = points;
  // Only its wander points are read here: the car itself stays parked and deaf.
  car->set_enabled(false);
  hub->PoliceCar = police;
}

// An application with the menu and the small town registered and the town loaded.
class FrameTown : public ::testing::Test {
 protected:
  // The base class order is not the point here but the member order: dir_ is declared before app_,
  // so its path exists when the settings are built.
  explicit FrameTown(bool android = false) : app_(engine::Settings{dir_.path(), 1, android}) {
    // Set before any scene loads, so lines written while the town is being built are kept too.
    app_.transcript_sink = [this](const std::string& line) { transcript.push_back(line); };
    app_.world().register_scene(kMenu, "Menu", [] { make("Menu"); });
    app_.world().register_scene(kTown, "Town", [] { build_town(); });
    app_.world().load_scene_now(kTown);
    app_.step();
  }

  // Looked up on each call, so after a restart it gives the new town's hub; a reference kept from
  // before the reload would dangle.
  ReferanceManager& hub() { return *Singleton<ReferanceManager>::Instance(); }
  // Call it only while the town is loaded. In the menu the instance is null, which is why the home
  // test asks the singleton directly.
  LevelManager& level() { return *Singleton<LevelManager>::Instance(); }

  // Steps whole frames until `seconds` of game time have passed.
  void run_for(double seconds) { run_until(engine::game_time() + seconds); }
  // Steps at least once, even when t has already passed. The small tolerance keeps rounding in the
  // summed frame times from costing an extra frame: at 60 frames a second, 0.2 s takes 12 steps,
  // not 13. While the game is paused its time stands still and this loop would not end, so use
  // frames() there.
  void run_until(double t) {
    do {
      app_.step();
    } while (engine::game_time() + 1e-9 < t);
  }
  // Real frames, whatever the time scale.
  void frames(int n) { app_.step_frames(n); }

  // An object that is gone counts as not shown, and so does an active one under an inactive
  // parent.
  static bool shown(const engine::Handle<GameObject>& h) {
    GameObject* g = h.get();
    return g && g->active_in_hierarchy();
  }
  // The message panel's text, or "" while it is hidden.
  std::string message() {
    // A panel that is showing must contain a text, since the result of text_in is used without a
    // check; build_town puts InstructionText there.
    GameObject* panel = hub().InstructionPannel.get();
    if (!panel || !panel->active_in_hierarchy()) return {};
    return engine::ui::text_in(*panel)->text();
  }
  // A missing object and a touch that does not get through both give false, so wrap the call in
  // ASSERT_TRUE when the rest of the test depends on it.
  static bool tap(const std::string& name) {
    GameObject* g = GameObject::find(name);
    return g && engine::ui::tap(*g) == engine::ui::TouchResult::Done;
  }
  // Calls that reached the host activity, by method name.
  static std::vector<std::string> host_calls() {
    std::vector<std::string> out;
    for (const auto& r : engine::android::vm().calls_to(engine::android::kHostActivityClass)) out.push_back(r.method);
    return out;
  }
  // Counts everything recorded since the last clear_calls(), so a test clears first when earlier
  // requests would change the number.
  static int host_calls_named(const std::string& method) {
    int n = 0;
    for (const auto& m : host_calls()) n += m == method;
    return n;
  }

  // Being declared before app_, it is also destroyed after it, so the folder outlives the
  // application that uses it.
  support::TempDir dir_;  // the preferences go here, never into the user's data folder
  engine::Application app_;
  std::vector<std::string> transcript;
};

// The same town on an Android device, where host requests reach the activity.
class FrameTownAndroid : public FrameTown {
 protected:
  // The test framework creates fixtures without arguments, so the device choice is fixed here in a
  // default constructor.
  FrameTownAndroid() : FrameTown(true) {}
};

}  // namespace frametest
