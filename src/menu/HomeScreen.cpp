/*
 * Takes the player from a press of Play or Continue to the opening of the town. A press that
 * passes the internet check is latched, stored in the preferences and followed by a coroutine that
 * loads the scene. That coroutine and the Next handler meet only in isToNext: the handler sets it,
 * and the loop reads it after each showing of the button. The big native ad put up at the press is
 * closed by the same Next handler.
 */
#include "menu/HomeScreen.h"

#include "frame/LocalizationText.h"
#include "host/IronSourceSdk.h"
#include "platform/animation/animator.h"
#include "platform/core/network.h"
#include "platform/kits/touch_controls.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kTownBuildIndex = 1;

void show(const engine::Handle<engine::GameObject>& h, bool on) {
  if (engine::GameObject* g = h.get()) g->set_active(on);
}

void show(const engine::Handle<engine::Button>& h, bool on) {
  if (engine::Button* b = h.get()) b->game_object().set_active(on);
}

}  // namespace

const std::vector<std::string>& HomeScreen::NewGameKeys() {
  // The list includes RateUs's two keys, "rateUs" and "reteShow", so a new game also starts that
  // prompt's count and answer afresh.
  static const std::vector<std::string> keys = {
      "MinimapCameraHeight", "MMExampleMapID", "IsInstructionShown", "Game Type", "isGameSave",
      "isloadGame",          "isFirstPlay",    "isShownProgress",    "rateUs",    "reteShow",
      engine::kTouchControlsProfileKey,
  };
  return keys;
}

void HomeScreen::declare_methods(engine::MethodTable& t) {
  t.add("onPlayBtnClick", &HomeScreen::onPlayBtnClick);
  t.add("OnClickNextButton", &HomeScreen::OnClickNextButton);
  t.add("OnClickInfoButton", &HomeScreen::OnClickInfoButton);
}

void HomeScreen::awake() { LocalizationText::InitText(); }

void HomeScreen::on_enable() {
  engine::set_time_scale(1);
  // "isGameSave" is one of the keys a new game deletes, so Continue is judged again from the
  // stored value whenever the menu is enabled.
  if (engine::Prefs::get_int("isGameSave") == 0) show(LoadGameBtn, false);
}

void HomeScreen::start() {
  show(LoadingBg, false);
  show(LoadingPanel, false);
  if (engine::Button* next = NextButtonPanel.get()) {
    // The listener holds a handle instead of `this`, so a click that arrives after the controller
    // is gone does nothing.
    engine::Handle<HomeScreen> self(this);
    next->on_click.add_listener([self] {
      if (HomeScreen* h = self.get()) h->OnClickNextButton();
    });
  }
  show(NextButtonPanel, false);
  ready_ = true;
}

void HomeScreen::onPlayBtnClick(int i) {
  if (pressAccepted_) return;
  if (!isPlayBtnPressed) {
    show(LoadingBg, true);
    show(LoadingPanel, true);
    if (engine::GameObject* panel = LoadingPanel.get()) {
      if (auto* anim = panel->get_component<engine::Animator>()) anim->play("Loading");
    }
  }
  if (engine::internet_reachability() == engine::NetworkReachability::NotReachable) {
    show(internetPanel, true);
    if (engine::Button* b = loadBtn.get()) b->interactable = true;
    if (engine::Button* b = playBtn.get()) b->interactable = true;
    // The loading screen stays up beside the panel; it lets touches through, so the
    // player can try again.
    return;
  }
  // Latched only after the internet check: a refused press can be repeated, while an accepted one
  // cannot start a second coroutine.
  pressAccepted_ = true;
  engine::Prefs::set_int("isloadGame", i);
  // The key just written is in this list too. With i = 0 the stored 0 is deleted again and the
  // town finds no "isloadGame"; with i = 1 nothing is deleted and the 1 stays.
  if (i == 0) {
    for (const std::string& key : NewGameKeys()) engine::Prefs::delete_key(key);
  }
  if (IronSourceSdk* sdk = IronSourceSdk::Instance()) sdk->ShowBigNativeBottomRight();
  start_coroutine(BackgroundLoad());
}

engine::Sequence HomeScreen::BackgroundLoad() {
  co_await engine::wait_seconds(1);
  asyncLoad = engine::World::current().load_scene_async(kTownBuildIndex);
  // Held before the coroutine next yields, so the town cannot open without the Next press.
  asyncLoad->set_allow_scene_activation(false);
  isPlayBtnPressed = true;
  while (true) {
    if (asyncLoad->allow_scene_activation()) co_return;
    // With activation held the progress stops at 0.9, so 0.9 counts as loaded; waiting for 1 here
    // would never end.
    if (gameLoad || asyncLoad->progress() < 0.9f) {
      co_await engine::next_frame();
      continue;
    }
    // Runs on every round once the load is ready, so a Next press is noticed up to about a second
    // later.
    co_await engine::wait_seconds(1);
    show(NextButtonPanel, true);
    if (isToNext) {
      show(NextButtonPanel, false);
      // The loop goes round once more after this and leaves through the check at its top.
      asyncLoad->set_allow_scene_activation(true);
    }
    co_await engine::next_frame();
  }
}

void HomeScreen::OnClickNextButton() {
  isToNext = true;
  if (IronSourceSdk* sdk = IronSourceSdk::Instance()) sdk->CloseBigNative();
}

void HomeScreen::OnClickInfoButton() {
  if (IronSourceSdk* sdk = IronSourceSdk::Instance()) sdk->ShowInterstitial();
}

void HomeScreen::RotatePlayer(engine::Animator* anim) {
  engine::GameObject* thief = theif.get();
  engine::GameObject* holder = TheifHolder.get();
  // Parent first, then turn: the thief is the holder's child by the time the holder rotates, so
  // the turn carries it along.
  if (thief && holder) thief->transform().set_parent(&holder->transform(), true);
  if (holder) holder->transform().set_local_euler_angles({0, -91, 0});
  if (anim) anim->apply_root_motion = true;
}
