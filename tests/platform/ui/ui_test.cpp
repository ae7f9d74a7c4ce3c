// The UI, camera, video, animation and minimap stand-ins: the state they keep and the
// calls they make.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/kits/minimap.h"
#include "platform/render/camera.h"
#include "platform/render/video_player.h"
#include "platform/ui/ui.h"

namespace {

using engine::GameObject;

// Records what reaches it, by name and through pointer callbacks.
class Receiver : public engine::Component, public engine::PointerHandler {
 public:
  // Calls made by name and pointer callbacks write to this one list, so a test can check how the
  // two kinds interleave as well as that each arrived.
  std::vector<std::string> log;
  void Hit() { log.push_back("Hit"); }
  void HitWith(int n) { log.push_back("Hit " + std::to_string(n)); }
  void on_pointer_enter() override { log.push_back("enter"); }
  void on_pointer_down() override { log.push_back("down"); }
  void on_pointer_up() override { log.push_back("up"); }
  void on_pointer_exit() override { log.push_back("exit"); }
  // Persistent bindings and animation events find a method by the string given here, so renaming
  // an entry breaks the tests that pass "Hit" or "HitWith". The pointer callbacks need no entry
  // because they arrive as virtual calls.
  static void declare_methods(engine::MethodTable& t) {
    t.add("Hit", &Receiver::Hit);
    t.add("HitWith", &Receiver::HitWith);
  }
};

// Member order matters: members initialise in the order they are declared, so the application
// exists before the canvas initialiser creates an object, and it is destroyed after the plain
// pointers. Those pointers do not own what they point at.
struct UiScene {
  engine::Application app;
  GameObject* canvas = GameObject::create("Canvas");
  engine::Button* button = nullptr;
  Receiver* receiver = nullptr;
  UiScene() {
    canvas->add_component<engine::Canvas>();
    // Created without a parent, so hiding the canvas or adding a group to it leaves the receiver
    // itself untouched.
    receiver = GameObject::create("receiver")->add_component<Receiver>();
    GameObject* b = GameObject::create("Button", canvas);
    b->add_component<engine::Image>();
    button = b->add_component<engine::Button>();
  }
};

TEST(Button, SceneBindingsRunBeforeRunTimeListenersAndSurviveTheirRemoval) {
  UiScene s;
  // The 7 is stored with the binding and handed to HitWith on each click, which is why the log
  // reads "Hit 7".
  s.button->on_click.add_persistent(s.receiver, "HitWith", 7);
  s.button->on_click.add_listener([&] { s.receiver->log.push_back("listener"); });
  EXPECT_TRUE(s.button->click());
  EXPECT_EQ(s.receiver->log, (std::vector<std::string>{"Hit 7", "listener"}));

  s.receiver->log.clear();
  // Removes the run-time listener but leaves the persistent binding, so "Hit 7" is still expected
  // from the next click.
  s.button->on_click.remove_all_listeners();
  s.button->on_click.add_listener([&] { s.receiver->log.push_back("new listener"); });
  s.button->click();
  EXPECT_EQ(s.receiver->log, (std::vector<std::string>{"Hit 7", "new listener"}));
}

TEST(Button, AListenerMayReplaceTheListenersWhileTheClickRuns) {
  UiScene s;
  int second = 0;
  // This listener empties the very list that is being run. The click has to walk a copy of it, or
  // the removal would cut the walk short or pull in the listener added here.
  s.button->on_click.add_listener([&] {
    s.button->on_click.remove_all_listeners();
    s.button->on_click.add_listener([&] { ++second; });
  });
  s.button->on_click.add_listener([&] { ++second; });
  s.button->click();
  EXPECT_EQ(second, 1);  // the snapshot: the old second listener ran, the new one did not
  // The live list now holds just the new listener, so this click adds one and the count goes from
  // 1 to 2.
  s.button->click();
  EXPECT_EQ(second, 2);
}

// Each case spoils one condition for a click, on the button itself or on its canvas, and is
// checked both through a direct click and through a simulated touch.
TEST(Button, ClicksReachOnlyAShownInteractableButton) {
  struct Case {
    const char* what;
    std::function<void(UiScene&)> set_up;
  };
  const std::vector<Case> cases = {
      {"not interactable", [](UiScene& s) { s.button->interactable = false; }},
      {"switched off", [](UiScene& s) { s.button->set_enabled(false); }},
      {"hidden", [](UiScene& s) { s.button->game_object().set_active(false); }},
      {"parent hidden", [](UiScene& s) { s.canvas->set_active(false); }},
      {"group not interactable", [](UiScene& s) { s.canvas->add_component<engine::CanvasGroup>()->interactable = false; }},
      {"group lets touches through", [](UiScene& s) { s.canvas->add_component<engine::CanvasGroup>()->blocks_raycasts = false; }},
  };
  for (const auto& c : cases) {
    // A fresh scene for each case keeps one case's switch from blocking the click in the next.
    UiScene s;
    // Bound before the case is applied, so an empty log means the click was refused, not that
    // nothing was listening.
    s.button->on_click.add_persistent(s.receiver, "Hit");
    c.set_up(s);
    EXPECT_FALSE(s.button->click()) << c.what;
    // The cases may be refused for different reasons, so the test asks just that the touch was not
    // completed.
    EXPECT_NE(engine::ui::tap(s.button->game_object()), engine::ui::TouchResult::Done) << c.what;
    EXPECT_TRUE(s.receiver->log.empty()) << c.what;
  }
}

TEST(Button, ACopyKeepsItsSceneBindingsPointingIntoTheCopyAndDropsListeners) {
  UiScene s;
  GameObject* row = GameObject::create("Row", s.canvas);
  auto* own = row->add_component<Receiver>();
  GameObject* b = GameObject::create("Action", row);
  auto* button = b->add_component<engine::Button>();
  button->on_click.add_persistent(own, "Hit");           // inside the copied row
  button->on_click.add_persistent(s.receiver, "Hit");    // outside it
  int listened = 0;
  button->on_click.add_listener([&] { ++listened; });

  GameObject* copy = engine::instantiate(*row, s.canvas);
  // The row has a single child, the button, so child 0 of the copy is the copied button.
  auto* copied_button = copy->transform().get_child(0)->game_object().get_component<engine::Button>();
  EXPECT_EQ(copied_button->on_click.persistent_count(), 2);
  EXPECT_EQ(copied_button->on_click.listener_count(), 0);
  copied_button->click();
  // A binding to a component inside the copied row is redirected to the matching component of the
  // copy. The original row's receiver must stay silent, while the receiver outside the row is
  // still shared and gets its call.
  EXPECT_EQ(copy->get_component<Receiver>()->log, (std::vector<std::string>{"Hit"}));
  EXPECT_TRUE(own->log.empty());
  EXPECT_EQ(s.receiver->log, (std::vector<std::string>{"Hit"}));
  EXPECT_EQ(listened, 0);
}

TEST(Button, ABindingWhoseTargetIsGoneIsSkipped) {
  UiScene s;
  s.button->on_click.add_persistent(s.receiver, "Hit");
  // This binding targets the object itself, not its component, so both kinds of target are gone
  // when the click comes.
  s.button->on_click.add_persistent(&s.receiver->game_object(), "Hit");
  engine::World::current().destroy_immediate(&s.receiver->game_object());
  // The result says that the button took the click, not that a binding ran: here both are skipped
  // and it is still true.
  EXPECT_TRUE(s.button->click());
}

TEST(Touch, AFingerDownAndUpRunsThePointerCallbacksAndTheClickInOrder) {
  UiScene s;
  GameObject& b = s.button->game_object();
  // The handler sits on the button and is also the target of its click, so its log shows where the
  // click falls among the pointer callbacks.
  auto* handler = b.add_component<Receiver>();
  s.button->on_click.add_persistent(handler, "Hit");
  // These bindings report to the other receiver, with 1 for down and 2 for up, which keeps their
  // calls apart from the handler's own sequence.
  auto* events = b.add_component<engine::PointerEvents>();
  events->pointer_down.add_persistent(s.receiver, "HitWith", 1);
  events->pointer_up.add_persistent(s.receiver, "HitWith", 2);

  EXPECT_EQ(engine::ui::press(b), engine::ui::TouchResult::Done);
  EXPECT_EQ(handler->log, (std::vector<std::string>{"enter", "down"}));
  // The release delivers up, then the click, then exit. Code that reacts to a click therefore runs
  // before the pointer has left the button.
  EXPECT_EQ(engine::ui::release(b), engine::ui::TouchResult::Done);
  EXPECT_EQ(handler->log, (std::vector<std::string>{"enter", "down", "up", "Hit", "exit"}));
  EXPECT_EQ(s.receiver->log, (std::vector<std::string>{"Hit 1", "Hit 2"}));
}

TEST(Touch, SaysWhyATouchDidNotLand) {
  UiScene s;
  GameObject* label = GameObject::create("Label", s.canvas);
  label->add_component<engine::Text>();
  // The label is shown but has nothing that handles a touch, which is a different answer from
  // being hidden.
  EXPECT_EQ(engine::ui::tap(*label), engine::ui::TouchResult::NoReceiver);
  s.button->game_object().set_active(false);
  EXPECT_EQ(engine::ui::press(s.button->game_object()), engine::ui::TouchResult::Hidden);
  EXPECT_TRUE(engine::ui::is_ui(*label));
  EXPECT_FALSE(engine::ui::is_ui(s.receiver->game_object()));
}

TEST(Text, AllTextsListsShownOnesUnlessAskedForHiddenOnes) {
  UiScene s;
  auto* a = GameObject::create("A", s.canvas)->add_component<engine::Text>();
  auto* b = GameObject::create("B", s.canvas)->add_component<engine::Text>();
  b->game_object().set_active(false);
  // The scene's button has no text of its own, so these two are the whole list, and they are
  // expected in the order they were created.
  EXPECT_EQ(engine::ui::all_texts(false), (std::vector<engine::Text*>{a}));
  EXPECT_EQ(engine::ui::all_texts(true), (std::vector<engine::Text*>{a, b}));
  EXPECT_EQ(engine::ui::text_in(*s.canvas, false), a);
}

TEST(Camera, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  engine::Application app;
  // Each of the first two cameras fails one condition: this one is enabled but has no tag, the
  // next has the tag but is switched off. Both come before the right one, so being created first
  // is not enough.
  auto* other = GameObject::create("other")->add_component<engine::Camera>();
  auto* off = GameObject::create("off")->add_component<engine::Camera>();
  off->game_object().set_tag("MainCamera");
  off->set_enabled(false);
  auto* main = GameObject::create("main")->add_component<engine::Camera>();
  main->game_object().set_tag("MainCamera");
  app.step();
  EXPECT_EQ(engine::Camera::main(), main);
  (void)other;

  // A point straight ahead lands in the middle of the screen; one behind has z < 0.
  main->transform().set_position({0, 0, 0});
  // The expected 960 and 540 are half of a 1920 by 1080 screen, and z carries the distance in
  // front of the camera, here 10.
  engine::Vec3 p = main->world_to_screen_point({0, 0, 10});
  EXPECT_FLOAT_EQ(p.x, 960);
  EXPECT_FLOAT_EQ(p.y, 540);
  EXPECT_FLOAT_EQ(p.z, 10);
  EXPECT_LT(main->world_to_screen_point({0, 0, -10}).z, 0);
  EXPECT_GT(main->world_to_screen_point({1, 1, 10}).x, 960);
}

TEST(VideoPlayer, RaisesTheEndOfClipOnRealTimeEvenWhileTheGameStandsStill) {
  engine::Application app;
  auto* video = GameObject::create("video")->add_component<engine::VideoPlayer>();
  video->length = 0.5;
  int ends = 0;
  video->loop_point_reached.add(engine::Delegate<void(engine::VideoPlayer&)>(&ends, [&](engine::VideoPlayer&) { ++ends; }));
  // With a time scale of 0 game time does not advance, so whatever moves the clip on has to be
  // real time.
  engine::set_time_scale(0);
  video->play();
  app.step_seconds(0.4);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(video->is_playing());
  // 0.4 and 0.2 make 0.6 s, past the clip's 0.5 s, so the end is raised once. The player then
  // stops, and the further second below raises nothing.
  app.step_seconds(0.2);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(video->is_playing());
  app.step_seconds(1);
  EXPECT_EQ(ends, 1);

  video->game_object().set_active(false);
  video->play();  // a hidden player does not start
  EXPECT_FALSE(video->is_playing());
}

TEST(Animator, KeepsParametersAndUsesATriggerUpOnItsTransition) {
  engine::Application app;
  auto* anim = GameObject::create("owner")->add_component<engine::Animator>();
  using Cond = engine::Animator::Condition;
  anim->add_state("Idle");
  // Die1 lasts 1.0 s and then passes to Dead by itself, without a condition.
  anim->add_state("Die1", 1.0, "Dead");
  anim->add_state("Dead");
  // The empty source name lets this transition start from whichever state is current: below it is
  // taken from Walk. Walk is never added as a state, yet the next transition can still enter it.
  anim->add_transition("", "Die1", {Cond{Cond::Kind::Trigger, "Die1"}});
  anim->add_transition("Idle", "Walk", {Cond{Cond::Kind::BoolTrue, "isWalk"}});
  std::vector<std::string> entered;
  anim->state_entered.add(engine::Delegate<void(const std::string&)>(&entered, [&](const std::string& s) { entered.push_back(s); }));

  anim->set_integer("n", 3);
  anim->set_float("playerSpeed", 2.5f);
  EXPECT_EQ(anim->get_integer("n"), 3);
  EXPECT_EQ(anim->get_float("playerSpeed"), 2.5f);
  EXPECT_FALSE(anim->get_bool("never set"));
  EXPECT_EQ(anim->current_state(), "Idle");

  anim->set_bool("isWalk", true);
  app.step();
  EXPECT_EQ(anim->current_state(), "Walk");
  anim->set_trigger("Die1");
  app.step();
  EXPECT_EQ(anim->current_state(), "Die1");
  // The transition uses the trigger up, so it cannot fire twice, but the history keeps its name.
  // The history is therefore the place to look for which trigger was set.
  EXPECT_FALSE(anim->is_trigger_set("Die1"));
  // 1.1 s is longer than the 1.0 s length of Die1, so the move to Dead has happened.
  app.step_seconds(1.1);
  EXPECT_EQ(anim->current_state(), "Dead");
  EXPECT_EQ(entered, (std::vector<std::string>{"Walk", "Die1", "Dead"}));
  EXPECT_EQ(anim->trigger_history(), (std::vector<std::string>{"Die1"}));
}

TEST(Animator, AnAnimationEventCallsByNameOnItsObjectAtItsTimeAndSpeedScalesIt) {
  engine::Application app;
  GameObject* go = GameObject::create("owner");
  auto* receiver = go->add_component<Receiver>();
  auto* anim = go->add_component<engine::Animator>();
  anim->add_state("Attack", 2.0, "Idle");
  anim->add_event("Attack", 0.5, "Hit");
  // At half speed, 0.9 s of play gives 0.45 s of state time, short of the event at 0.5. The next
  // 0.2 s brings it to 0.55 and the event calls Hit once.
  anim->speed = 0.5f;
  anim->play("Attack");
  app.step_seconds(0.9);
  EXPECT_TRUE(receiver->log.empty());
  app.step_seconds(0.2);
  EXPECT_EQ(receiver->log, (std::vector<std::string>{"Hit"}));

  anim->set_enabled(false);  // a switched-off machine stands still
  double t = anim->state_time();
  app.step_seconds(1);
  EXPECT_EQ(anim->state_time(), t);
}

TEST(Minimap, RemovingAnIconDestroysItsPictureAtOnceAndTheMapFollowsItsTarget) {
  engine::Application app;
  GameObject* marked = GameObject::create("house");
  auto* icon = marked->add_component<engine::MinimapIcon>();
  auto* picture = GameObject::create("picture")->add_component<engine::Image>();
  icon->icon_image = picture;
  icon->remove_immediately();
  EXPECT_TRUE(icon->removed());
  // The reference reads as empty with no frame in between, so callers need not wait for the
  // picture to go.
  EXPECT_FALSE(icon->icon_image);
  EXPECT_FALSE(picture->game_object().active_in_hierarchy());
  icon->remove_immediately();  // twice is harmless

  auto* map = GameObject::create("map")->add_component<engine::Minimap>();
  map->set_target(marked);
  EXPECT_EQ(map->target(), marked);
  engine::destroy(marked);
  // The target is read after a frame has passed; the map then reports null, not a pointer to the
  // destroyed object.
  app.step();
  EXPECT_EQ(map->target(), nullptr);
}

}  // namespace
