// Cameras: what the game switches on and off and tunes (far clip, clear flags, culling
// mask, field of view). Nothing is rendered; the projection is there for the few parts
// of the game that place UI over a world point.
#pragma once

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  float field_of_view = 60;  // vertical, degrees
  float near_clip_plane = 0.3f;
  float far_clip_plane = 1000;
  ClearFlags clear_flags = ClearFlags::Skybox;
  uint32_t culling_mask = 0xFFFFFFFFu;  // one bit per layer
  float depth = 0;
  // Screen the camera draws to, in pixels.
  int pixel_width = 1920;
  int pixel_height = 1080;

  bool culls_layer(int layer) const { return layer >= 0 && layer < 32 && (culling_mask & (1u << layer)) != 0; }

  // The first enabled camera, shown, on an object tagged "MainCamera"; nothing if none.
  static Camera* main();

  // Pixel position of a world point (x right, y up from the bottom-left) and its depth
  // in front of the camera in z; z is negative for a point behind the camera.
  Vec3 world_to_screen_point(Vec3 world) const;
  // The ray from the camera through a pixel position: its origin and unit direction.
  void screen_point_to_ray(Vec2 screen, Vec3& origin, Vec3& direction) const;
};

const char* to_string(Camera::ClearFlags f);

}  // namespace engine
