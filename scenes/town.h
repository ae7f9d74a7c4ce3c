// The sample town, built in code, and the helpers its builders share.
//
// Layout (world units, +Z north, +Y up; the ground is y = 0):
//   - the player starts on the main road at (0, 0, 0), facing north;
//   - the player's car is parked beside him at (4, 0, 2), facing north; the cut-scene
//     car drives in and stops there;
//   - the house to rob stands north of the start, its front door at (0, 0, 30), the
//     house itself from z = 30 to z = 50, x = -10 to 10; the police drop-off point is
//     in front of it at (0, 0, 26);
//   - the pawn shop is east along the road, its door at (60, 0, 0) and its sale desk at
//     (64, 0, 4); the house for sale (the buy banner) is at (30, 0, -20);
//   - the police cars wait west of the start at (-60, 0, 0) and (-60, 0, 8), the
//     policeman stays switched off at (-56, 0, 4) until a car releases him;
//   - a continued game starts on the lookout far north-east, its top 10.8 high under
//     (262.7, 10.8, 234.3); steps and a road lead from it south-west to the yard.
//
// The town is one builder (TownBuilder) that makes the frame of the scene (the hub, the
// UI, the player, the car, the police's objects) and then runs the parts that live in
// their own files: town_car.cpp, town_house.cpp, town_pawnshop.cpp, town_police.cpp,
// town_residents.cpp, town_missions.cpp. A part finds the objects it needs through the
// hub (every field's object is there, named as the field), adds its components and
// objects, and may add checks that the load runs at the end. Parts run in the order of
// `TownBuilder::build`; the load then checks the hub and the wiring.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace engine {
class MinimapIcon;
class Camera;
}  // namespace engine

struct TownBuilder {
  using GameObject = engine::GameObject;

  ReferanceManager* hub = nullptr;
  LevelManager* level = nullptr;
  // The main canvas (mainCanvas), the in-game UI root below it (ui), and the minimap
  // display (mniMap) on which the map icons' pictures sit.
  GameObject* canvas = nullptr;
  GameObject* hud = nullptr;
  GameObject* map_display = nullptr;

  // Builds the whole town: the frame, then each part, in order.
  void build();

  // --- parts, one file each --------------------------------------------------------
  void build_frame();      // town.cpp: hub, managers, UI, player, cameras, car, police objects
  void build_car();        // town_car.cpp: doors, trunk, seat, storage box of the car
  void build_house();      // town_house.cpp: the house to rob and its owner
  void build_pawnshop();   // town_pawnshop.cpp: the shop, its zone and desk
  void build_police();     // town_police.cpp: police cars and the policeman
  void build_residents();  // town_residents.cpp: pedestrians
  void build_missions();   // town_missions.cpp: mission director, hub, display, jobs
  void build_frame_parts();  // town_frame.cpp: menu, game-over and house buttons, weapons, car controls
  void build_ads();          // town_ads.cpp: the banner and big native ad placed by the panels
  void build_tutorial();     // town_tutorial.cpp: the help card with its highlight
  void build_rating();       // town_rating.cpp: the rating prompt behind the pause menu
  void build_lookout();      // town_lookout.cpp: where a continued game starts, and its way into town

  // --- checks run when the town has been built --------------------------------------
  // A check adds one line per fault it finds.
  std::vector<std::function<void(const TownBuilder&, std::vector<std::string>&)>> checks;
  // The hub's unset fields, the controller's, the wiring the game relies on, and the
  // parts' own checks.
  std::vector<std::string> validate() const;

  // --- helpers -------------------------------------------------------------------------
  // A scene object at a local position under `parent` (a root when null).
  static GameObject* object(std::string name, GameObject* parent = nullptr, engine::Vec3 local = {});
  // A scene object that starts hidden.
  static GameObject* hidden(std::string name, GameObject* parent = nullptr, engine::Vec3 local = {});
  // A UI text object.
  static engine::Text* text(std::string name, GameObject* parent, std::string shown = {});
  // A UI image object.
  static engine::Image* image(std::string name, GameObject* parent, engine::Sprite sprite = {});
  // A button (with an image) whose click calls `method` by name on `target`; no
  // binding when target is null.
  static engine::Button* button(std::string name, GameObject* parent, engine::Component* target = nullptr,
                                std::string method = {}, engine::Value arg = {});
  // A camera object.
  static engine::Camera* camera(std::string name, GameObject* parent, engine::Vec3 local = {});
  // A map icon on `marked`, its picture an image on the minimap display.
  engine::MinimapIcon* map_icon(GameObject* marked, engine::Color colour) const;
  // A hidden list-row template with children, in order: the icon (an image, with a
  // button when `icon_button`), the name text, the quantity text and, when
  // `action_button`, the action button.
  static GameObject* row_template(std::string name, GameObject* parent, bool icon_button, bool action_button);
};

class Door;
// Makes a house door of `width` one that the owner walks through: its leaf stands in the
// way of agents as it swings (its doorway stays open on the navigation mesh), and a
// volume round its hinge, reaching farther than the leaf, tells her she is at the door,
// so that she opens it as she comes and closes it behind her (town_house.cpp).
void make_walk_through_door(Door* door, float width);

// The town's builder, as registered for build index 1.
void build_town();
// The same, with `adjust` run on the built town before it is checked (tests and
// scenarios that need a variant of the town).
void build_town_with(const std::function<void(TownBuilder&)>& adjust);
// The menu's builder, as registered for build index 0.
void build_menu();
// The loading screen (loader.cpp).
void build_loader();
