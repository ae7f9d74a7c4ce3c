// The screen the game draws to: its size in pixels (1920 x 1080 unless a test or the
// program sets another).
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void set_resolution(int width, int height);
};

}  // namespace engine
