/*
 * Shows the mission texts and panels and turns a world position into a moving screen marker. start
 * measures the screen and the icon, and PlaceMarker works from those sizes. The position setters
 * only store _TargetPos; each TraceJobUpdate projects it, gets a place from PlaceMarker and tweens
 * the icon there. The countdown lives in _MaxTime, which CountDownTime lowers and ResetCountDown
 * refills. Widgets are reached through handles, and one that is missing is skipped.
 */
#include "missions/DialogUIManager.h"

#include <cmath>
#include <limits>

#include "frame/LevelManager.h"
#include "frame/ZLogManager.h"
#include "host/IronSourceSdk.h"
#include "missions/GuideManager.h"
#include "missions/JobMonoBase.h"
#include "platform/kits/tween.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"

namespace {

struct DisplaySlot {
  engine::Handle<DialogUIManager> instance;
};

constexpr float kStartTime = 60;
constexpr float kTweenSeconds = 0.2f;

template <class T>
void show(const engine::Handle<T>& h, bool on) {
  if (auto* c = h.get()) {
    // A game object is switched directly, any other type through the object that carries it.
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      c->set_active(on);
    } else {
      c->game_object().set_active(on);
    }
  }
}

void set_text(const engine::Handle<engine::Text>& h, std::string s) {
  if (engine::Text* t = h.get()) t->set_text(std::move(s));
}

}  // namespace

DialogUIManager* DialogUIManager::Instance() { return engine::app().global<DisplaySlot>().instance.get(); }

void DialogUIManager::declare_methods(engine::MethodTable& t) { t.add("TestButton", &DialogUIManager::TestButton); }

void DialogUIManager::awake() { engine::app().global<DisplaySlot>().instance = this; }

void DialogUIManager::start() {
  _CurrentCamera = engine::Camera::main();
  _CanvasWeight = static_cast<float>(engine::Screen::width());
  _CanvasHeight = static_cast<float>(engine::Screen::height());
  if (engine::Image* icon = _TargetIcon.get()) {
    // Half the icon's size is kept; PlaceMarker halves it again for its margin at the screen edge.
    _targetIconWeight = icon->size.x * 0.5f;
    _targetIconHeight = icon->size.y * 0.5f;
  }
  // The distance from the screen's centre to a corner, about 1101 on a 1920 x 1080 screen.
  // PlaceMarker scales the marker against it.
  _distance_zero = std::hypot(_CanvasWeight * 0.5f, _CanvasHeight * 0.5f);
  HideHintText();
}

void DialogUIManager::ShowQwestJobInit() {
  show(_JobDesriptionPanel, true);
  show(_QwestTitlePanel, true);
}

void DialogUIManager::ShowHintText(const JobMonoBase* job) {
  ShowQwestJobInit();
  // Without a job the two panels still open, with whatever texts they held before.
  if (!job) return;
  set_text(_JobTitleText, job->JobTitle);
  set_text(_QwestTitle, job->LevelTitle);
  GuideManager* director = GuideManager::Instance();
  set_text(_JobDesriptionText, director ? director->GetJobContent(job) : std::string());
}

void DialogUIManager::HideHintText() {
  show(_JobDesriptionPanel, false);
  show(_QwestTitlePanel, false);
  show(_CountDownTimeText, false);
  show(_DistanceText, false);
  show(_TargetIcon, false);
  show(_SuccessPanel, false);
}

void DialogUIManager::ShowTargetIcon() {
  show(_DistanceText, true);
  show(_TargetIcon, true);
}

void DialogUIManager::SetTrackJob(bool _Value) { show(_TargetIcon, _Value); }

void DialogUIManager::SetUIStealItem(engine::Vec3 _Pos) { _TargetPos = _Pos; }

// The stored point lies one unit above the given position, and the distance is measured to that
// raised point: a character standing at a target at the origin reads "1M".
void DialogUIManager::SetUITargetObj(engine::Vec3 _Pos) { _TargetPos = _Pos + engine::Vec3(0, 1, 0); }

void DialogUIManager::ChangeRenderedCamera(engine::Camera* _targetCamera) { _CurrentCamera = _targetCamera; }

DialogUIManager::MarkerPlace DialogUIManager::PlaceMarker(float x, float y, bool inFront) {
  if (inFront) {
    // Only a point beyond an edge is moved. On a screen 1920 wide with an icon 100 wide,
    // _targetIconWeight is 50, so x = 2000 becomes 1895 while x = 1910 stays.
    if (x > _CanvasWeight) {
      x = _CanvasWeight - _targetIconWeight * 0.5f;
    } else if (x < 0) {
      x = _targetIconWeight * 0.5f;
    }
    if (y > _CanvasHeight) {
      y = _CanvasHeight - _targetIconHeight * 0.5f;
    } else if (y < 0) {
      y = _targetIconHeight * 0.5f;
    }
    oldX1 = x;
    oldy1 = y;
  } else {
    // The projection of a point behind the camera gives no usable direction, so the marker keeps
    // its last place in front, or 0, 0 if there has been none.
    x = oldX1;
    y = oldy1;
  }
  MarkerPlace place{x, y, 1};
  // Still zero until start has run; the scale then stays 1 and nothing is divided by zero.
  if (_distance_zero > 0) {
    const float from_centre = std::hypot(x - _CanvasWeight * 0.5f, y - _CanvasHeight * 0.5f);
    // Falls from 1 at the centre to 0.5 in a corner. At the middle of the right edge of a 1920 x
    // 1080 screen it is 1 - 960 / 1101 * 0.5, about 0.56.
    place.scale = 1 - (from_centre / _distance_zero) * 0.5f;
  }
  return place;
}

void DialogUIManager::TraceJobUpdate() {
  // The player's camera is not shown yet on the display's first frame of a new game
  // (the cut scene runs): the marker takes the main camera once there is one.
  if (!_CurrentCamera) _CurrentCamera = engine::Camera::main();
  engine::Camera* cam = _CurrentCamera.get();
  engine::Image* icon = _TargetIcon.get();
  if (!cam || !icon) return;
  const engine::Vec3 screen = cam->world_to_screen_point(_TargetPos);
  const engine::Vec3 to_target = (_TargetPos - cam->transform().position()).normalized();
  // A positive dot product means less than 90 degrees between the view direction and the target.
  const bool in_front = engine::Vec3::Dot(cam->transform().forward().normalized(), to_target) > 0;
  const MarkerPlace place = PlaceMarker(screen.x, screen.y, in_front);

  GuideManager* director = GuideManager::Instance();
  engine::GameObject* character = director ? director->m_Character.get() : nullptr;
  // With no director or no character the label reads "0M".
  const double distance = character ? engine::Vec3::Distance(_TargetPos, character->transform().position()) : 0.0;
  // Cut toward zero within the int range: a place farther than that shows the largest.
  const int metres = distance < std::numeric_limits<int>::max() ? static_cast<int>(distance)
                                                                  : std::numeric_limits<int>::max();

  engine::GameObject& marker = icon->game_object();
  engine::Tween::move(marker, {place.x, place.y, 0}, kTweenSeconds);
  engine::Tween::scale(marker, {place.scale, place.scale, place.scale}, kTweenSeconds);
  set_text(_DistanceText, std::to_string(metres) + "M");
}

void DialogUIManager::ShowCountDownUIInit() { show(_CountDownTimeText, true); }

void DialogUIManager::ResetCountDown() {
  _MaxTime = kStartTime;
  show(_CountDownTimeText, false);
}

bool DialogUIManager::CountDownTime() {
  _MaxTime -= engine::delta_time();
  // Zero still counts as running. The label drops the fraction, so 59.98 shows as "59".
  if (_MaxTime >= 0) {
    set_text(_CountDownTimeText, std::to_string(static_cast<int>(_MaxTime)));
    return false;
  }
  ZLogManager::Log("倒计时结束。游戏over");
  if (LevelManager* level = LevelManager::Instance()) level->ShowGameOverPannel();
  // _MaxTime stays below zero, so another call would end the game again; the caller has to stop at
  // true until ResetCountDown has run.
  return true;
}

void DialogUIManager::ShowSuccessPanel(std::function<void()> _extraClickEvent) {
  // Game time stands still while the panel is up; the Next press below starts it again.
  engine::set_time_scale(0);
  show(_SuccessPanel, true);
  engine::Button* next = NextButton.get();
  if (!next) return;
  engine::Handle<DialogUIManager> self(this);
  engine::Handle<engine::Button> button(next);
  // The click may come after the display is gone, so the listener holds handles and checks each
  // one before use.
  next->on_click.add_listener([self, button, extra = std::move(_extraClickEvent)] {
    engine::set_time_scale(1);
    // Runs after the time scale is back at 1 and before the panel closes.
    if (extra) extra();
    // Each showing adds a listener, so they are cleared here; otherwise the next panel's press
    // would run this one's action again.
    if (engine::Button* b = button.get()) b->on_click.remove_all_listeners();
    if (IronSourceSdk* ads = IronSourceSdk::Instance()) ads->CloseBigNative();
    ZLogManager::Log("关闭成功面版");
    if (DialogUIManager* d = self.get()) show(d->_SuccessPanel, false);
  });
}

void DialogUIManager::TestButton() { ZLogManager::Log("testbutton"); }
