// The tutorial highlight: the hole over its target, when the mesh is rebuilt, and which
// touches the overlay lets through to what lies beneath.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "missions/HighLightTool.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// A camera canvas placed so that one unit of the canvas is one pixel: its plane lies
// where the camera's half height of 540 pixels spans 540 units, so the canvas point
// (x, y) is the screen pixel (960 + x, 540 + y).
const float kDepth = 540.0f / std::tan(30.0f * 3.14159265f / 180.0f);

// Each test builds its own Tutorial, so rebuild counts and clicks start fresh. The scene and click
// lambdas capture `this`, so the struct must stay where it was built. The raw pointers refer to
// objects of the world in `app` and are good only while that scene lives.
struct Tutorial {
  Tutorial() {
    app.world().register_scene(0, "Tutorial", [this] {
      GameObject* eye = GameObject::create("Camera");
      eye->set_tag("MainCamera");
      engine::Camera* cam = eye->add_component<engine::Camera>();
      GameObject* canvas_go = GameObject::create("Canvas");
      canvas_go->transform().set_position(Vec3(0, 0, kDepth));
      auto* canvas = canvas_go->add_component<engine::Canvas>();
      canvas->render_mode = engine::Canvas::RenderMode::ScreenSpaceCamera;
      canvas->world_camera = cam;

      // With a bottom-left pivot the target covers x 200 to 300 and y 100 to 150. Beside starts at
      // x 320, leaving a gap of 20, and both lie inside the overlay's 800 by 600.
      target = button("Target", canvas_go, Vec3(200, 100, 0), Vec2(100, 50), Vec2(0, 0));
      beside = button("Beside", canvas_go, Vec3(320, 100, 0), Vec2(100, 50), Vec2(0, 0));
      // Created after the two buttons, the overlay is the later sibling and lies over them, which
      // the touch test depends on.
      GameObject* over = GameObject::create("Overlay", canvas_go);
      tool = over->add_component<HighLightTool>();
      tool->size = Vec2(800, 600);
      tool->color = engine::Color(0, 0, 0, 0.5f);
      tool->CurrentCamera = cam;
      tool->_TargetRect = target;
      tool->CanClick = true;
    });
    app.world().load_scene_now(0);
    // One frame runs here so that the tests can read the corners and the mesh straight away.
    app.step();
  }

  GameObject* button(const char* name, GameObject* parent, Vec3 local, Vec2 size, Vec2 pivot) {
    GameObject* go = GameObject::create(name, parent);
    go->transform().set_local_position(local);
    auto* image = go->add_component<engine::Image>();
    image->size = size;
    image->pivot = pivot;
    // The listener keeps the bare `name` pointer, so callers must pass a string that outlives the
    // button, such as a literal.
    go->add_component<engine::Button>()->on_click.add_listener([this, name] { clicks.push_back(name); });
    return go;
  }

  // The screen pixel of a canvas point.
  static Vec2 Screen(float x, float y) { return Vec2(960 + x, 540 + y); }
  const engine::Camera* Cam() const { return tool->CurrentCamera.get(); }

  engine::Application app;
  GameObject* target = nullptr;
  GameObject* beside = nullptr;
  HighLightTool* tool = nullptr;
  std::vector<std::string> clicks;
};

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);
}

}  // namespace

TEST(HighLightTool, AHoleCentredOnABottomLeftPivotInAFrameOfEightTriangles) {
  Tutorial t;
  ASSERT_TRUE(t.tool->isValid());
  const std::vector<Vec2> outer = {{-400, -300}, {-400, 300}, {400, 300}, {400, -300}};
  // The hole is centred on the target's position whatever its pivot: 200 ± 50 across and 100 ± 25
  // up. Both corner lists run bottom-left, top-left, top-right, bottom-right.
  const std::vector<Vec2> inner = {{150, 75}, {150, 125}, {250, 125}, {250, 75}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(t.tool->outer()[i], outer[i]);
    ExpectNear(t.tool->inner()[i], inner[i]);
  }
  const engine::VertexHelper& mesh = t.tool->mesh();
  ASSERT_EQ(mesh.current_vert_count(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const engine::UIVertex& v = mesh.vertices()[i];
    ExpectNear(Vec2(v.position.x, v.position.y), i < 4 ? outer[i] : inner[i - 4]);
    EXPECT_EQ(v.position.z, 0.0f);
    // Half opacity becomes 0.5 * 255 = 127.5, rounded up to 128.
    EXPECT_EQ(v.color, (engine::Color32{0, 0, 0, 128}));
  }
  // Vertices 0 to 3 are the outer corners and 4 to 7 the inner ones. Each side of the frame is two
  // triangles: the left one is 0, 1, 4 and 5, 4, 1. Nothing covers the hole itself.
  EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 4, 5, 4, 1, 1, 2, 5, 6, 5, 2, 2, 3, 6, 7, 6, 3, 3, 0, 7, 4, 7, 0}));
}

TEST(HighLightTool, TheMeshIsRebuiltOnlyWhenTheTargetMovesOrResizesByMoreThanTheThreshold) {
  Tutorial t;
  // The target moves close to zero because a float near 200 has steps of about 1.5e-5, too coarse
  // to hold the tiny shifts below.
  t.target->transform().set_local_position(Vec3(0.5f, 0, 0));
  t.app.step();
  const int settled = t.tool->rebuild_count();
  t.app.step_frames(5);
  EXPECT_EQ(t.tool->rebuild_count(), settled) << "nothing changed: no rebuild";

  // A shift of 5e-6 stays under the threshold and 2e-5 passes it, so the two checks bracket its
  // value from both sides.
  t.target->transform().set_local_position(Vec3(0.5f + 5e-6f, 0, 0));
  t.app.step();
  EXPECT_EQ(t.tool->rebuild_count(), settled);
  ExpectNear(t.tool->inner()[0], Vec2(-49.5f, -25));

  t.target->transform().set_local_position(Vec3(0.5f + 2e-5f, 0, 0));
  t.app.step();
  EXPECT_EQ(t.tool->rebuild_count(), settled + 1);

  t.target->get_component<engine::Image>()->size = Vec2(60, 50);
  t.app.step();
  EXPECT_EQ(t.tool->rebuild_count(), settled + 2);
  // The narrower width of 60 moves the left edge to 0.5 - 30, while the bottom stays at -25.
  ExpectNear(t.tool->inner()[0], Vec2(0.5f - 30, -25));

  // A new target, as a scene binding passes it by name, moves the hole on the next frame.
  t.tool->CanClick = false;
  // CanClick was cleared just before, so finding it set afterwards shows that the call itself
  // switches it on.
  ASSERT_TRUE(t.tool->call("SetHighLightTarget", engine::Value(t.beside)));
  EXPECT_TRUE(t.tool->CanClick);
  t.app.step();
  ExpectNear(t.tool->inner()[0], Vec2(270, 75));
}

TEST(HighLightTool, DrawsNothingWithoutCameraTargetOrAnActiveTargetButStillFilters) {
  struct Case {
    const char* name;
    std::function<void(Tutorial&)> change;
    bool valid;
  };
  const Case cases[] = {
      {"no camera", [](Tutorial& t) { t.tool->CurrentCamera = nullptr; }, false},
      {"no target", [](Tutorial& t) { t.tool->_TargetRect = nullptr; }, false},
      {"target switched off", [](Tutorial& t) { t.target->set_active(false); }, false},
      {"target under a hidden parent",
       [](Tutorial& t) {
         GameObject* holder = GameObject::create("Holder", t.target->parent());
         t.target->transform().set_parent(&holder->transform(), true);
         // The target's own active flag stays on here. The tool goes by that flag and not by the
         // parents, so this case still draws.
         holder->set_active(false);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tutorial t;
    const int before = t.tool->rebuild_count();
    c.change(t);
    t.app.step();
    EXPECT_EQ(t.tool->isValid(), c.valid);
    EXPECT_EQ(t.tool->mesh().current_vert_count(), c.valid ? 8 : 0);
    if (!c.valid) {
      EXPECT_EQ(t.tool->rebuild_count(), before + 1) << "the change to not drawn rebuilds once";
    }
    t.app.step_frames(3);
    // Once the mesh has been emptied, further frames without a change must not rebuild it again.
    EXPECT_EQ(t.tool->rebuild_count(), before + (c.valid ? 0 : 1));
    // Filtering does not look at whether anything is drawn.
    EXPECT_TRUE(t.tool->is_raycast_location_valid(Tutorial::Screen(-300, 0), t.Cam()));
  }
}

// True from the filter means the overlay takes the touch, false that it falls through. The area
// let through is the target's real rectangle, 200 to 300 by 100 to 150, so (299, 149) passes
// although the drawn hole ends at x 250.
TEST(HighLightTool, TheFilterLetsTouchesInsideTheTargetThroughWhileCanClickIsSet) {
  Tutorial t;
  const struct {
    Vec2 point;
    bool caught_with_click;
  } cases[] = {
      {Tutorial::Screen(201, 101), false},  // just inside the bottom-left corner
      {Tutorial::Screen(299, 149), false},  // just inside the top-right corner
      {Tutorial::Screen(199, 101), true},   // just left of it
      {Tutorial::Screen(250, 151), true},   // just above it
      {Tutorial::Screen(-300, -200), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    t.tool->CanClick = true;
    EXPECT_EQ(t.tool->is_raycast_location_valid(c.point, t.Cam()), c.caught_with_click);
    t.tool->CanClick = false;
    // With CanClick off every one of these points is caught, those on the target included.
    EXPECT_TRUE(t.tool->is_raycast_location_valid(c.point, t.Cam()));
  }
}

TEST(HighLightTool, ATouchOnTheTargetReachesItAndOneBesideItIsCaught) {
  Tutorial t;
  using engine::ui::TouchResult;
  EXPECT_EQ(engine::ui::tap(*t.target), TouchResult::Done);
  EXPECT_EQ(engine::ui::tap(*t.beside), TouchResult::Blocked);
  EXPECT_EQ(engine::ui::touch_blocker(*t.beside), &t.tool->game_object());
  EXPECT_EQ(t.clicks, std::vector<std::string>{"Target"});

  t.tool->CanClick = false;
  EXPECT_EQ(engine::ui::tap(*t.target), TouchResult::Blocked);

  // Under the overlay only where it lies: a button drawn over it, or outside its
  // rectangle, is not caught; nor is anything once the overlay is hidden.
  GameObject* on_top = t.button("OnTop", t.target->parent(), Vec3(0, 0, 0), Vec2(50, 50), Vec2(0.5f, 0.5f));
  // Far is created last and would lie on top, so it is moved to sibling index 0, beneath the
  // overlay. At x 600 it covers 575 to 625, beyond the overlay's edge at 400, so only its place
  // lets the tap through.
  GameObject* far = t.button("Far", t.target->parent(), Vec3(0, 0, 0), Vec2(50, 50), Vec2(0.5f, 0.5f));
  far->transform().set_sibling_index(0);
  far->transform().set_local_position(Vec3(600, 0, 0));
  EXPECT_EQ(engine::ui::tap(*on_top), TouchResult::Done);
  EXPECT_EQ(engine::ui::tap(*far), TouchResult::Done);
  t.tool->game_object().set_active(false);
  // The same button was blocked above, so the hidden overlay is what makes the difference.
  EXPECT_EQ(engine::ui::tap(*t.beside), TouchResult::Done);
  // Blocked taps leave no entry, so the list holds just the four that got through, in order.
  EXPECT_EQ(t.clicks, (std::vector<std::string>{"Target", "OnTop", "Far", "Beside"}));
}
