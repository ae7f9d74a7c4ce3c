// The loading screen: the intro clip on a full-screen canvas, and the loader that opens
// the town once the clip has played to its end.
#include "menu/loadScene.h"
#include "platform/render/video_player.h"
#include "platform/ui/ui.h"
#include "scenes/town.h"

void build_loader() {
  engine::GameObject* canvas = engine::GameObject::create("LoaderCanvas");
  canvas->add_component<engine::Canvas>();
  engine::GameObject* screen = engine::GameObject::create("IntroVideo", canvas);
  screen->add_component<engine::Image>()->size = engine::Vec2(1920, 1080);
  auto* clip = screen->add_component<engine::VideoPlayer>();
  clip->clip = "intro";
  clip->length = 3;
  clip->play_on_awake = true;
  screen->add_component<loadScene>()->videoPlayer = clip;
}
