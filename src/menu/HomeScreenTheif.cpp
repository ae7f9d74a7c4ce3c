/*
 * Swings the door with two flags that the animation events and a delayed call share. OpenDoor or
 * CloseDoor raises startDooRanimation, update eases the door while it is up, and OffAnimation
 * lowers it one second later and flips isDoorOpen.
 */
#include "menu/HomeScreenTheif.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"

void HomeScreenTheif::declare_methods(engine::MethodTable& t) {
  t.add("OpenDoor", &HomeScreenTheif::OpenDoor);
  t.add("CloseDoor", &HomeScreenTheif::CloseDoor);
  t.add("AnimationEnd", &HomeScreenTheif::AnimationEnd);
  // Registered along with the clip events because both swings schedule it by name.
  t.add("OffAnimation", &HomeScreenTheif::OffAnimation);
}

void HomeScreenTheif::update() {
  if (!startDooRanimation) return;
  engine::GameObject* d = door.get();
  if (!d) return;
  // The flag flips only when a swing ends, so during the swing it still tells the old pose: a
  // closed door heads for 50, an open one for -2.
  engine::Quat target = engine::Quat::Euler(0, isDoorOpen ? -2.0f : 50.0f, 0);
  float factor = isDoorOpen ? Offspeed : speed;
  // A share of the remaining turn: 0.02 s at factor 1 covers 2 % of it. The cap keeps a long frame
  // from overshooting.
  float t = std::min(1.0f, engine::delta_time() * factor);
  d->transform().set_local_rotation(engine::Quat::Lerp(d->transform().local_rotation(), target, t));
}

void HomeScreenTheif::OpenDoor() {
  startDooRanimation = true;
  if (engine::AudioSource* s = DoorOpen.get()) s->play();
  invoke("OffAnimation", 1);
}

void HomeScreenTheif::CloseDoor() {
  startDooRanimation = true;
  invoke("OffAnimation", 1);
}

void HomeScreenTheif::OffAnimation() {
  bool wasOpen = isDoorOpen;
  isDoorOpen = !isDoorOpen;
  // The closing sound belongs to the end of the swing, the opening one to its start.
  if (wasOpen) {
    if (engine::AudioSource* s = DoorClose.get()) s->play();
  }
  startDooRanimation = false;
}

void HomeScreenTheif::AnimationEnd() {
  if (auto* anim = get_component<engine::Animator>()) anim->apply_root_motion = false;
}
