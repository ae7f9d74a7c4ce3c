// The mesh a UI graphic fills for itself: coloured vertices and triangles, built again
// whenever the graphic has been marked for rebuild.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// A colour as four 8-bit channels.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  static Color32 from(Color c);
  friend bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

struct UIVertex {
  Vec3 position;
  Color32 color;
  Vec2 uv0;
  Vec3 normal;
  Vec3 tangent;
};

// Collects the vertices and triangles of one fill.
class VertexHelper {
 public:
  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  void add_vert(const UIVertex& v) { vertices_.push_back(v); }
  void add_vert(Vec3 position, Color32 color, Vec2 uv0) { vertices_.push_back({position, color, uv0, {}, {}}); }
  void add_triangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  int current_vert_count() const { return static_cast<int>(vertices_.size()); }
  int current_index_count() const { return static_cast<int>(indices_.size()); }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  // Three vertex indices a triangle.
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
