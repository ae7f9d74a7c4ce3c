/*
 * Keeps the screen size in one application-wide state, which the getters read and set_resolution
 * changes.
 */
#include "platform/render/screen.h"

#include "platform/core/app.h"

namespace engine {

namespace {
struct ScreenSize {
  int width = 1920;
  int height = 1080;
};
ScreenSize& size() { return app().global<ScreenSize>(); }
}  // namespace

int Screen::width() { return size().width; }
int Screen::height() { return size().height; }
void Screen::set_resolution(int width, int height) {
  // Each side is checked by itself: (0, 720) changes only the height.
  if (width > 0) size().width = width;
  if (height > 0) size().height = height;
}

}  // namespace engine
