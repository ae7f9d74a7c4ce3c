// The mission display: the job texts (title panel and job panel), the on-screen target
// marker with its distance, the police countdown label and the success panel. It has no
// per-frame work of its own: the current step drives the marker and the countdown.
#pragma once

#include <functional>
#include <string>

#include "platform/core/engine.h"

class JobMonoBase;

namespace engine {
class Button;
class Camera;
class Image;
class Text;
}  // namespace engine

class DialogUIManager : public engine::Component {
 public:
  // The marker's place for one frame: the screen point it moves to, and its scale.
  struct MarkerPlace {
    float x = 0;
    float y = 0;
    float scale = 1;
  };

  engine::Handle<engine::Image> _TargetIcon;
  engine::Vec3 _TargetPos;
  float _CanvasWeight = 0;
  float _CanvasHeight = 0;
  float _targetIconWeight = 0;
  float _targetIconHeight = 0;
  float _distance_zero = 0;
  // The last display created; nothing when there is none (or it is gone).
  static DialogUIManager* Instance();
  engine::Handle<engine::GameObject> _JobDesriptionPanel;
  engine::Handle<engine::GameObject> _QwestTitlePanel;
  engine::Handle<engine::GameObject> _SuccessPanel;
  engine::Handle<engine::Button> NextButton;
  engine::Handle<engine::Text> _CountDownTimeText;
  engine::Handle<engine::Text> _QwestTitle;
  engine::Handle<engine::Text> _JobTitleText;
  engine::Handle<engine::Text> _JobDesriptionText;
  engine::Handle<engine::Text> _DistanceText;
  engine::Handle<engine::Camera> _CurrentCamera;
  float _MaxTime = 60;
  float oldX1 = 0;
  float oldy1 = 0;

  void ShowHintText(const JobMonoBase* job);
  void HideHintText();
  void ShowTargetIcon();
  void SetTrackJob(bool _Value);
  void SetUIStealItem(engine::Vec3 _Pos);
  void SetUITargetObj(engine::Vec3 _Pos);
  void ChangeRenderedCamera(engine::Camera* _targetCamera);
  void TraceJobUpdate();
  void ShowCountDownUIInit();
  void ResetCountDown();
  // One step of the countdown; true once it has run out (the game is over then).
  bool CountDownTime();
  void ShowSuccessPanel(std::function<void()> _extraClickEvent);
  void TestButton();

  // Where the marker goes for a projected target point: clamped into the screen while
  // the target is in front of the camera (and remembered), else where it last was.
  MarkerPlace PlaceMarker(float x, float y, bool inFront);

  static void declare_methods(engine::MethodTable& t);
  void awake() override;
  void start() override;

 private:
  void ShowQwestJobInit();
};
