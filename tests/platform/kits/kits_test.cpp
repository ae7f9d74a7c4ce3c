// Touch controls, the drivable car, tweens, the outline hook and the 3-D label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/touch_controls.h"
#include "platform/kits/tween.h"
#include "platform/physics/physics.h"
#include "platform/render/outline.h"
#include "platform/render/text3d.h"
#include "platform/ui/ui.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {
GameObject* canvas() {
  auto* c = GameObject::create("Canvas");
  c->add_component<Canvas>();
  return c;
}
}  // namespace

TEST(TouchControls, ButtonsTakeFingersThroughTheUiAndKeepTheirStates) {
  Application app;
  auto* run = GameObject::create("RunBtn", canvas());
  auto* button = run->add_component<TouchButton>();
  Lines seen;
  button->entered.add(Delegate<void()>(&seen, [&] { seen.push_back("enter"); }));
  button->pressed.add(Delegate<void()>(&seen, [&] { seen.push_back("down"); }));
  button->released.add(Delegate<void()>(&seen, [&] { seen.push_back("up"); }));
  button->exited.add(Delegate<void()>(&seen, [&] { seen.push_back("exit"); }));

  // The press goes in through the UI, so the finger enters the button before it goes down and
  // lifts before it leaves. That fixes the order of the four lines expected below.
  ui::press(*run);
  EXPECT_TRUE(button->is_pressed());
  app.step_seconds(1);
  EXPECT_NEAR(button->held_seconds(), 1.0, 0.02);
  ui::release(*run);
  EXPECT_FALSE(button->is_pressed());
  EXPECT_EQ(seen, (Lines{"enter", "down", "up", "exit"}));

  // The toggled state is the game's to set, or flips on a tap when asked to.
  EXPECT_FALSE(button->toggled);
  button->toggle_on_tap = true;
  button->tap();
  EXPECT_TRUE(button->toggled);

  // A button that cannot take touches is never pressed; hiding one lets go of it.
  button->interactable = false;
  button->press();
  EXPECT_FALSE(button->is_pressed());
  button->interactable = true;
  button->press();
  // Nothing calls release() here: deactivating the object has to end the press by itself, or a
  // hidden control would stay held.
  run->set_active(false);
  EXPECT_FALSE(button->is_pressed());
}

TEST(TouchControls, StickStaysInsideTheUnitCircleAndSpringsBack) {
  Application app;
  auto* stick = GameObject::create("Stick", canvas())->add_component<TouchStick>();
  // (3, 4) is 5 long, so both axes are divided by 5: the direction stays and the length becomes 1.
  stick->set_axes({3, 4});
  EXPECT_NEAR(stick->horizontal(), 0.6f, 1e-5f);
  EXPECT_NEAR(stick->vertical(), 0.8f, 1e-5f);
  // About 0.54 long, this lies inside the circle, so it comes back unscaled and can be compared
  // exactly.
  stick->set_axes({0.2f, -0.5f});
  EXPECT_EQ(stick->axes(), (Vec2{0.2f, -0.5f}));
  ui::press(stick->game_object());
  EXPECT_TRUE(stick->is_held());
  ui::release(stick->game_object());
  EXPECT_EQ(stick->axes(), (Vec2{0, 0}));
}

TEST(TouchControls, SpriteAnimatorShowsThePressedSpriteWhileHeld) {
  Application app;
  auto* btn = GameObject::create("PickUpBtn", canvas());
  auto* touch = btn->add_component<TouchButton>();
  // Nothing hands the animator its button; being a child of the button's object is the only link
  // between them.
  auto* icon = GameObject::create("Icon", btn)->add_component<ButtonSpriteAnimator>();
  icon->neutral_sprite = Sprite("GrabItems");
  icon->pressed_sprite = Sprite("GrabItemsDown");
  EXPECT_EQ(icon->current_sprite().name, "GrabItems");
  touch->press();
  EXPECT_EQ(icon->current_sprite().name, "GrabItemsDown");
}

namespace {
// app is the first member, so it exists before the constructor body creates any object. The raw
// pointers are set there and own nothing.
struct CarRig {
  Application app;
  GameObject* car;
  CarController* ctl;
  RigidBody* body;
  CarRig() {
    auto* ground = GameObject::create("Road");
    // The road is 1 thick and centred at -0.5, so its top lies at y = 0. The car, 1 high and
    // centred at 0.5, rests on it from the start and has nothing to fall.
    ground->transform().set_position({0, -0.5f, 0});
    ground->add_component<BoxCollider>()->size = {2000, 1, 2000};
    car = GameObject::create("carDrive");
    car->transform().set_position({0, 0.5f, 0});
    car->add_component<BoxCollider>()->size = {2, 1, 4};
    body = car->add_component<RigidBody>();
    ctl = car->add_component<CarController>();
  }
};
}  // namespace

TEST(CarController, PedalsSpeedUpBrakeReverseAndSteerOnlyWhileRolling) {
  CarRig r;
  auto* gas = GameObject::create("Gas", canvas())->add_component<TouchButton>();
  auto* brake = GameObject::create("Brake", canvas())->add_component<TouchButton>();
  r.ctl->gas_pedal = gas;
  r.ctl->brake_pedal = brake;

  // Standing still, steering does not turn the car.
  r.ctl->steer = 1;
  r.app.step_seconds(0.5);
  EXPECT_NEAR(r.car->transform().euler_angles().y, 0.0f, 1e-3f);
  // The run below has to go straight along z, or the position and velocity checks would not hold.
  r.ctl->steer = 0;

  gas->press();
  r.app.step_seconds(1);
  EXPECT_NEAR(r.ctl->speed(), 8.0f, 0.2f);
  r.app.step_seconds(5);
  EXPECT_EQ(r.ctl->speed(), r.ctl->max_speed);
  EXPECT_GT(r.car->transform().position().z, 50.0f);
  EXPECT_NEAR(r.ctl->velocity().z, r.ctl->max_speed, 1e-3f);
  EXPECT_NEAR(r.car->transform().position().y, 0.5f, 1e-3f);  // on the road all along
  gas->release();

  // The brake also reverses. Speed is signed: one second takes it from max_speed to 5, and two
  // more carry it through 0 to -max_reverse_speed, where it is cut off exactly.
  brake->press();
  r.app.step_seconds(1);
  EXPECT_NEAR(r.ctl->speed(), 5.0f, 0.01f);
  r.app.step_seconds(2);
  EXPECT_EQ(r.ctl->speed(), -r.ctl->max_reverse_speed);
  brake->release();

  // The car is still reversing at full speed here, and no step follows: reset() itself must clear
  // both the controller's speed and the body's velocity.
  r.ctl->reset();
  EXPECT_EQ(r.ctl->speed(), 0.0f);
  EXPECT_EQ(r.body->velocity, Vec3::zero());

  // A teleported car stands where it was put, however fast it went before.
  gas->press();
  r.app.step_seconds(2);
  gas->release();
  // No reset() comes first, so teleport() must drop the speed gained from two seconds of gas. The
  // pedal is up by now, or the car would drive off again.
  r.ctl->teleport({100, 0.5f, 100});
  r.app.step_seconds(1);
  EXPECT_EQ(r.car->transform().position(), (Vec3{100, 0.5f, 100}));
}

TEST(CarController, DriveToReachesAPointBehindItAndStops) {
  CarRig r;
  bool reached = false;
  r.ctl->reached.add(Delegate<void()>(&reached, [&] { reached = true; }));
  // The car starts at the origin facing +z, so this point is behind it and to one side, 50 units
  // away.
  Vec3 target{-40, 0, -30};
  r.ctl->drive_to(target);
  // At 60 steps a second this allows 30 seconds; the ASSERT after it tells an arrival from running
  // out of time.
  for (int i = 0; i < 60 * 30 && !r.ctl->arrived(); ++i) r.app.step();
  ASSERT_TRUE(r.ctl->arrived());
  EXPECT_TRUE(reached);
  Vec3 p = r.car->transform().position();
  EXPECT_LE(Vec3::Distance({p.x, 0, p.z}, target), 3.0f);
  // Arriving has to mean standing still: half a second more may not carry the car on past the
  // point.
  r.app.step_seconds(0.5);
  EXPECT_LE(Vec3::Distance(r.car->transform().position(), p), 0.05f);
}

TEST(Tween, MovesAndScalesWithEasingInGameTime) {
  Application app;
  auto* row = GameObject::create("Row");
  auto* bar = GameObject::create("Bar");
  bool done = false;
  Tween::move_local(*row, {10, 20, 0}, 0.5f).set_ease(Ease::OutExpo);
  Tween::scale_x(*bar, 0.5f, 0.5f).on_complete([&] { done = true; });
  // Half of each tween has passed. OutExpo gives 1 - 2^-5, about 0.97, so x is near 9.7; scale_x,
  // with no ease set, is halfway from 1 to 0.5, at 0.75.
  app.step_seconds(0.25);
  EXPECT_GT(row->transform().local_position().x, 9.0f);  // exponential ease-out is mostly there
  EXPECT_NEAR(bar->transform().local_scale().x, 0.75f, 0.02f);
  EXPECT_EQ(bar->transform().local_scale().y, 1.0f);

  // A whole second passes with game time stopped, twice the tweens' length, and neither may
  // finish. Afterwards 0.25 + 0.26 seconds take them past 0.5.
  set_time_scale(0);
  app.step_seconds(1);
  EXPECT_FALSE(done);
  set_time_scale(1);
  app.step_seconds(0.26);
  EXPECT_TRUE(done);
  EXPECT_EQ(row->transform().local_position(), (Vec3{10, 20, 0}));
  EXPECT_EQ(bar->transform().local_scale().x, 0.5f);
  EXPECT_EQ(Tween::count(), 0u);
}

TEST(Tween, EndsQuietlyWithItsObjectOrWhenCancelled) {
  Application app;
  auto* a = GameObject::create("A");
  auto* b = GameObject::create("B");
  int completions = 0;
  Tween::move(*a, {5, 0, 0}, 1).on_complete([&] { ++completions; });
  Tween::Id id = Tween::scale(*b, {2, 2, 2}, 1).on_complete([&] { ++completions; }).id();
  app.step();
  destroy(a);
  Tween::cancel(id);
  EXPECT_FALSE(Tween::is_running(id));
  // Both tweens would have ended within this time, so a count of 0 shows that neither destroying
  // the object nor cancelling by id calls on_complete.
  app.step_seconds(2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::count(), 0u);
  // Each curve must give 0 at the start and 1 at the end, even OutBack, which overshoots 1 on the
  // way.
  for (Ease e : {Ease::Linear, Ease::OutExpo, Ease::InOutQuad, Ease::OutBack, Ease::InOutExpo, Ease::InSine}) {
    EXPECT_NEAR(ease(e, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(ease(e, 1), 1.0f, 1e-5f);
  }
}

TEST(Tween, ANewMoveOrScaleOfAnObjectReplacesTheRunningOne) {
  Application app;
  auto* marker = GameObject::create("Marker");
  int completions = 0;
  Tween::move(*marker, {100, 0, 0}, 1).on_complete([&] { ++completions; });
  Tween::scale(*marker, {2, 2, 2}, 1);
  app.step_seconds(0.5);
  const float halfway = marker->transform().position().x;
  EXPECT_NEAR(halfway, 50, 1);
  // The new move starts from where the old one stands; the scale goes on.
  Tween::move_local(*marker, {0, 0, 0}, 0.5f);
  // Two are left, the new move and the scale; a third would be the old move still pulling at the
  // same position.
  EXPECT_EQ(Tween::count(), 2u);
  // The scale is now 1.1 seconds old and the new move 0.6, so both have ended. The replaced move
  // is dropped without its on_complete.
  app.step_seconds(0.6);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(marker->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(marker->transform().local_scale().x, 2.0f, 1e-4f);
  EXPECT_EQ(Tween::count(), 0u);

  // Value tweens of one object run side by side.
  float a = 0, b = 0;
  Tween::value(*marker, 0, 1, 1, [&](float v) { a = v; });
  Tween::value(*marker, 0, 2, 1, [&](float v) { b = v; });
  app.step_seconds(1.1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
}

TEST(Outline, SwitchingCallsTheHookBeforeAddingAndAfterRemovingTheHighlight) {
  Application app;
  Lines calls;
  // Each line records whether the highlight was lit at the moment of the call, which is how the
  // test sees the order of hook and highlight.
  Outline::set_hook([&](Outline& o, bool on) {
    calls.push_back(o.name() + (on ? " on" : " off") + (o.highlighted() ? " lit" : " dark"));
  });
  auto* ring = GameObject::create("Ring")->add_component<Outline>();
  ring->set_enabled(false);
  ring->set_enabled(true);
  ring->game_object().set_active(false);  // hidden in the bag: the label goes too
  auto* ghost_object = GameObject::create("Ghost");
  // The object is inactive while the component is added, so has_renderers is already false when
  // the outline is first switched on. It then gives no hook calls either way.
  ghost_object->set_active(false);
  auto* ghost = ghost_object->add_component<Outline>();
  ghost->has_renderers = false;
  ghost_object->set_active(true);
  ghost->set_enabled(false);
  // The label goes up before the highlight and comes down after it.
  EXPECT_EQ(calls, (Lines{"Ring on dark", "Ring off dark", "Ring on dark", "Ring off dark"}));
  EXPECT_FALSE(ghost->highlighted());

  // A closed gate stops the outline altogether.
  calls.clear();
  Outline::set_gate([](const Outline& o) { return o.name() != "Ring"; });
  // The component is still enabled, so without the gate this would switch the outline on and call
  // the hook.
  ring->game_object().set_active(true);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(ring->highlighted());
}

TEST(Text3D, HoldsTheTextAndFacesAPoint) {
  Application app;
  auto* label = GameObject::create("objectInfoText")->add_component<Text3D>();
  EXPECT_FALSE(label->visible());
  label->set_text("Golden watch");
  label->color = Color::yellow();
  EXPECT_TRUE(label->visible());
  label->transform().set_position({0, 1, 0});
  // The point is 5 units towards -z at the label's own height, so the label turns without tilting
  // and its forward z becomes -1.
  label->face({0, 1, -5});
  EXPECT_NEAR(label->transform().forward().z, -1.0f, 1e-4f);
}
