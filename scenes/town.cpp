// The frame of the town: the hub and the managers, the UI, the player, the cameras, the
// car and the police's objects. The parts add the rest (see town.h).
#include "scenes/town.h"

#include "frame/LangaugeLocalize.h"
#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/first_person.h"
#include "platform/kits/minimap.h"
#include "platform/render/camera.h"
#include "platform/render/video_player.h"
#include "save/SaveAndLoadData.h"
#include "scenes/scenes.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// The minimap camera, the driven car's map point and the house banner are put on this layer;
// build_frame gives it its name.
constexpr int kMinimapLayer = 22;

// The player's body model stays where the first-person player walks (he starts as its
// child, and getting out of the car puts him elsewhere), so that what is measured from
// the body, the mission marker's distance, is measured from the player.
class BodyFollowsPlayer : public engine::Component {
 public:
  // Set by build_frame to FPSplayer. It is a handle, so late_update looks the player up each time
  // and does nothing when there is none.
  engine::Handle<GameObject> player;

  void late_update() override {
    GameObject* p = player.get();
    if (!p) return;
    engine::Transform& body = transform();
    const Vec3 at = p->transform().position();
    // Exact equality is enough here, because the body was given this very position the last time
    // it moved. A player who stands still costs one comparison.
    if (body.position() == at) return;
    body.set_position(at);
    // Moving the body carries a child player along, so he is put back where he stood. With the
    // body at (0, 0, 0) and the player at (3, 0, 0), the move takes the body to 3 and the player
    // to 6; this line returns him to 3, and the next call finds both equal. Without it he would
    // run away from himself, further on every frame.
    if (p->transform().is_child_of(body)) p->transform().set_position(at);
  }
};

// False both for a handle that finds no object and for an object without a T, so one check in
// validate covers the two cases.
template <class T>
bool carries(const engine::Handle<GameObject>& h) {
  GameObject* g = h.get();
  return g && g->get_component<T>() != nullptr;
}

// Kept as a global of the application rather than in the builder, which is gone once
// build_town_with returns. It holds the faults of the latest town load only.
struct TownState {
  std::vector<std::string> errors;
};

// Makes a child object with its own audio source and names its clip; nothing is played here, and
// looping is left to the caller.
engine::AudioSource* sound(std::string name, GameObject* parent, std::string clip) {
  auto* s = TownBuilder::object(std::move(name), parent)->add_component<engine::AudioSource>();
  s->clip = std::move(clip);
  return s;
}

}  // namespace

// The reference is to the live list, which the next load of the town clears and fills again; copy
// it to keep it longer.
const std::vector<std::string>& town_load_errors() { return engine::app().global<TownState>().errors; }

// ------------------------------------------------------------------------- helpers

GameObject* TownBuilder::object(std::string name, GameObject* parent, Vec3 local) {
  GameObject* g = GameObject::create(std::move(name), parent);
  // The position is relative to the parent: CarDoor at (-1, 0.6, 0.5) under a car at (4, 0, 2)
  // stands at (3, 0.6, 2.5).
  g->transform().set_local_position(local);
  return g;
}

// Only this object's own switch is turned off. Children added to it later keep theirs on, so
// switching this one on is enough to show them, unless a child was made hidden too.
GameObject* TownBuilder::hidden(std::string name, GameObject* parent, Vec3 local) {
  GameObject* g = object(std::move(name), parent, local);
  g->set_active(false);
  return g;
}

// Returns the component, not the object; callers that store the object in the hub go through
// game_object().
engine::Text* TownBuilder::text(std::string name, GameObject* parent, std::string shown) {
  auto* t = object(std::move(name), parent)->add_component<engine::Text>();
  t->set_text(std::move(shown));
  return t;
}

engine::Image* TownBuilder::image(std::string name, GameObject* parent, engine::Sprite sprite) {
  auto* i = object(std::move(name), parent)->add_component<engine::Image>();
  i->sprite = std::move(sprite);
  return i;
}

// The Image is added first, then the Button. With a null target the click list gets no entry,
// which is how build_frame makes its buttons apart from InfoBtn; a later set_active(false) is the
// caller's work.
engine::Button* TownBuilder::button(std::string name, GameObject* parent, engine::Component* target,
                                    std::string method, engine::Value arg) {
  GameObject* g = object(std::move(name), parent);
  g->add_component<engine::Image>();
  auto* b = g->add_component<engine::Button>();
  // The method is given by name, as text, so renaming the target's method means changing the
  // string here too; the compiler does not link the two.
  if (target) b->on_click.add_persistent(target, std::move(method), std::move(arg));
  return b;
}

engine::Camera* TownBuilder::camera(std::string name, GameObject* parent, Vec3 local) {
  return object(std::move(name), parent, local)->add_component<engine::Camera>();
}

// The MinimapIcon sits on the marked object, while its picture is a separate UI image, called
// MapIcon_carPoint for carPoint.
engine::MinimapIcon* TownBuilder::map_icon(GameObject* marked, Color colour) const {
  auto* icon = marked->add_component<engine::MinimapIcon>();
  // Needs the map display or at least the canvas, so no icon may be made before build_frame has
  // set them.
  GameObject* parent = map_display ? map_display : canvas;
  engine::Image* picture = image("MapIcon_" + marked->name(), parent);
  picture->color = colour;
  icon->icon_image = picture;
  return icon;
}

// The order of the children is fixed: Icon 0, Name 1, Quantity 2 and, if asked for, Action 3. Icon
// carries an Image in both forms, since button() adds one as well. The inventory row (true, true)
// has four children, the progress row (false, false) three.
GameObject* TownBuilder::row_template(std::string name, GameObject* parent, bool icon_button, bool action_button) {
  GameObject* row = hidden(std::move(name), parent);
  if (icon_button) {
    button("Icon", row);
  } else {
    image("Icon", row);
  }
  text("Name", row);
  text("Quantity", row, "0");
  if (action_button) button("Action", row);
  return row;
}

// -------------------------------------------------------------------------- build

void TownBuilder::build() {
  // Has to come first: it sets hub, level, canvas, hud and map_display, and map_icon has nowhere
  // to put a picture before that.
  build_frame();
  build_car();
  build_house();
  build_pawnshop();
  build_police();
  build_residents();
  build_missions();
  build_frame_parts();
  build_ads();
  build_tutorial();
  build_rating();
  build_lookout();
}

// Makes the shared objects and stores each in its hub field, where validate looks for them
// afterwards. Several are also found by their place among their parent's children, so the order in
// which children are made below is part of the result.
void TownBuilder::build_frame() {
  engine::app().layers().set_name(kMinimapLayer, "Minimap");

  // Managers first: the hub, then the controller.
  GameObject* managers = object("GameManagers");
  hub = object("ReferanceManager", managers)->add_component<ReferanceManager>();
  level = object("LevelManager", managers)->add_component<LevelManager>();
  // The hub and the controller point at each other, so both must exist before either link is set.
  hub->levelManager = level;
  level->referanceManager = hub;
  level->empty = object("empty", managers);

  // --- UI -----------------------------------------------------------------------------
  canvas = object("mainCanvas");
  canvas->add_component<engine::Canvas>();
  hub->mainCanvas = canvas;

  // The in-game UI stays hidden through the cut scene; the hand-over shows it.
  hud = hidden("ui", canvas);
  hub->ui = hud;

  GameObject* use = object("PickUpBtn", hud);
  // Built by hand because the button's own Image starts with the GrabItems sprite, which button()
  // does not set; the components and their order are the same.
  use->add_component<engine::Image>()->sprite = engine::Sprite("GrabItems");
  use->add_component<engine::Button>();
  image("PickUpIcon", use, engine::Sprite("GrabItems"));
  hub->PickUpBtn = use;

  hub->moneyText = &text("moneyText", hud, "0")->game_object();
  engine::Image* cross = image("crossHair", hud, engine::Sprite("crossHair"));
  // Only the Image is off; the object stays active. Showing the cross hair therefore means
  // enabling the component, not switching the object on.
  cross->set_enabled(false);
  hub->crossHair = &cross->game_object();

  GameObject* bag = &button("inventoryButton", hud)->game_object();
  // Must stay the first child of inventoryButton, where the bag gauge is expected. It starts as
  // half-transparent green.
  image("BagGauge", bag)->color = Color(0, 1, 0, 0.5f);
  hub->inventoryButton = bag;

  GameObject* controls = object("playerControles", hud);
  object("MoveStick", controls);
  object("RunBtn", controls);
  hub->playerControles = controls;

  // The group is hidden and its four buttons are not, so switching on CarControles brings them all
  // up together.
  GameObject* car_controls = hidden("CarControles", hud);
  hub->Forw = &button("Forw", car_controls)->game_object();
  hub->back = &button("back", car_controls)->game_object();
  hub->left = &button("left", car_controls)->game_object();
  hub->right = &button("right", car_controls)->game_object();
  hub->CarControles = car_controls;

  hub->CarOutButton = &button("CarOutButton", hud)->game_object();
  hub->CarOutButton->set_active(false);
  hub->dropShownItemBtn = &button("dropShownItemBtn", hud)->game_object();
  hub->dropShownItemBtn->set_active(false);
  hub->doorOpenBtn = &button("doorOpenBtn", hud)->game_object();
  hub->doorOpenBtn->set_active(false);

  button("InfoBtn", hud, level, "onInfoBtnClick");

  GameObject* unlock = &button("openLock", hud)->game_object();
  unlock->add_component<engine::PointerEvents>();
  unlock->set_active(false);
  hub->openLock = unlock;
  hub->ExitopenLock = &button("ExitopenLock", hud)->game_object();
  hub->ExitopenLock->set_active(false);

  // Each pair holds the address of a hub field and the name of its button, and the loop writes the
  // finished object through that address. The list needs a single pair type, so a field of another
  // type cannot be added here and must be set on its own.
  for (auto [field, name] : {std::pair{&hub->BagItemsPawn, "BagItemsPawn"},
                             std::pair{&hub->ShowableItemsDropPawn, "ShowableItemsDropPawn"},
                             std::pair{&hub->ShowableItemsDropPawn1, "ShowableItemsDropPawn1"},
                             std::pair{&hub->buyBtnForTable, "buyBtnForTable"},
                             std::pair{&hub->saleButtonPawn, "saleButtonPawn"},
                             std::pair{&hub->HouseBuyBtn, "HouseBuyBtn"}}) {
    GameObject* b = &button(name, hud)->game_object();
    b->set_active(false);
    *field = b;
  }

  // The minimap display fades in at the hand-over.
  map_display = object("mniMap", hud);
  // Alpha 0 makes the map unseen while its object stays active, so a fade only has to raise the
  // alpha. validate insists on this group.
  map_display->add_component<engine::CanvasGroup>()->alpha = 0;
  hub->mniMap = map_display;

  // Panels over the whole screen, outside the in-game UI so that they show on their own.
  GameObject* messages = hidden("InstructionPannel", canvas);
  // Must be the panel's first child: validate looks for the message text there.
  text("InstructionText", messages);
  hub->InstructionPannel = messages;

  GameObject* inventory = hidden("inventoryPanel", canvas);
  hub->inventoryButtonParent = object("inventoryButtonParent", inventory);
  hub->inventoryPanel = inventory;
  // The template hangs on the canvas, not in inventoryButtonParent, so that parent starts with no
  // rows. The storage and progress templates below are placed the same way.
  hub->inventoryButtonLayout = row_template("inventoryButtonLayout", canvas, true, true);

  GameObject* info = hidden("InfoPanel", canvas);
  text("ItemName", info);
  text("ItemQuantity", info);
  text("ItemPrice", info);
  button("InfoBackBtn", info);
  hub->InfoPanel = info;

  GameObject* storage = hidden("StoragePannel", canvas);
  hub->StoragebagbtnParent = object("StoragebagbtnParent", storage);
  hub->StorageBoxbtnParent = object("StorageBoxbtnParent", storage);
  hub->storageBagFill = &image("storageBagFill", storage)->game_object();
  hub->storageBoxFill = &image("storageBoxFill", storage)->game_object();
  button("StorageBackBtn", storage);
  hub->StoragePannel = storage;
  hub->StorageBtnLayout = row_template("StorageBtnLayout", canvas, false, true);

  GameObject* progress = hidden("progressPanel", canvas);
  GameObject* content = object("progressContent", progress);
  // The layout group is present but starts disabled.
  content->add_component<engine::GridLayoutGroup>()->set_enabled(false);
  hub->progressContent = content;
  hub->progressBarFill = &image("progressBarFill", progress)->game_object();
  button("ProgressOkBtn", progress);
  hub->progressPanel = progress;
  hub->progressItemLayout = row_template("progressItemLayout", canvas, false, false);

  hub->gameOverPannel = hidden("gameOverPannel", canvas);
  GameObject* house_info = hidden("HouseInfo", canvas);
  text("HouseInfoText", house_info);
  hub->HouseInfo = house_info;
  GameObject* empty_notice = hidden("EmptyDiaLog", canvas);
  text("EmptyText", empty_notice, "Its Empty")->game_object().add_component<LangaugeLocalize>();
  hub->EmptyDiaLog = empty_notice;
  hub->RateUsPannel = hidden("RateUsPannel", canvas);
  hub->VideoSkipBtn = &button("VideoSkipBtn", canvas)->game_object();
  hub->VideoSkipBtn->set_active(false);

  // The intro video's object; the game hides it at start and never plays it.
  GameObject* video = object("videoplayer", canvas);
  auto* player = video->add_component<engine::VideoPlayer>();
  player->clip = "intro";
  player->length = 9.3;
  hub->videoplayer = player;

  // --- the minimap -------------------------------------------------------------------
  GameObject* minimap_root = object("minimapParent");
  // First child of minimapParent, as validate requires, and 100 units above it.
  GameObject* minimap_camera = object("MinimapCamera", minimap_root, Vec3(0, 100, 0));
  minimap_camera->set_layer(kMinimapLayer);
  minimap_camera->add_component<engine::Minimap>();
  hub->minimapParent = minimap_root;

  // --- the player ---------------------------------------------------------------------
  // Hidden through the cut scene; the hand-over shows him.
  GameObject* body = hidden("playerCharactorModel", nullptr, Vec3(0, 0, 0));
  hub->playerCharactorModel = body;
  // A child of the hidden body, so the player appears with it at the hand-over.
  GameObject* fps = object("FPSplayer", body);
  fps->set_tag("Player");
  fps->add_component<engine::FirstPersonWalker>();
  fps->add_component<engine::FirstPersonPlayer>();
  hub->FPSplayer = fps;
  body->add_component<BodyFollowsPlayer>()->player = fps;
  object("DropPoint", fps, Vec3(0, 0.5f, 1));  // first child: where dropped loot lands

  // Made after DropPoint, which has to remain child 0. validate sees only that a first child
  // exists, not which one it is, so the order is kept here. The eye is 1.6 above the player's
  // origin.
  engine::Camera* view = camera("playerCamera", fps, Vec3(0, 1.6f, 0));
  view->game_object().set_tag("MainCamera");
  view->far_clip_plane = 1000;
  hub->playerCamera = &view->game_object();
  hub->FPSCam = view;

  // Sits exactly on the player's camera and turns with it. It clears depth only, so that what it
  // draws lies over the main view, and it reaches 15 units against the main camera's 1000. The
  // component starts disabled while the object stays active, with arms, weapons and carried item
  // below it.
  engine::Camera* weapons_cam = camera("WeaponCamera", &view->game_object());
  weapons_cam->far_clip_plane = 15;
  weapons_cam->clear_flags = engine::Camera::ClearFlags::Depth;
  weapons_cam->set_enabled(false);
  hub->WeaponCamera = &weapons_cam->game_object();

  GameObject* arms = object("playerArms", &weapons_cam->game_object(), Vec3(0, -0.3f, 0.4f));
  arms->add_component<engine::Animator>();
  hub->playerArms = arms;

  GameObject* weapon = object("playerWeapon", &weapons_cam->game_object());
  hub->playerWeapon = weapon;
  // Tools are found by index, so Crowbar stays 0 and FlashLight 1; a new tool goes after them.
  GameObject* weapons = object("playerWeaponsParent", weapon);
  hidden("Crowbar", weapons);
  hidden("FlashLight", weapons);  // child 1: the flashlight
  hub->playerWeaponsParent = weapons;

  // Shown only while an item is carried.
  GameObject* hand = hidden("showableItemHand", &weapons_cam->game_object(), Vec3(0.2f, -0.2f, 0.5f));
  hub->showableItemHand = hand;
  // The carried item's parent is inside the hidden hand, so it shows or hides with the hand.
  hub->parentOfShowableItem = object("parentOfShowableItem", hand);

  hub->objectInfoText = hidden("objectInfoText");

  // The item viewer: its camera and the parent of the item copy it turns.
  engine::Camera* viewer = camera("infoPanelCamera", nullptr, Vec3(0, -50, 0));
  viewer->set_enabled(false);
  hub->infoPanelCamera = &viewer->game_object();
  // Two units in front of the viewer's camera, and like it 50 below the town's ground level.
  hub->InfoObjectParent = object("InfoObjectParent", nullptr, Vec3(0, -50, 2));

  // --- the car ------------------------------------------------------------------------
  const Vec3 parked(4, 0, 2);
  // The cut scene: the car drives in with the thief at the wheel, filmed by its camera.
  GameObject* cut = hidden("carCutScene", nullptr, parked);
  // The car must be the first child of carCutScene, ahead of the camera made further down. The cut
  // scene, the parked car and the driven car all stand at the same parked position, so one can
  // take the place of another without a jump.
  GameObject* cut_car = object("CutSceneCar", cut);
  auto* cut_anim = cut_car->add_component<engine::Animator>();
  // Arrive lasts 9.3 s and passes to Parked, which names no next state and so is where the
  // animation ends.
  cut_anim->add_state("Arrive", 9.3, "Parked");
  cut_anim->add_state("Parked");
  hub->carCutScene = cut;
  hub->TheifInCar = object("TheifInCar", cut_car, Vec3(-0.4f, 0.5f, 0.2f));
  // Relative to the parked position: (-6, 3, -6) from (4, 0, 2) puts the camera at (-2, 3, -4) in
  // the town.
  GameObject* cut_cam = object("CutSceneCarCam", cut, Vec3(-6, 3, -6));
  cut_cam->add_component<engine::Camera>();
  hub->CutSceneCarCam = cut_cam;

  // The parked car the player walks up to; its door is the one the hand-over works.
  GameObject* parked_car = object("CarNonDriveable", nullptr, parked);
  hub->CarNonDriveable = parked_car;
  hub->CarDoor = object("CarDoor", parked_car, Vec3(-1, 0.6f, 0.5f));
  hub->CarDikiTrunkForPaceItem = object("CarDikiTrunkForPaceItem", parked_car, Vec3(0, 0.5f, -2));
  GameObject* sign = object("CarSign", parked_car, Vec3(0, 2.5f, 0));
  // A world-space canvas, so the sign stands in the town above the car instead of on the screen.
  sign->add_component<engine::Canvas>()->render_mode = engine::Canvas::RenderMode::WorldSpace;
  text("CarSignText", sign, "Your car");

  // The car the player drives, hidden until he gets in.
  GameObject* drive = hidden("carDrive", nullptr, parked);
  hub->carDrive = drive;
  // Hidden inside a hidden car: showing carDrive is not enough, this object has to be switched on
  // as well before its camera can be used.
  GameObject* third = hidden("ThirdPersonViewCam", drive, Vec3(0, 3, -7));
  hub->DriveCarCam = camera("DriveCarCam", third);
  hub->ThirdPersonViewCam = third;
  // The map icon belongs to this empty child rather than to the car, because validate looks for it
  // on carPoint. As a child it moves with the car.
  GameObject* car_point = object("carPoint", drive);
  car_point->set_layer(kMinimapLayer);
  map_icon(car_point, Color::white());
  hub->carPoint = car_point;

  // The pawn shop's sale desk: the carried item is placed here to be sold.
  hub->showableItemParentPawn = object("showableItemParentPawn", nullptr, Vec3(64, 1, 4));

  // --- the police's objects -------------------------------------------------------------
  hub->PoliceCar = object("PoliceCar", nullptr, Vec3(-60, 0, 0));
  hub->PoliceCar2 = object("PoliceCar2", nullptr, Vec3(-60, 0, 8));
  // He stands between the two police cars, which are at z 0 and 8, and 4 units ahead of them in x.
  GameObject* cop = hidden("policeMan", nullptr, Vec3(-56, 0, 4));
  // Red with alpha 0: the icon exists from the start but cannot be seen until its alpha is raised.
  map_icon(cop, Color(1, 0, 0, 0));
  hub->policeMan = cop;
  hub->policeCarDestination = object("policeCarDestination", nullptr, Vec3(0, 0, 26));
  hub->TheifForCarHit = hidden("TheifForCarHit");
  hub->TheifForCarHit->add_component<engine::Animator>();
  hub->TheifForPoliceMan = hidden("TheifForPoliceMan");
  // The hub field is a handle, so get() is needed to pass the object just made as the parent.
  hub->Spine2 = object("Spine2", hub->TheifForPoliceMan.get());
  engine::Camera* arrest_cam = camera("camForPoliceMna", nullptr, Vec3(0, 3, 0));
  arrest_cam->set_enabled(false);
  // This field and camCarHit hold the camera itself, unlike playerCamera and WeaponCamera, which
  // hold the object that carries it. Both cameras start disabled on active objects.
  hub->camForPoliceMna = arrest_cam;
  engine::Camera* hit_cam = camera("camCarHit", nullptr, Vec3(0, 3, 0));
  hit_cam->set_enabled(false);
  hub->camCarHit = hit_cam;

  // --- the rest of the town's shared objects -------------------------------------------
  hub->Homelight = hidden("Homelight", nullptr, Vec3(0, 3, 40));
  hub->Blood = hidden("Blood");
  GameObject* save_carrier = object("saveAndLoad", managers);
  // The hub field holds the carrier object, so users of the save code have to fetch this component
  // from it.
  save_carrier->add_component<SaveAndLoadData>();
  hub->saveAndLoad = save_carrier;
  GameObject* banner = object("HouseBuyBanner", nullptr, Vec3(30, 0, -20));
  banner->set_layer(kMinimapLayer);
  map_icon(banner, Color::green());
  hub->HouseBuyBanner = banner;

  // Use-button icons and row sprites.
  hub->dropInTrunk = engine::Sprite("dropInTrunk");
  hub->openTrunk = engine::Sprite("openTrunk");
  hub->openDoor = engine::Sprite("openDoor");
  hub->openCarDoor = engine::Sprite("openCarDoor");
  hub->sitInCar = engine::Sprite("sitInCar");
  hub->openStorage = engine::Sprite("openStorage");
  hub->GrabItems = engine::Sprite("GrabItems");
  hub->saleBtn = engine::Sprite("saleBtn");
  hub->DropBtn = engine::Sprite("DropBtn");

  GameObject* sounds = object("Sounds");
  engine::AudioSource* siren = sound("policeSound", sounds, "police siren");
  // The siren repeats until it is stopped; the other sounds made here are left at the default.
  siren->loop = true;
  hub->policeSound = siren;
  hub->policeFeezeSound = sound("policeFeezeSound", sounds, "police: freeze");
  hub->carDoorOpenSound = sound("carDoorOpenSound", sounds, "car door opens");
  hub->carDoorCloseSound = sound("carDoorCloseSound", sounds, "car door closes");
  hub->walkingSound = sound("walkingSound", sounds, "footsteps");
  hub->DeathSound = sound("DeathSound", sounds, "death cry");
  hub->hySound = sound("hySound", sounds, "shout");
  hub->HomeDoorSound = sound("HomeDoorSound", sounds, "house door");
  hub->DropItemSound = sound("DropItemSound", sounds, "item dropped");
  // A second source with the same clip as DropItemSound; the hub has a field for each, so both
  // must be made.
  hub->DropItemSound1 = sound("DropItemSound1", sounds, "item dropped");
  hub->OpenLockSound = sound("OpenLockSound", sounds, "lock picking");
  // Hangs on the parked car, not on Sounds, so the source is where the car is.
  hub->NonDriveAbleCarSound = sound("NonDriveAbleCarSound", parked_car, "car engine");
}

// ------------------------------------------------------------------------- checks

std::vector<std::string> TownBuilder::validate() const {
  // Collects every fault instead of stopping at the first, so one run names all that is missing.
  // An empty list means the town may start.
  std::vector<std::string> errors;
  // Without the hub or the controller the checks below would follow a null pointer, so these two
  // faults are returned alone.
  if (!hub) return {"the town has no ReferanceManager"};
  if (!level) return {"the town has no LevelManager"};
  // A field left unset can be reported twice, here by name and again below by the check on what it
  // must carry.
  for (const auto& name : hub->missing_fields()) errors.push_back("ReferanceManager." + name + " is not set");
  for (const auto& name : level->missing_fields()) errors.push_back("LevelManager." + name + " is not set");

  // The shape the game relies on below the hub's objects.
  auto need = [&errors](bool ok, const std::string& what) {
    // Adds the message and goes on; a failed check does not skip the ones after it.
    if (!ok) errors.push_back(what);
  };
  // Null when the handle finds nothing or the object has no children, so each use below tests the
  // result before reading a component from it.
  auto first_child = [](const engine::Handle<GameObject>& h) -> GameObject* {
    GameObject* g = h.get();
    if (!g || g->transform().child_count() == 0) return nullptr;
    return &g->transform().get_child(0)->game_object();
  };
  GameObject* message_text = first_child(hub->InstructionPannel);
  need(message_text && message_text->get_component<engine::Text>(),
       "ReferanceManager.InstructionPannel: its first child must carry a UI text");
  // This proves only that a child exists; that it is the car depends on the order in build_frame.
  need(first_child(hub->carCutScene) != nullptr, "ReferanceManager.carCutScene: its first child must be the cut-scene car");
  GameObject* map = first_child(hub->minimapParent);
  need(map && map->get_component<engine::Minimap>(),
       "ReferanceManager.minimapParent: its first child must carry the minimap");
  need(carries<engine::Text>(hub->moneyText), "ReferanceManager.moneyText must carry a UI text");
  need(carries<engine::Camera>(hub->playerCamera), "ReferanceManager.playerCamera must carry a camera");
  need(carries<engine::Camera>(hub->WeaponCamera), "ReferanceManager.WeaponCamera must carry a camera");
  need(carries<engine::Image>(hub->crossHair), "ReferanceManager.crossHair must carry an image");
  need(carries<engine::CanvasGroup>(hub->mniMap), "ReferanceManager.mniMap must carry a canvas group");
  need(carries<engine::Animator>(hub->playerArms),
       "ReferanceManager.playerArms must carry an animation state machine");
  need(carries<engine::FirstPersonWalker>(hub->FPSplayer),
       "ReferanceManager.FPSplayer must carry the first-person walker");
  need(carries<engine::MinimapIcon>(hub->carPoint), "ReferanceManager.carPoint must carry a map icon");
  need(carries<engine::MinimapIcon>(hub->HouseBuyBanner),
       "ReferanceManager.HouseBuyBanner must carry a map icon");
  GameObject* weapons = hub->playerWeaponsParent.get();
  // More than one child means index 1 exists: with Crowbar alone the count is 1 and the check
  // fails.
  need(weapons && weapons->transform().child_count() > 1,
       "ReferanceManager.playerWeaponsParent: its child 1 must be the flashlight");
  need(first_child(hub->FPSplayer) != nullptr, "ReferanceManager.FPSplayer: its first child must be the drop point");
  need(first_child(hub->inventoryButton) != nullptr, "ReferanceManager.inventoryButton: its first child must be the bag gauge");

  // These extra checks get the finished builder and add to the same list, so their faults also
  // keep the town from starting. They are not reached when the hub or controller is missing.
  for (const auto& check : checks) check(*this, errors);
  return errors;
}

// ------------------------------------------------------------------------ the scene

void build_town() { build_town_with({}); }

// Builds the town, lets adjust change it, then validates and either leaves it running or shuts it
// down. The town's load benchmark uses adjust to add its extra objects.
void build_town_with(const std::function<void(TownBuilder&)>& adjust) {
  auto& state = engine::app().global<TownState>();
  // Cleared before building, so that a fault from an earlier load is not taken for one of this
  // load.
  state.errors.clear();
  TownBuilder town;
  town.build();
  // An empty function, as build_town passes, is skipped; calling it would throw. adjust runs
  // before validate, so what it adds or breaks is checked too.
  if (adjust) adjust(town);
  state.errors = town.validate();
  if (state.errors.empty()) return;

  // An incomplete town does not start: nothing of it runs, and the program is told to
  // end, naming what is missing.
  for (auto& go : engine::World::current().objects()) {
    // Only the town's root objects are switched off, and their children go inactive with them.
    // Roots that belong to another scene are left alone.
    if (!go->parent() && go->scene_index() == kTownSceneIndex) go->set_active(false);
  }
  for (const auto& e : state.errors) std::fprintf(stderr, "townheist: the town cannot start: %s\n", e.c_str());
  // Only a request: this function returns normally, and the error list stays readable through
  // town_load_errors. The status 2 is the one promised in scenes.h.
  engine::app().request_quit(2);
}
