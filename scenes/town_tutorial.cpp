// The town's help card, offered once: the help button on the in-game UI opens the card,
// whose text types itself before its OK button shows; the screen is dimmed around that
// button, which alone takes touches, and a trail runs along it. OK puts the card away.
// The card has its own canvas, drawn through a UI camera of its own over everything
// else, laid out so that a canvas unit is a screen pixel with (0, 0) at the centre of
// the screen.
#include <cmath>

#include "menu/TrailMove.h"
#include "menu/typeWiter.h"
#include "missions/HighLightTool.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "scenes/town.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Where the camera's half height of 540 pixels spans 540 units at 60 degrees of view.
constexpr float kCanvasDistance = 935.3074f;
// Far below the town, out of every other camera's way.
constexpr Vec3 kCardCamera{0, -2000, 0};

void shows(engine::Button* b, GameObject* panel, bool on) {
  engine::Handle<GameObject> h(panel);
  b->on_click.add_listener([h, on] {
    if (GameObject* g = h.get()) g->set_active(on);
  });
}

engine::Button* sized(engine::Button* b, Vec3 at, Vec2 size) {
  b->game_object().transform().set_local_position(at);
  b->game_object().get_component<engine::Image>()->size = size;
  return b;
}

}  // namespace

void TownBuilder::build_tutorial() {
  if (!hud) return;
  engine::Camera* eye = camera("TutorialCamera", nullptr, kCardCamera);
  eye->culling_mask = 0;  // draws only its canvas
  eye->clear_flags = engine::Camera::ClearFlags::Depth;
  eye->depth = 10;

  GameObject* card = hidden("TutorialCanvas", nullptr, kCardCamera + Vec3(0, 0, kCanvasDistance));
  auto* canvas_of_card = card->add_component<engine::Canvas>();
  canvas_of_card->render_mode = engine::Canvas::RenderMode::ScreenSpaceCamera;
  canvas_of_card->world_camera = eye;
  canvas_of_card->sort_order = 10;

  engine::Text* story = text("TutorialText", card, "Your bag holds what you steal. Tap OK to go on.");
  engine::Button* ok = sized(button("TutorialOkBtn", card), Vec3(-100, -240, 0), Vec2(200, 80));
  shows(ok, card, false);
  ok->game_object().set_active(false);
  auto* writer = story->game_object().add_component<typeWiter>();
  writer->textReal = story;
  writer->okBtn = &ok->game_object();

  GameObject* line = object("TutorialTrail", card);
  auto* trail = line->add_component<engine::TrailRenderer>();
  trail->time = 0.5f;
  auto* follow = line->add_component<TrailMove>();
  follow->_trailRenderer = trail;
  follow->_targetObj = &ok->game_object();
  follow->isFollowUI = false;
  engine::Button* more = sized(button("TutorialMoreBtn", card), Vec3(160, -240, 0), Vec2(200, 80));
  shows(more, card, false);

  // Drawn last, over the card's buttons: only the OK button shows through its hole.
  GameObject* dim = object("TutorialHighlight", card);
  auto* tool = dim->add_component<HighLightTool>();
  tool->size = Vec2(1920, 1080);
  tool->color = engine::Color(0, 0, 0, 0.6f);
  tool->CurrentCamera = eye;
  tool->SetHighLightTarget(&ok->game_object());

  engine::Button* help = button("HelpBtn", hud);
  shows(help, card, true);
  shows(help, &help->game_object(), false);
}
