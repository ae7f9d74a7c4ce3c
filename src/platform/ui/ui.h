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
#include "platform/ui/mesh.h"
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

// Base of everything visible on a canvas. A graphic draws a mesh that it fills itself:
// marking it for rebuild has the UI fill it again once, after the frame's after-frame
// hooks, while it is shown and enabled (showing it again marks it).
class Graphic : public Component {
 public:
  Color color = Color::white();
  // Takes part in touches (a hidden graphic with this off lets touches through).
  bool raycast_target = true;
  // The element's rectangle, width and height in pixels.
  Vec2 size{100, 100};
  // The point of the rectangle that sits at the object's position, (0, 0) its
  // bottom-left corner and (1, 1) its top-right one.
  Vec2 pivot{0.5f, 0.5f};

  void set_vertices_dirty();
  bool vertices_dirty() const { return dirty_; }
  // Fills the mesh now (the UI calls this for a graphic marked for rebuild).
  void rebuild();
  // The mesh of the last fill, and how many fills there have been.
  const VertexHelper& mesh() const { return mesh_; }
  int rebuild_count() const { return rebuilds_; }

  void on_enable() override;

 protected:
  // The fill: by default the element's rectangle as two triangles in its colour.
  virtual void on_populate_mesh(VertexHelper& vh);

 private:
  // The UI's pass over the graphics marked since the last one.
  static void run_rebuilds();
  // In the UI's queue; a copied graphic is in no queue.
  struct Queued {
    bool on = false;
    Queued() = default;
    Queued(const Queued&) {}
    Queued& operator=(const Queued&) {
      on = false;
      return *this;
    }
  };
  VertexHelper mesh_;
  bool dirty_ = false;
  Queued queued_;
  int rebuilds_ = 0;
};

// Implemented by a UI component that decides for itself which touches on its object's
// area it takes: false lets a touch at `screen_point` through to what lies beneath.
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool is_raycast_location_valid(Vec2 screen_point, const Camera* event_camera) const = 0;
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

// Blocked: a graphic drawn over the element (one with a ray-cast filter) takes the touch.
enum class TouchResult { Done, Hidden, NotInteractable, NoReceiver, Blocked };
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

// --- UI rectangles and screen points ----------------------------------------------------
// A UI element's rectangle is that of the graphic on its object (size and pivot; none:
// an empty rectangle at its position), in the object's local units, lying in the plane
// of the object facing along its forward axis. Screen points are pixels from the
// bottom-left. A camera of null stands for an overlay canvas, whose world x and y are
// screen pixels.
struct RectArea {
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  // Corners in local units, relative to the object's position.
  float x_min() const { return -pivot.x * size.x; }
  float x_max() const { return (1 - pivot.x) * size.x; }
  float y_min() const { return -pivot.y * size.y; }
  float y_max() const { return (1 - pivot.y) * size.y; }
};
RectArea rect_of(const GameObject& go);
// The camera that touches on this element come through: that of its canvas when the
// canvas is drawn through a camera, else null.
Camera* event_camera_of(const GameObject& go);
Vec2 world_to_screen_point(const Camera* cam, Vec3 world);
// The point of the rectangle's plane under the screen point; false when the plane is
// edge-on to the view (the point is then left unchanged).
bool screen_point_to_world_point_in_rectangle(const GameObject& rect, Vec2 screen_point, const Camera* cam,
                                              Vec3& world);
// The same point in the rectangle's local units, relative to its pivot.
bool screen_point_to_local_point_in_rectangle(const GameObject& rect, Vec2 screen_point, const Camera* cam,
                                              Vec2& local);
bool rectangle_contains_screen_point(const GameObject& rect, Vec2 screen_point, const Camera* cam);
// Where a finger touching the element lands: the centre of its rectangle on screen.
Vec2 touch_point_of(const GameObject& go);
// The shown graphic with a ray-cast filter, drawn over `go`, that takes a touch on it,
// or null. Only filtered graphics (overlays such as a tutorial's) are looked at.
GameObject* touch_blocker(const GameObject& go);

}  // namespace ui

}  // namespace engine
