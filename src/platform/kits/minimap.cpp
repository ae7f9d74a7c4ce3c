/*
 * Marks a map icon removed and destroys the object holding its picture, if any.
 */
#include "platform/kits/minimap.h"

#include "platform/core/app.h"

namespace engine {

void MinimapIcon::remove_immediately() {
  removed_ = true;
  if (Image* img = icon_image.get()) destroy(&img->game_object());
  icon_image.reset();
}

}  // namespace engine
