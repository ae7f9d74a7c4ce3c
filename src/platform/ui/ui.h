// The UI stand-in: canvases, texts, images, buttons, pointer handlers, canvas groups and
// layout groups. Elements hold the state a player would see (text, sprite, colour,
// shown or not) and raise the calls the game binds to them; nothing is drawn. Showing
// and hiding is the object's own active flag; an Image or Text switched off (component
// disabled) is there but not drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Camera;

// Root of a UI tree. Overlay canvases draw over everything; camera canvases through
// `world_camera` (the item viewer switches the main canvas between the two).
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  RenderMode render_mode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> world_camera;
  int sort_order = 0;
};

// Fades and gates everything below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
};

// Base of everything visible on a canvas.
class Graphic : public Component {
 public:
  Color color = Color::white();
  // Takes part in touches (a hidden graphic with this off lets touches through).
  bool raycast_target = true;
  // The element's rectangle, width and height in pixels.
  Vec2 size{100, 100};
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  Sprite sprite;
  Type type = Type::Simple;
  float fill_amount = 1;  // for filled images, 0 to 1
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string t) {
    text_ = std::move(t);
    ++sets_;
  }
  // How often the text has been set, the same text again included: an observer tells
  // a text shown anew from one left standing.
  uint64_t set_count() const { return sets_; }
  int font_size = 14;

 private:
  std::string text_;
  uint64_t sets_ = 0;
};

// Pointer callbacks for components that react to touches on their own object (the
// run button, hold-to-unlock). A component derives from Component and from this.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void on_pointer_enter() {}
  virtual void on_pointer_down() {}
  virtual void on_pointer_up() {}
  virtual void on_pointer_exit() {}
};

// A clickable button. Clicks reach it only while it is interactable, enabled, shown,
// and every canvas group above it lets touches through.
class Button : public Component {
 public:
  bool interactable = true;
  UiEvent on_click;
  // Runs the click now if the button accepts it; false when it does not.
  bool click();
  bool accepts_touch() const;
  void on_copied(const std::function<Object*(Object*)>& map) override { on_click.remap(map); }
};

// Pointer bindings made in the scene data (pointer down/up of the stuck-car button,
// the unlock button).
class PointerEvents : public Component, public PointerHandler {
 public:
  UiEvent pointer_enter;
  UiEvent pointer_down;
  UiEvent pointer_up;
  UiEvent pointer_exit;
  void on_pointer_enter() override { pointer_enter.invoke(); }
  void on_pointer_down() override { pointer_down.invoke(); }
  void on_pointer_up() override { pointer_up.invoke(); }
  void on_pointer_exit() override { pointer_exit.invoke(); }
  void on_copied(const std::function<Object*(Object*)>& map) override;
};

// Arranges children in a grid once switched on; only the flag and the settings matter.
class GridLayoutGroup : public Component {
 public:
  Vec2 cell_size{100, 100};
  Vec2 spacing{0, 0};
};

// Touch input as a finger makes it, for the scenario runner and tests.
namespace ui {

enum class TouchResult { Done, Hidden, NotInteractable, NoReceiver };
const char* describe(TouchResult r);

// Touches may reach an object only when it is shown and no canvas group above it
// blocks them.
bool can_touch(const GameObject& go);
// Finger down on the object: pointer enter, then pointer down.
TouchResult press(GameObject& go);
// Finger up: pointer up, the button's click (a release on a pressed button is a click),
// then pointer exit.
TouchResult release(GameObject& go);
// Finger down and up at once.
TouchResult tap(GameObject& go);

// Every UI text of the loaded scenes (include_inactive: also hidden ones), in creation
// order.
std::vector<Text*> all_texts(bool include_inactive);
// The first UI text on the object or below it (include_inactive for hidden ones).
Text* text_in(const GameObject& go, bool include_inactive = true);
// True when an object is a UI element: it or an ancestor carries a canvas.
bool is_ui(const GameObject& go);

}  // namespace ui

}  // namespace engine
