// The minimap stand-in: the map that follows a target, and the icons that mark objects
// on it. An icon's on-map picture is an optional UI image whose colour the game sets
// (alpha 0 hides the icon on the map). Nothing is drawn.
#pragma once

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace engine {

// On the object a map icon marks.
class MinimapIcon : public Component {
 public:
  // The icon's picture on the map; may be missing.
  Handle<Image> icon_image;
  // Removes the icon from the map at once (its picture is destroyed), unlike hiding
  // the marked object, which the map notices a frame later.
  void remove_immediately();
  bool removed() const { return removed_; }

 private:
  bool removed_ = false;
};

// The map itself, on the first child of the minimap's root object.
class Minimap : public Component {
 public:
  void set_target(GameObject* go) { target_ = go; }
  GameObject* target() const { return target_.get(); }
  float height = 100;

 private:
  Handle<GameObject> target_;
};

}  // namespace engine
