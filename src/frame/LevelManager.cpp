/*
 * Starts the town level as a new or a continued game, hands control to the player, and then serves
 * messages, events and per-frame checks. start picks the path from a saved preference: a continued
 * game is restored and handed over at once, while a new game runs the car cut scene and hands over
 * by a delayed call. Both paths meet in MakeFpsVisibal. Scene objects are mostly reached through
 * the hub, and most steps skip quietly when the hub or one of its objects is absent. Delayed calls
 * go by method name, so they depend on the table filled in declare_methods.
 */
#include "frame/LevelManager.h"
#include "frame/scene_refs.h"

#include "frame/LocalizationText.h"
#include "frame/ReferanceManager.h"
#include "frame/walker_speed.h"
#include "missions/GuideManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/minimap.h"
#include "platform/render/camera.h"
#include "platform/render/video_player.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "stealing/Door.h"
#include "stealing/StealManager.h"

using engine::GameObject;
using engine::Handle;

using scene_refs::show;
using scene_refs::on;
using scene_refs::hub;

namespace {

// The minimap's layer: the player camera stops drawing it a second after start.
constexpr int kMinimapLayer = 22;

GameObject* obj(const Handle<GameObject>& h) { return h.get(); }

bool continuing() { return engine::Prefs::get_int("isloadGame") == 1; }

// Gives the object that carries the source, because the caller switches the whole object off
// rather than stopping the sound. Null when the handle is empty.
GameObject* sound_object(const Handle<engine::AudioSource>& s) {
  engine::AudioSource* a = s.get();
  return a ? &a->game_object() : nullptr;
}

}  // namespace

// The strings passed to invoke and cancel_invoke in this class are looked up by these names, so a
// renamed entry must be changed there too.
void LevelManager::declare_methods(engine::MethodTable& t) {
  t.add("ShowInstruction", &LevelManager::ShowInstruction);
  t.add("hileInstrucetionpanel", &LevelManager::hileInstrucetionpanel);
  t.add("CallTogglePause", &LevelManager::CallTogglePause);
  t.add("TogglePickUpRecticle", &LevelManager::TogglePickUpRecticle);
  t.add("onInfoBtnClick", &LevelManager::onInfoBtnClick);
  t.add("MakeFpsVisibal", &LevelManager::MakeFpsVisibal);
  t.add("RemoveMapLayerFromCamera", &LevelManager::RemoveMapLayerFromCamera);
  t.add("LoadPreviousGame", &LevelManager::LoadPreviousGame);
  t.add("ToggleMapIcons", &LevelManager::ToggleMapIcons);
  t.add("UpdateMoney", &LevelManager::UpdateMoney);
  t.add("onSkipBtnClick", &LevelManager::onSkipBtnClick);
  t.add("endVideo", &LevelManager::endVideo);
  declare_menu_methods(t);
}

std::vector<std::string> LevelManager::missing_fields() const {
  std::vector<std::string> out;
  if (!referanceManager) out.emplace_back("referanceManager");
  if (!empty) out.emplace_back("empty");
  return out;
}

// ------------------------------------------------------------------------- start-up

void LevelManager::on_enable() { engine::Prefs::set_int("isFirstPlay", 1); }

void LevelManager::start() {
  TogglePickUpRecticle(false);

  // late_update reads these two handles. Without the hub they stay empty here, and it then returns
  // early.
  ReferanceManager* h = hub();
  if (h) {
    playerArmsAnimator = on<engine::Animator>(h->playerArms);
    playerRigidBodyWalker = on<engine::FirstPersonWalker>(h->FPSplayer);
  }

  invoke("RemoveMapLayerFromCamera", 1);

  if (continuing()) {
    if (h) {
      if (auto* v = h->videoplayer.get()) v->game_object().set_active(false);
    }
    LoadPreviousGame();
  } else {
    // Listeners hear false (paused) here and true (running) from onSkipBtnClick just below, so a
    // new game leaves start with isPaused false.
    if (TogglePause.has_subscribers()) {
      isPaused = true;
      TogglePause.raise(false);
    }
    onSkipBtnClick();
  }

  start_coroutine(AdTimer());
}

void LevelManager::LoadPreviousGame() {
  if (ReferanceManager* h = hub()) {
    GameObject* cut = obj(h->carCutScene);
    if (cut && cut->transform().child_count() > 0) {
      GameObject& car = cut->transform().get_child(0)->game_object();
      // The animator goes off before the car leaves the cut-scene object, so that it no longer
      // animates a car that now stands beside carDrive.
      if (auto* anim = car.get_component<engine::Animator>()) anim->set_enabled(false);
      engine::Transform* drive_parent = h->carDrive ? h->carDrive->transform().parent() : nullptr;
      car.transform().set_parent(drive_parent, true);
    }
    if (GameObject* parked = obj(h->CarNonDriveable)) {
      if (auto* canvas = parked->get_component_in_children<engine::Canvas>(false)) {
        canvas->game_object().set_active(false);
      }
    }
    show(h->TheifInCar, false);
    show(h->CutSceneCarCam, false);
    if (GameObject* s = sound_object(h->NonDriveAbleCarSound)) s->set_active(false);
  }

  // Loading comes before the hand-over, which reads totalMoney for the label and IshouseBaught for
  // the banner.
  if (auto* steal = Singleton<StealManager>::Instance()) steal->LoadData();

  MakeFpsVisibal();
}

void LevelManager::onSkipBtnClick() {
  if (ReferanceManager* h = hub()) {
    if (auto* v = h->videoplayer.get()) v->game_object().set_active(false);
    show(h->carCutScene, true);
  }
  if (TogglePause.has_subscribers()) {
    isPaused = false;
    TogglePause.raise(true);
  }
  // The cut scene has these 9.3 seconds to run before the player's model, UI and cameras are
  // switched on.
  invoke("MakeFpsVisibal", 9.3);
}

// The intro video's end would start the cut scene; the video is never shown, so the
// start-up starts it directly.
void LevelManager::endVideo() { onSkipBtnClick(); }

// ------------------------------------------------------------------------ hand-over

void LevelManager::MakeFpsVisibal() {
  UpdateMoney();
  ReferanceManager* h = hub();
  if (h) show(h->playerCharactorModel, true);

  if (auto* guide = GuideManager::Instance()) guide->StartQwest(h ? obj(h->playerCharactorModel) : nullptr);

  if (h) {
    show(h->ui, true);
    if (auto* cam = on<engine::Camera>(h->playerCamera)) {
      cam->far_clip_plane = 150;
      cam->clear_flags = engine::Camera::ClearFlags::Skybox;
    }
    if (auto* cam = on<engine::Camera>(h->WeaponCamera)) cam->set_enabled(true);
    if (auto* img = on<engine::Image>(h->crossHair)) img->set_enabled(true);
    // The car door is worked once as the player's use would work it: its Door only, not
    // whatever else on that object answers a use.
    if (auto* door = on<Door>(h->CarDoor)) door->PickUpItem();
    if (auto* group = on<engine::CanvasGroup>(h->mniMap)) group->alpha = 1;
  }

  // A stored isShownProgress of 1 picks message 6; any other value picks the opening message 1.
  ShowInstruction(engine::Prefs::get_int("isShownProgress") == 1 ? 6 : 1);
  // Undoes the hiding that RemoveMapLayerFromCamera does in a new game: icons vanish at 1 s and
  // come back here, once the cut scene's delay is over.
  ToggleMapIcons(true);

  if (IshouseBaught && h) {
    if (GameObject* banner = obj(h->HouseBuyBanner)) {
      banner->set_active(false);
      if (auto* icon = banner->get_component<engine::MinimapIcon>()) icon->remove_immediately();
    }
  }
}

void LevelManager::UpdateMoney() {
  ReferanceManager* h = hub();
  if (!h) return;
  if (auto* text = on<engine::Text>(h->moneyText)) text->set_text(std::to_string(totalMoney));
}

void LevelManager::RemoveMapLayerFromCamera() {
  // This runs a second after start. A continued game has already been handed over with its icons
  // shown, so hiding them now would leave them invisible.
  if (!continuing()) ToggleMapIcons(false);
  ReferanceManager* h = hub();
  if (!h) return;
  // Clears bit 22 alone; the camera keeps drawing every other layer it drew before.
  if (auto* cam = on<engine::Camera>(h->playerCamera)) cam->culling_mask &= ~(1u << kMinimapLayer);
}

// Changes only the alpha, so each icon keeps its own colour. Icons created after the call are not
// touched by it.
void LevelManager::ToggleMapIcons(bool value) {
  for (auto* icon : engine::find_objects_of_type<engine::MinimapIcon>()) {
    engine::Image* img = icon->icon_image.get();
    if (!img) continue;
    img->color.a = value ? 1.0f : 0.0f;
  }
}

// ------------------------------------------------------------------------- messages

const char* LevelManager::InstructionText(int i) {
  // ShowInstruction uses these strings as keys into the text table, so rewording one also changes
  // the key it is looked up by.
  switch (i) {
    case 1: return "Rob houses and shops marked green on the map.";
    case 2: return "Steal items and collect cash.";
    case 3: return "You have murdered house owner! Run before police catches you.";
    case 4: return "Run Run. Go and hide in your car.";
    case 5: return "Hold to unlock the door";
    case 6: return "Come On, Steal more items and cash to unlock new tools.";
    case 7: return "Bag is full. Shift items in storage box in your car to pick more items.";
    case 8: return "Put it in your car truck Or drop it anywhere if you don't want to steal it.";
    case 9: return "Sell items in Pawn Shop marked as yellow $ on map!";
    case 10: return "House owner has informed police. Run and hide in your car";
    case 11: return "Close the car trunk";
    case 12: return "Put item in the Trunk Before GetIn The Car";
    case 13: return "Someone saw you stealing. Hide somewhere before police captures you red-handedly";
    case 14: return "You can put maximum three itms in car trunk at a time";
    case 15: return "You tried to attack police. Now, hide before they chase you";
    default: return "Let's do fun stuff!";
  }
}

void LevelManager::ShowInstruction(int i) {
  if (IsGameOver()) return;
  // Drops the hide still pending from the previous message. Otherwise, with messages at 0 s and 5
  // s, the first one's hide at 8 s would take the second away after only 3 s.
  cancel_invoke("hileInstrucetionpanel");
  ReferanceManager* h = hub();
  GameObject* panel = h ? obj(h->InstructionPannel) : nullptr;
  if (panel) {
    // The label has to sit on the panel's first child; with none there, the panel still opens but
    // its text is unchanged.
    if (engine::Transform* first = panel->transform().get_child(0)) {
      if (auto* text = first->game_object().get_component<engine::Text>()) {
        text->set_text(LocalizationText::GetLocalizeTextByKey(InstructionText(i)));
      }
    }
    panel->set_active(true);
  }
  invoke("hileInstrucetionpanel", 8);
}

void LevelManager::hileInstrucetionpanel() {
  if (ReferanceManager* h = hub()) show(h->InstructionPannel, false);
}

void LevelManager::onInfoBtnClick() {
  static constexpr int kMessages[3] = {1, 2, 6};
  ShowInstruction(kMessages[infobtnClick]);
  // Steps 0, 1, 2 and back to 0, which keeps the index inside kMessages.
  infobtnClick = (infobtnClick + 1) % 3;
}

// --------------------------------------------------------------------------- events

void LevelManager::CallTogglePause(bool value) {
  if (!TogglePause.has_subscribers()) return;
  // Set before the event is raised, so listeners that read isPaused see the new state. The event
  // carries the opposite value: pausing passes true in and raises false.
  isPaused = value;
  TogglePause.raise(!value);
}

// The one marker is shared by all noises and moved by the next, so a listener that needs the place
// later must copy its position. With `empty` unset the event is still raised, with null.
void LevelManager::CallSoundPlayed(engine::Vec3 pos) {
  if (!SoundPlayed.has_subscribers()) return;
  GameObject* marker = obj(empty);
  if (marker) marker->transform().set_position(pos);
  SoundPlayed.raise(marker);
}

void LevelManager::TogglePickUpRecticle(bool value) {
  // The state is recorded even when the button cannot be reached. The button is found through this
  // controller's own referanceManager field, not through hub().
  PickUpBtnState = value;
  if (ReferanceManager* h = referanceManager.get()) show(h->PickUpBtn, value);
}

// ------------------------------------------------------------------------ per frame

void LevelManager::update() {
  // Both flags must hold once game time reaches policeSoundOfTime: with its initial 500, nothing
  // happens at 499 s and the alarm ends at 500 s. OffPoliceSound clears isPoliceFollowing, so it
  // runs once per alarm.
  if (isPoliceFollowing && isPlayerInCar && static_cast<double>(policeSoundOfTime) <= engine::game_time()) {
    OffPoliceSound();
  }
}

void LevelManager::late_update() {
  engine::Animator* arms = playerArmsAnimator.get();
  engine::FirstPersonWalker* walker = playerRigidBodyWalker.get();
  if (!arms || !walker) return;
  // Hidden arms get no speed updates.
  if (!arms->game_object().active_self()) return;
  arms->set_float("playerSpeed", frame_detail::walker_current_speed(*walker));
}

void LevelManager::OffPoliceSound() {
  isPoliceFollowing = false;
  if (ReferanceManager* h = hub()) {
    if (auto* siren = h->policeSound.get()) siren->stop();
    if (GameObject* cop = obj(h->policeMan)) {
      if (auto* icon = cop->get_component<engine::MinimapIcon>()) {
        // Alpha 0 makes the policeman's map icon invisible before he is switched off himself.
        if (auto* img = icon->icon_image.get()) img->color = engine::Color(1, 0, 0, 0);
      }
      cop->set_active(false);
    }
  }
  ShowInstruction(6);
}
