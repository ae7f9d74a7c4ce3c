// The outline highlight on a scene object. Nothing is drawn: switching the component
// on adds the highlight and switching it off removes it, and each switch goes out
// through the application's outline hook, which the game sets to show and hide the
// label of what the player looks at.
#pragma once

#include <functional>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class Outline : public Component {
 public:
  enum class Mode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

  Mode mode = Mode::OutlineAll;
  Color outline_color = Color::white();
  float outline_width = 2.0f;
  // The object has something to outline (scene data). Without renderers the outline
  // neither highlights nor calls the hook.
  bool has_renderers = true;

  // The highlight is on now.
  bool highlighted() const { return highlighted_; }

  // Called with the outline and true just before its highlight is added, and with
  // false just after it is removed. One hook per application; the game sets it.
  using Hook = std::function<void(Outline&, bool)>;
  static void set_hook(Hook hook);
  static const Hook& hook();
  // Asked before either switch: when it answers false the outline does nothing at all
  // (no highlight, no hook). One per application; unset lets every outline act.
  using Gate = std::function<bool(const Outline&)>;
  static void set_gate(Gate gate);

  void on_enable() override;
  void on_disable() override;

 private:
  bool highlighted_ = false;
};

}  // namespace engine
