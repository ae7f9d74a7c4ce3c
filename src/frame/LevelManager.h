// The town scene's level controller: starts a new or a continued game, runs the car cut
// scene and hands control to the player, shows the numbered instruction messages, raises
// the pause and noise events the residents and police listen to, keeps the flags several
// subsystems share, and turns the police off once the player has sat in his car long
// enough.
//
// One class, several files: LevelManager.cpp holds the start-up, hand-over, messages,
// events and per-frame work; the other groups of operations live in their own files
// (LevelManager_menu.cpp, LevelManager_weapons.cpp, LevelManager_car.cpp,
// residents/LevelManager_police.cpp). A file that adds operations callable by name (button
// bindings, delayed calls) lists them in its own `declare_*_methods`, which
// declare_methods calls.
#pragma once

#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "platform/core/engine.h"

class ReferanceManager;

namespace engine {
class Animator;
class FirstPersonWalker;
}  // namespace engine

class LevelManager : public Singleton<LevelManager> {
 public:
  // Mission components (director, event hub, display) start before the controller: a
  // continued game's hand-over, inside the controller's start, needs their set-up done.
  // Anything ordered below this starts first.
  static constexpr int kExecutionOrder = 100;

  // true: running (resume); false: paused.
  using PauseEvents = void(bool);
  // The noise marker `empty`, already moved to where the noise was made.
  using SoundEvents = void(engine::GameObject*);

  // --- data, in declaration order ----------------------------------------------------
  engine::Event<SoundEvents> SoundPlayed;
  engine::Event<PauseEvents> TogglePause;
  engine::Handle<ReferanceManager> referanceManager;
  bool PickUpBtnState = false;

 private:
  engine::Handle<engine::Animator> playerArmsAnimator;
  engine::Handle<engine::FirstPersonWalker> playerRigidBodyWalker;
  bool isObjectInfoTextVisibal = false;

 public:
  bool isWeaponHold = false;
  bool isPaused = false;
  engine::Handle<engine::GameObject> empty;
  bool isplayerInHouse = false;

 private:
  int weaponNumber = 0;

 public:
  bool isPlayerInCar = false;

 private:
  float policeSoundOfTime = 500;

 public:
  bool isPoliceFollowing = false;
  engine::Handle<engine::GameObject> CurrentDoor;
  bool isNPCFollowing = false;
  bool isplayerOppningLock = false;
  int totalMoney = 0;

 private:
  float timeToPressCarButton = 0;
  engine::Vec3 carPos;

 public:
  bool IshouseBaught = false;

 private:
  int infobtnClick = 0;
  bool isGameOver_ = false;

 public:
  // Set by the game-over step; the message panel shows nothing while it is set (the ad
  // timer still counts down and asks for its interstitial), so no message appears over
  // the game-over panel.
  bool IsGameOver() const { return isGameOver_; }

  // --- engine hooks --------------------------------------------------------------------
  void on_enable() override;
  void start() override;
  void update() override;
  void late_update() override;

  static void declare_methods(engine::MethodTable& t);
  // Names added by the other files of operations.
  static void declare_menu_methods(engine::MethodTable& t);

  // Scene fields of the controller that the game reads and the scene left unset.
  std::vector<std::string> missing_fields() const;

  // --- messages, events and shared operations ------------------------------------------
  // Shows message `i` on the message panel for 8 s; a new one replaces it.
  void ShowInstruction(int i);
  // The text of message `i` (1 to 15; any other number has the default text).
  static const char* InstructionText(int i);
  // Hides the message panel (delayed by name from ShowInstruction).
  void hileInstrucetionpanel();
  // Only while someone listens: isPaused = value, then TogglePause(!value).
  void CallTogglePause(bool value);
  // Only while someone listens: moves `empty` to `pos`, then SoundPlayed(empty).
  void CallSoundPlayed(engine::Vec3 pos);
  // Shows or hides the use button.
  void TogglePickUpRecticle(bool value);
  // The info button: messages 1, 2, 6 in turn.
  void onInfoBtnClick();

  // --- start-up and hand-over --------------------------------------------------------
  void MakeFpsVisibal();
  void RemoveMapLayerFromCamera();
  void LoadPreviousGame();
  void ToggleMapIcons(bool value);
  void UpdateMoney();
  void onSkipBtnClick();
  void endVideo();

  // --- in-game menu, game over, money and ad timer (LevelManager_menu.cpp) ------------
  // The ad timer: once per scene load, begun by the start-up.
  engine::Sequence AdTimer();

  // ==== begin: menu, money, weapons and car operations ==================================
  // (LevelManager_menu.cpp, LevelManager_weapons.cpp, LevelManager_car.cpp; their names
  // callable by name are listed by declare_menu_methods.)

  // Buttons of the pause menu and the game-over panel, bound in the scene data.
  void PauseBtnClick();
  void ResumeBtnClick();
  void ReStartbtnClick();
  void HomebtnClick();
  // Asks the host for a rewarded video; 5000 is added each time one is watched.
  void OnClickAddCashButton();
  // OK of the haul summary: the controls of whatever the player is in come back.
  void ProgressPannelOkBtnClick();
  // The buy-house button: needs 50000 and takes nothing.
  void BuyBtnPannel();
  // The house-purchase trigger shows the buy button while the player stands in it.
  void ShowBuyHouseBtn(bool value);
  // The end of the game (death, arrest, lost countdown, rammed out). A repeat runs the
  // same steps again, the big native ad request included.
  void ShowGameOverPannel();
  // Adds to the player's money and refreshes the money label.
  void AddCash(int amount);
  // What a watched rewarded video gives.
  static constexpr int kRewardedCash = 5000;
  // The watched video's reward: AddCash(kRewardedCash), booked as a reward.
  void AddRewardedCash();
  // All the rewards this controller has given, for checks of the money's books (the
  // money is the cash taken, plus the sales, plus the rewards).
  int RewardedCashGiven() const { return rewardedCashGiven_; }
  // What the house costs (the purchase does not take it).
  static constexpr int kHousePrice = 50000;

  // Weapon button `i`: takes, changes or puts away a weapon; 0 is the flashlight.
  void SelectWeapon(int i);
  // Delayed by name from SelectWeapon.
  void ShowHands();
  void selectFlashLight();
  void checkHandsPosition();
  // The item label on the outlined object (true) or off (false); called by the outline.
  void ToggleTextOnObject(engine::GameObject* target, bool value);
  // Pointer down and up on the hold-to-unlock button: act on the door looked at last.
  void OnPointerDownForLOckOpen();
  void OnPointerUpForLOckOpen();

  // Walking to driving and back.
  void PlayerGetInTheCar();
  void PlayerGetOutFromCar();
  // The stuck-car button: a 3 s press with the car hardly moved lifts it back on a road.
  void PressedCarButtonDown();
  void PressedCarButtonUp();
  void ReSetPos();

  static void declare_weapons_methods(engine::MethodTable& t);
  static void declare_car_methods(engine::MethodTable& t);

 private:
  // Turns the label toward the player after each frame's per-frame work while shown.
  engine::Sequence FaceObjectInfoText();
  engine::SequenceId objectInfoTextTurn_;
  // A stuck-car press is in progress (a release without one is ignored).
  bool carButtonDown_ = false;
  int rewardedCashGiven_ = 0;

 public:
  // ==== end: menu, money, weapons and car operations ====================================

  // --- police dispatch (residents/LevelManager_police.cpp) ----------------------------
  // A crime reported at `pos`: by a house owner (false, false) or by a pedestrian (true,
  // false). Dropped while the policeman is on the scene; otherwise a dispatch starts.
  void CallTheCop(engine::Vec3 pos, bool iscalbyPedestrains, bool isKilled);
  // The dispatch: a random 180 to 300 s of game time after the report, both police cars
  // hurry to `pos` and the policeman waits at the drop-off marker.
  engine::Sequence startPolice(engine::Vec3 pos);
  static constexpr float kPoliceDelayMin = 180;
  static constexpr float kPoliceDelayMax = 300;
  // Every report made, and the last one's position.
  int policeCallCount = 0;
  engine::Vec3 lastCrimePos;

 private:
  // Ends the alarm once the player has sat in his car long enough while followed.
  void OffPoliceSound();

  friend struct LevelManagerTestAccess;
};
