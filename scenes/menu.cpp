// The menu scene (build index 0): the host bridge, the menu's controller and its UI
// (Play, Continue, the info button, the loading screen, the Next button and the
// internet panel), and the thief who walks through a door in the background.
//
// The loading screen and the Next button are made hidden (the controller also hides
// them on its first frame). The internet panel's Close button hides the panel again.
#include <memory>

#include "host/IronSourceSdk.h"
#include "menu/AnimationStates.h"
#include "menu/HomeScreen.h"
#include "menu/HomeScreenTheif.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "scenes/scenes.h"
#include "host/AdPlacement.h"
#include "scenes/town.h"

namespace {

// The internet panel's Close button: hides the panel it sits in.
class MenuPanelCloser : public engine::Component {
 public:
  engine::Handle<engine::GameObject> panel;
  void Close() {
    if (engine::GameObject* p = panel.get()) p->set_active(false);
  }
  static void declare_methods(engine::MethodTable& t) { t.add("Close", &MenuPanelCloser::Close); }
};

engine::Button* labelled_button(const std::string& name, engine::GameObject* parent, engine::Component* target,
                                const std::string& method, engine::Value arg, const std::string& label) {
  engine::Button* b = TownBuilder::button(name, parent, target, method, std::move(arg));
  TownBuilder::text(name + "Text", &b->game_object(), label);
  return b;
}

engine::AudioSource* sound(const std::string& name, engine::GameObject* parent, const std::string& clip) {
  auto* s = TownBuilder::object(name, parent)->add_component<engine::AudioSource>();
  s->clip = engine::AudioClip(clip, 1.0f);
  return s;
}

// The thief's walk: in through the door, which he opens and shuts behind him, then a
// turn in which he is handed to his holder, then idle.
void build_thief(HomeScreen* home) {
  using engine::GameObject;
  GameObject* holder = TownBuilder::object("TheifHolder", nullptr, {0, 0, 6});
  GameObject* door = TownBuilder::object("Door", nullptr, {1, 0, 4});
  GameObject* thief = TownBuilder::object("Theif", nullptr, {0, 0, 1});

  auto* anim = thief->add_component<engine::Animator>();
  anim->apply_root_motion = true;
  anim->add_state("Walk", 1.0, "Open");
  anim->add_state("Open", 1.2, "Enter");
  anim->add_state("Enter", 1.0, "Turn");
  anim->add_state("Turn", 1.0, "Idle");
  anim->add_state("Idle");
  anim->add_event("Open", 0.1, "OpenDoor");
  anim->add_event("Enter", 0.5, "CloseDoor");
  anim->add_event("Turn", 0.9, "AnimationEnd");
  anim->add_behaviour("Turn", std::make_unique<AnimationStates>());

  auto* mover = thief->add_component<HomeScreenTheif>();
  mover->door = door;
  mover->DoorOpen = sound("DoorOpen", door, "door open");
  mover->DoorClose = sound("DoorClose", door, "door close");

  home->theif = thief;
  home->TheifHolder = holder;
}

}  // namespace

void build_menu() {
  using engine::GameObject;
  TownBuilder::object("IronSourceSdk")->add_component<IronSourceSdk>();

  auto* home = TownBuilder::object("HomeScreen")->add_component<HomeScreen>();

  GameObject* canvas = TownBuilder::object("MenuCanvas");
  canvas->add_component<engine::Canvas>();
  // The bottom banner comes up 2 s into the menu, as on a phone.
  canvas->add_component<LoadBanner>();

  home->playBtn = labelled_button("PlayBtn", canvas, home, "onPlayBtnClick", 0, "Play");
  engine::Button* cont = labelled_button("LoadGameBtn", canvas, home, "onPlayBtnClick", 1, "Continue");
  home->loadBtn = cont;
  home->LoadGameBtn = &cont->game_object();
  labelled_button("InfoBtn", canvas, home, "OnClickInfoButton", {}, "Info");

  // The loading screen takes no touches: after a press without internet it stays up
  // over Play and Continue, which the player must still reach to try again.
  GameObject* bg = TownBuilder::hidden("LoadingBg", canvas);
  bg->add_component<engine::Image>()->raycast_target = false;
  TownBuilder::image("LoadingBgPicture", bg)->raycast_target = false;
  home->LoadingBg = bg;

  GameObject* loading = TownBuilder::hidden("LoadingPanel", canvas);
  loading->add_component<engine::Image>()->raycast_target = false;
  auto* spinner = loading->add_component<engine::Animator>();
  spinner->add_state("Idle");
  spinner->add_state("Loading");
  TownBuilder::text("LoadingText", loading, "Loading...")->raycast_target = false;
  home->LoadingPanel = loading;

  engine::Button* next = labelled_button("NextButtonPanel", canvas, nullptr, {}, {}, "Next");
  next->game_object().set_active(false);
  home->NextButtonPanel = next;

  GameObject* internet = TownBuilder::hidden("internetPanel", canvas);
  internet->add_component<engine::Image>();
  TownBuilder::text("internetText", internet, "No Internet Connection");
  auto* closer = internet->add_component<MenuPanelCloser>();
  closer->panel = internet;
  labelled_button("InternetCloseBtn", internet, closer, "Close", {}, "Close");
  home->internetPanel = internet;

  build_thief(home);
}
