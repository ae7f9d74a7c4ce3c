// UI graphics that fill their own mesh on rebuild, and screen points in UI rectangles.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class CountingFill : public engine::Graphic {
 public:
  int fills = 0;

 protected:
  void on_populate_mesh(engine::VertexHelper& vh) override {
    ++fills;
    engine::Graphic::on_populate_mesh(vh);
  }
};

}  // namespace

TEST(GraphicMesh, MarkedGraphicsAreFilledOnceAfterTheFrameAndOnlyWhileShown) {
  engine::Application app;
  app.world().register_scene(0, "S", [] { GameObject::create("G")->add_component<CountingFill>(); });
  app.world().load_scene_now(0);
  auto* g = app.world().find_object_of_type<CountingFill>();
  app.step();
  EXPECT_EQ(g->fills, 1) << "showing marks it";
  g->set_vertices_dirty();
  g->set_vertices_dirty();
  app.step();
  EXPECT_EQ(g->fills, 2);
  app.step_frames(3);
  EXPECT_EQ(g->fills, 2);

  g->game_object().set_active(false);
  g->set_vertices_dirty();
  app.step();
  EXPECT_EQ(g->fills, 2);
  g->game_object().set_active(true);
  app.step();
  EXPECT_EQ(g->fills, 3);

  // The default fill: the rectangle about its pivot, two triangles in 8-bit colour.
  g->size = Vec2(40, 20);
  g->pivot = Vec2(0, 1);
  g->color = engine::Color(1, 0, 0, 1);
  g->rebuild();
  const auto& v = g->mesh().vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].position, Vec3(0, -20, 0));
  EXPECT_EQ(v[2].position, Vec3(40, 0, 0));
  EXPECT_EQ(v[0].color, (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(g->mesh().current_index_count(), 6);
}

TEST(UiRect, ScreenPointsMeetTheRectangleOnItsPlaneThroughTheCamera) {
  engine::Application app;
  app.world().register_scene(0, "S", [] {});
  app.world().load_scene_now(0);
  GameObject* eye = GameObject::create("Eye");
  auto* cam = eye->add_component<engine::Camera>();
  GameObject* panel = GameObject::create("Panel");
  panel->transform().set_position(Vec3(2, 1, 10));
  auto* image = panel->add_component<engine::Image>();
  image->size = Vec2(4, 2);
  image->pivot = Vec2(0, 0);

  // Round trip: a world point of the plane to the screen and back.
  const Vec3 world(3, 2, 10);
  const Vec2 screen = engine::ui::world_to_screen_point(cam, world);
  Vec3 back;
  ASSERT_TRUE(engine::ui::screen_point_to_world_point_in_rectangle(*panel, screen, cam, back));
  EXPECT_NEAR(back.x, 3, 1e-3f);
  EXPECT_NEAR(back.y, 2, 1e-3f);
  EXPECT_NEAR(back.z, 10, 1e-3f);
  Vec2 local;
  ASSERT_TRUE(engine::ui::screen_point_to_local_point_in_rectangle(*panel, screen, cam, local));
  EXPECT_NEAR(local.x, 1, 1e-3f);
  EXPECT_NEAR(local.y, 1, 1e-3f);
  EXPECT_TRUE(engine::ui::rectangle_contains_screen_point(*panel, screen, cam));
  EXPECT_FALSE(engine::ui::rectangle_contains_screen_point(*panel, engine::ui::world_to_screen_point(cam, Vec3(1.9f, 2, 10)), cam));

  // Edge-on to the view: no point, and the answer is left as it was.
  panel->transform().set_euler_angles(Vec3(0, 90, 0));
  back = Vec3(7, 7, 7);
  EXPECT_FALSE(engine::ui::screen_point_to_world_point_in_rectangle(*panel, Vec2(960, 540), cam, back));
  EXPECT_EQ(back, Vec3(7, 7, 7));

  // An overlay (no camera): screen pixels are the world's x and y.
  panel->transform().set_euler_angles(Vec3(0, 0, 0));
  ASSERT_TRUE(engine::ui::screen_point_to_world_point_in_rectangle(*panel, Vec2(5, 6), nullptr, back));
  EXPECT_EQ(back, Vec3(5, 6, 10));
}
