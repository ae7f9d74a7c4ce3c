// The menu's thief figure: its animation clips swing the door open and shut and play
// the door's sounds. A swing lasts 1 s and eases the door toward its target pose.
#pragma once

#include "platform/core/engine.h"

namespace engine {
class AudioSource;
}

class HomeScreenTheif : public engine::Component {
 public:
  engine::Handle<engine::GameObject> door;
  // Rate factors of the opening and the closing swing.
  float speed = 1;
  float Offspeed = 1;
  engine::Handle<engine::AudioSource> DoorOpen;
  engine::Handle<engine::AudioSource> DoorClose;

  // Animation events of the thief's clips.
  void OpenDoor();
  void CloseDoor();
  void AnimationEnd();

  bool isSwinging() const { return startDooRanimation; }
  bool isOpen() const { return isDoorOpen; }

  void update() override;

  static void declare_methods(engine::MethodTable& t);

 private:
  void OffAnimation();

  bool startDooRanimation = false;
  bool isDoorOpen = false;
};
