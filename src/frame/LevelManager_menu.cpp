// In-game menu, game over, money, the house purchase and the ad timer.
#include <string>

#include "frame/LevelManager.h"
#include "frame/scene_refs.h"
#include "frame/LocalizationText.h"
#include "frame/ReferanceManager.h"
#include "host/IronSourceSdk.h"
#include "missions/DialogUIManager.h"
#include "platform/ui/ui.h"

using engine::GameObject;
using engine::Handle;

using scene_refs::show;
using scene_refs::on;
using scene_refs::hub;

namespace {

IronSourceSdk* sdk() { return IronSourceSdk::Instance(); }

// The text on the first child of the message panel.
engine::Text* message_text(GameObject* panel) {
  if (!panel) return nullptr;
  engine::Transform* first = panel->transform().get_child(0);
  return first ? first->game_object().get_component<engine::Text>() : nullptr;
}

// The rewarded-cash action, made once for the process and reused for every press. It
// finds the level controller of whatever town is loaded when the host reports the
// video, so a reload in between leaves nothing dangling.
struct RewardedCash {
  std::function<void()> action;
};

const std::function<void()>& rewarded_cash_action() {
  RewardedCash& r = engine::app().global<RewardedCash>();
  if (!r.action) {
    r.action = [] {
      if (LevelManager* level = Singleton<LevelManager>::Instance()) level->AddRewardedCash();
    };
  }
  return r.action;
}

}  // namespace

void LevelManager::declare_menu_methods(engine::MethodTable& t) {
  t.add("PauseBtnClick", &LevelManager::PauseBtnClick);
  t.add("ResumeBtnClick", &LevelManager::ResumeBtnClick);
  t.add("ReStartbtnClick", &LevelManager::ReStartbtnClick);
  t.add("HomebtnClick", &LevelManager::HomebtnClick);
  t.add("OnClickAddCashButton", &LevelManager::OnClickAddCashButton);
  t.add("ProgressPannelOkBtnClick", &LevelManager::ProgressPannelOkBtnClick);
  t.add("BuyBtnPannel", &LevelManager::BuyBtnPannel);
  t.add("ShowBuyHouseBtn", &LevelManager::ShowBuyHouseBtn);
  t.add("ShowGameOverPannel", &LevelManager::ShowGameOverPannel);
  t.add("AddCash", &LevelManager::AddCash);
  t.add("AdTimer", &LevelManager::AdTimer);
  declare_weapons_methods(t);
  declare_car_methods(t);
}

// ---------------------------------------------------------------------- pause menu

// The whole game stops through the time scale; the residents are not told.
void LevelManager::PauseBtnClick() {
  engine::set_time_scale(0);
  if (IronSourceSdk* ads = sdk()) {
    ads->ShowInterstitial();
    ads->ShowBigNativeBottomRight();
  }
}

void LevelManager::ResumeBtnClick() {
  engine::set_time_scale(1);
  if (IronSourceSdk* ads = sdk()) ads->CloseBigNative();
}

void LevelManager::ReStartbtnClick() {
  engine::set_time_scale(1);
  if (IronSourceSdk* ads = sdk()) ads->CloseBigNative();
  engine::World& world = engine::World::current();
  world.load_scene(world.active_scene_index());
}

void LevelManager::HomebtnClick() {
  engine::set_time_scale(1);
  if (IronSourceSdk* ads = sdk()) ads->CloseBigNative();
  engine::World::current().load_scene(0);
}

// --------------------------------------------------------------------------- money

void LevelManager::AddCash(int amount) {
  totalMoney += amount;
  UpdateMoney();
}

void LevelManager::AddRewardedCash() {
  rewardedCashGiven_ += kRewardedCash;
  AddCash(kRewardedCash);
}

void LevelManager::OnClickAddCashButton() { IronSourceSdk::PlayVideo(rewarded_cash_action()); }

void LevelManager::ProgressPannelOkBtnClick() {
  ReferanceManager* h = hub();
  if (!h) return;
  show(h->CarControles, isPlayerInCar);
  show(h->playerControles, !isPlayerInCar);
}

// -------------------------------------------------------------------------- house

void LevelManager::ShowBuyHouseBtn(bool value) {
  if (ReferanceManager* h = hub()) show(h->HouseBuyBtn, value);
}

void LevelManager::BuyBtnPannel() {
  ReferanceManager* h = hub();
  if (!h) return;
  GameObject* info = h->HouseInfo.get();
  engine::Text* text = info ? engine::ui::text_in(*info, true) : nullptr;
  if (totalMoney < kHousePrice) {
    if (text) text->set_text("insufficient money");
  } else {
    if (text) text->set_text("You Bought The House");
    show(h->HouseBuyBanner, false);
    IshouseBaught = true;
  }
  show(h->HouseInfo, true);
}

// ----------------------------------------------------------------------- game over

void LevelManager::ShowGameOverPannel() {
  // A final state. A second call (the arrest after a ram-out, say) runs every step again:
  // whatever came back in between is hidden and paused again.
  isGameOver_ = true;

  if (DialogUIManager* display = DialogUIManager::Instance()) display->HideHintText();

  ReferanceManager* h = hub();
  if (h) show(h->InstructionPannel, false);

  if (TogglePause.has_subscribers()) {
    isPaused = true;
    TogglePause.raise(false);
  }

  if (h) {
    show(h->playerControles, false);
    show(h->minimapParent, false);
    if (auto* img = on<engine::Image>(h->crossHair)) img->set_enabled(false);
    show(h->gameOverPannel, true);
  }

  if (IronSourceSdk* ads = sdk()) ads->ShowBigNativeBottomRight();
}

// ------------------------------------------------------------------------ ad timer

engine::Sequence LevelManager::AdTimer() {
  co_await engine::wait_seconds(130);
  co_await engine::wait_seconds(10);

  if (ReferanceManager* h = hub()) show(h->InstructionPannel, false);
  cancel_invoke("hileInstrucetionpanel");

  while (isPoliceFollowing || isNPCFollowing) co_await engine::wait_seconds(1);

  // The countdown and its interstitial run game over or not; only the message panel
  // stays away from the game-over panel.
  if (ReferanceManager* h = hub(); h && !IsGameOver()) show(h->InstructionPannel, true);
  for (int n = 5; n >= 1; --n) {
    // After a game over the panel stays hidden and its text as the game over left it.
    ReferanceManager* h = hub();
    engine::Text* text = IsGameOver() ? nullptr : message_text(h ? h->InstructionPannel.get() : nullptr);
    if (text) {
      text->set_text(LocalizationText::GetLocalizeTextByKey("advertisement in ") + std::to_string(n) +
                     LocalizationText::GetLocalizeTextByKey("  "));
    }
    co_await engine::wait_seconds(1);
  }

  if (ReferanceManager* h = hub()) show(h->InstructionPannel, false);
  if (IronSourceSdk* ads = sdk()) ads->ShowInterstitial();
}
