/*
 * Finds the world's main camera and converts between world points and pixels. The result of a
 * search is kept with the world's serial and two version counters, and is reused while all three
 * still match. The two projections undo each other: both work in the camera's own space, with z
 * forward, and take the half-height of the view at depth 1 from the vertical field of view.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/app.h"

namespace engine {

namespace {
// The answer of the last search, good while nothing was made, destroyed, switched or
// retagged in that world since.
struct MainCameraCache {
  uint64_t world = 0;
  uint64_t structure = 0;
  uint64_t activity = 0;
  Handle<Camera> camera;
};
MainCameraCache g_main_camera;
}  // namespace

Camera* Camera::main() {
  World& w = World::current();
  MainCameraCache& m = g_main_camera;
  // A null result is kept too, so a world without a main camera is not searched again on each
  // call.
  if (m.world == w.serial() && m.structure == w.structure_version() && m.activity == w.activity_version()) {
    return m.camera.get();
  }
  Camera* found = nullptr;
  for (auto* c : w.find_objects_of_type<Camera>()) {
    if (c->enabled() && c->compare_tag("MainCamera")) {
      found = c;
      break;
    }
  }
  m = {w.serial(), w.structure_version(), w.activity_version(), Handle<Camera>(found)};
  return found;
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().inverse() * (world - t.position());
  float w = static_cast<float>(pixel_width);
  float h = static_cast<float>(pixel_height);
  float z = local.z;
  // Keeps the divisions below finite for a point in the camera's own plane. The sign survives, and
  // the returned depth is still the unclamped local.z.
  if (std::fabs(z) < 1e-6f) z = z < 0 ? -1e-6f : 1e-6f;
  float half = std::tan(field_of_view * 0.5f * kDeg2Rad);
  float ndc_y = local.y / (z * half);
  float ndc_x = local.x / (z * half * (w / h));
  // Maps -1..1 to 0..size: a point straight ahead has ndc 0, which on a 1920 x 1080 screen is
  // pixel (960, 540).
  return {(ndc_x * 0.5f + 0.5f) * w, (ndc_y * 0.5f + 0.5f) * h, local.z};
}

void Camera::screen_point_to_ray(Vec2 screen, Vec3& origin, Vec3& direction) const {
  const Transform& t = transform();
  float w = static_cast<float>(pixel_width);
  float h = static_cast<float>(pixel_height);
  float half = std::tan(field_of_view * 0.5f * kDeg2Rad);
  float ndc_x = screen.x / w * 2 - 1;
  float ndc_y = screen.y / h * 2 - 1;
  // At depth 1 the view reaches `half` upward: with the default 60 degrees and 1920 x 1080, the
  // top right corner gives about (1.03, 0.58, 1).
  Vec3 local(ndc_x * half * (w / h), ndc_y * half, 1);
  origin = t.position();
  direction = (t.rotation() * local).normalized();
}

const char* to_string(Camera::ClearFlags f) {
  switch (f) {
    case Camera::ClearFlags::Skybox: return "skybox";
    case Camera::ClearFlags::SolidColor: return "solid colour";
    case Camera::ClearFlags::Depth: return "depth";
    case Camera::ClearFlags::Nothing: return "nothing";
  }
  return "?";
}

}  // namespace engine
