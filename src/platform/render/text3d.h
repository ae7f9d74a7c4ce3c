// Text placed in the world (the floating name label over loot). Nothing is drawn: the
// component holds the text and its look; the object's transform places and turns it.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class Text3D : public Component {
 public:
  enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                      LowerCenter, LowerRight };

  Color color = Color::white();
  int font_size = 0;
  float character_size = 1.0f;
  Anchor anchor = Anchor::MiddleCenter;

  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }

  // Turns the label toward a world point, keeping it upright.
  void face(Vec3 point);
  // The label is on show: enabled on a shown object with some text.
  bool visible() const { return is_active_and_enabled() && !text_.empty(); }

 private:
  std::string text_;
};

}  // namespace engine
