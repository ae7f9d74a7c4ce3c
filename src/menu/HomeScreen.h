// The menu scene's controller: Play starts a new game and Continue the saved one, each
// only while the internet can be reached. The choice goes to the preference
// "isloadGame" for the town to read; the town then loads in the background with its
// activation held, a Next button shows once the load has nearly finished, and the town
// opens after the player has pressed it. The info button asks the host for an
// interstitial.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

class HomeScreen : public engine::Component {
 public:
  // --- scene data -------------------------------------------------------------------------
  engine::Handle<engine::GameObject> LoadingBg;
  // Carries an animation state machine with the state "Loading".
  engine::Handle<engine::GameObject> LoadingPanel;
  engine::Handle<engine::Button> NextButtonPanel;
  engine::Handle<engine::GameObject> theif;
  engine::Handle<engine::GameObject> TheifHolder;
  engine::Handle<engine::GameObject> LoadGameBtn;
  engine::Handle<engine::GameObject> internetPanel;
  engine::Handle<engine::Button> loadBtn;
  engine::Handle<engine::Button> playBtn;
  // While set, the background load never offers Next.
  bool gameLoad = false;

  // The eleven keys a new game deletes, in the order it deletes them.
  static const std::vector<std::string>& NewGameKeys();

  // --- operations ---------------------------------------------------------------------------
  // Play (0, a new game) and Continue (1).
  void onPlayBtnClick(int i);
  void OnClickNextButton();
  void OnClickInfoButton();
  // The thief's hand-over to its holder, from the thief's animation state.
  void RotatePlayer(engine::Animator* anim);

  // What the player's press set going, for the scenario runner and the tests.
  // Its first frame has run: the menu stands as the player sees it.
  bool isReady() const { return ready_; }
  bool isLoadBegun() const { return isPlayBtnPressed; }
  bool isNextPressed() const { return isToNext; }
  bool isPressAccepted() const { return pressAccepted_; }
  const std::shared_ptr<engine::AsyncOperation>& Load() const { return asyncLoad; }

  void awake() override;
  void on_enable() override;
  void start() override;

  static void declare_methods(engine::MethodTable& t);

 private:
  engine::Sequence BackgroundLoad();

  bool isPlayBtnPressed = false;
  bool isToNext = false;
  std::shared_ptr<engine::AsyncOperation> asyncLoad;
  // A press got past the internet check: the game is on its way, so later presses of
  // Play or Continue change nothing (one choice, one background load).
  bool pressAccepted_ = false;
  bool ready_ = false;
};
