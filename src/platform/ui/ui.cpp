/*
 * Refills the meshes of marked graphics once a frame and turns a simulated finger into pointer
 * calls and button clicks. Two lists held in the app's globals link the parts: marking a graphic
 * queues it for the next rebuild pass, and enabling one with a ray-cast filter enters it in the
 * list that touches consult. Press and release each run the same check first, which looks at
 * visibility, canvas groups and anything drawn over the element before a handler is called. That
 * last test uses the rectangle functions, which carry points between local units, world and
 * screen. Handlers may destroy or disable objects, so handles are resolved again after each round
 * of calls.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app.h"
#include "platform/render/camera.h"

namespace engine {

bool Button::accepts_touch() const {
  return interactable && is_active_and_enabled() && ui::can_touch(game_object());
}

// Asks again at the moment of the click, so a pointer-up handler that has just disabled the button
// or closed a group above it also stops the click.
bool Button::click() {
  if (!accepts_touch()) return false;
  on_click.invoke();
  return true;
}

void PointerEvents::on_copied(const std::function<Object*(Object*)>& map) {
  pointer_enter.remap(map);
  pointer_down.remap(map);
  pointer_up.remap(map);
  pointer_exit.remap(map);
}

// ---------------------------------------------------------------------- graphics

Color32 Color32::from(Color c) {
  // The clamp comes before the cast because a value outside 0 to 255 does not fit the byte. Halves
  // round away from zero: 0.5 gives 127.5 and so 128, while 1.7 is held at 255.
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

namespace {

// Graphics marked for rebuild, filled again once after the frame's after-frame hooks.
struct RebuildQueue {
  std::vector<Handle<Graphic>> pending;
};

// Graphics with a ray-cast filter that have been shown: the only ones a touch asks.
struct FilteredGraphics {
  std::vector<Handle<Graphic>> all;
};

}  // namespace

// Takes the whole queue by swapping it out, so a fill that marks a graphic appends to a fresh list
// instead of the one being walked; that graphic is filled in the next pass. The queued flag drops
// before the fill for the same reason: left on, it would make the new mark return early and be
// lost.
void Graphic::run_rebuilds() {
  auto& queue = app().global<RebuildQueue>();
  std::vector<Handle<Graphic>> now;
  now.swap(queue.pending);
  for (const Handle<Graphic>& h : now) {
    Graphic* g = h.get();
    if (!g) continue;
    g->queued_.on = false;
    // A hidden graphic stays marked and is queued again when it is shown.
    if (g->dirty_ && g->is_active_and_enabled()) g->rebuild();
  }
}

// However often a graphic is marked between two passes, it has one queue entry and gets one fill.
// The pass itself is registered with the current world on demand, by the first mark that finds it
// missing.
void Graphic::set_vertices_dirty() {
  dirty_ = true;
  if (queued_.on) return;
  queued_.on = true;
  World& w = World::current();
  if (!w.has_system("ui.rebuild")) w.add_system(SystemPhase::AfterLateUpdate, "ui.rebuild", [] { run_rebuilds(); });
  app().global<RebuildQueue>().pending.push_back(Handle<Graphic>(this));
}

// A subclass that overrides this must still call it: otherwise showing the graphic does not queue
// its fill, and its filter stays unknown to `touch_blocker`. The search keeps a graphic that is
// hidden and shown repeatedly down to one entry.
void Graphic::on_enable() {
  set_vertices_dirty();
  if (dynamic_cast<RaycastFilter*>(this)) {
    auto& list = app().global<FilteredGraphics>().all;
    Handle<Graphic> self(this);
    if (std::find_if(list.begin(), list.end(), [&](const Handle<Graphic>& h) { return h.get() == this; }) ==
        list.end()) {
      list.push_back(self);
    }
  }
}

// The mark is cleared before the fill, not after, so a graphic that marks itself while filling
// stays marked.
void Graphic::rebuild() {
  dirty_ = false;
  mesh_.clear();
  on_populate_mesh(mesh_);
  ++rebuilds_;
}

// Clears the helper first, so an override that calls this has to add its own vertices afterwards.
// Corners run bottom-left, top-left, top-right, bottom-right, and both triangles share the
// diagonal from 0 to 2. With size 100 by 100 and pivot 0.5, x and y run from -50 to 50.
void Graphic::on_populate_mesh(VertexHelper& vh) {
  vh.clear();
  const Color32 c = Color32::from(color);
  const ui::RectArea r{size, pivot};
  vh.add_vert(Vec3(r.x_min(), r.y_min(), 0), c, Vec2(0, 0));
  vh.add_vert(Vec3(r.x_min(), r.y_max(), 0), c, Vec2(0, 1));
  vh.add_vert(Vec3(r.x_max(), r.y_max(), 0), c, Vec2(1, 1));
  vh.add_vert(Vec3(r.x_max(), r.y_min(), 0), c, Vec2(1, 0));
  vh.add_triangle(0, 1, 2);
  vh.add_triangle(2, 3, 0);
}

namespace ui {

const char* describe(TouchResult r) {
  switch (r) {
    case TouchResult::Done: return "done";
    case TouchResult::Hidden: return "not shown";
    case TouchResult::NotInteractable: return "not interactable";
    case TouchResult::NoReceiver: return "nothing on it takes touches";
    case TouchResult::Blocked: return "caught by an element over it";
  }
  return "?";
}

// One enabled group that refuses is enough, on the object itself or at any height above it; an
// open group nearer the object does not override it. Disabled groups are skipped.
bool can_touch(const GameObject& go) {
  if (!go.active_in_hierarchy()) return false;
  for (const GameObject* g = &go; g; g = g->parent()) {
    for (auto* cg : g->get_components<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      if (!cg->interactable || !cg->blocks_raycasts) return false;
    }
  }
  return true;
}

namespace {

// Pointer handlers on the object that are enabled; gathered first, as a handler may
// change the object's components.
std::vector<Handle<Component>> handlers_of(const GameObject& go) {
  std::vector<Handle<Component>> out;
  for (auto& c : go.components()) {
    if (c->is_destroying() || !c->enabled()) continue;
    if (component_cast<PointerHandler>(c.get())) out.emplace_back(c.get());
  }
  return out;
}

// Each handle is resolved and tested just before its call, since an earlier handler in the same
// round may have destroyed or disabled the next one.
template <class F>
void each_handler(const std::vector<Handle<Component>>& hs, F f) {
  for (auto& h : hs) {
    Component* c = h.get();
    if (!c || !c->is_active_and_enabled()) continue;
    f(*component_cast<PointerHandler>(c));
  }
}

// The order of the tests decides which reason is reported when several apply. A button that
// refuses touches still yields Done if the object also has an enabled pointer handler: the handler
// gets its calls and `click` then declines by itself.
TouchResult check(const GameObject& go) {
  if (!go.active_in_hierarchy()) return TouchResult::Hidden;
  if (!can_touch(go)) return TouchResult::NotInteractable;
  if (touch_blocker(go)) return TouchResult::Blocked;
  auto* b = go.get_component<Button>();
  bool any_handler = !handlers_of(go).empty();
  if (!b && !any_handler) return TouchResult::NoReceiver;
  if (b && !any_handler && !b->accepts_touch()) return TouchResult::NotInteractable;
  return TouchResult::Done;
}

}  // namespace

TouchResult press(GameObject& go) {
  TouchResult r = check(go);
  if (r != TouchResult::Done) return r;
  auto hs = handlers_of(go);
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_enter(); });
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_down(); });
  return TouchResult::Done;
}

// Does not depend on an earlier press. The handlers are gathered once, so one added during pointer
// up gets no exit call, and the object is looked up again before the click because pointer up may
// have destroyed it.
TouchResult release(GameObject& go) {
  TouchResult r = check(go);
  if (r != TouchResult::Done) return r;
  Handle<GameObject> self(&go);
  auto hs = handlers_of(go);
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_up(); });
  if (GameObject* g = self.get()) {
    if (auto* b = g->get_component<Button>()) b->click();
  }
  each_handler(hs, [](PointerHandler& h) { h.on_pointer_exit(); });
  return TouchResult::Done;
}

// If the press hides the object, the release reports Hidden and neither pointer up nor exit is
// sent. If the press destroys it, the tap counts as done.
TouchResult tap(GameObject& go) {
  Handle<GameObject> self(&go);
  TouchResult r = press(go);
  if (r != TouchResult::Done) return r;
  if (GameObject* g = self.get()) return release(*g);
  return TouchResult::Done;
}

std::vector<Text*> all_texts(bool include_inactive) {
  return World::current().find_objects_of_type<Text>(include_inactive);
}

Text* text_in(const GameObject& go, bool include_inactive) {
  return go.get_component_in_children<Text>(include_inactive);
}

bool is_ui(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parent()) {
    if (g->get_component<Canvas>()) return true;
  }
  return false;
}

// ---------------------------------------------------------------------- rectangles

RectArea rect_of(const GameObject& go) {
  if (const Graphic* g = go.get_component<Graphic>()) return {g->size, g->pivot};
  return {Vec2(0, 0), Vec2(0.5f, 0.5f)};
}

namespace {

const Canvas* canvas_of(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parent()) {
    if (const Canvas* c = g->get_component<Canvas>()) return c;
  }
  return nullptr;
}

}  // namespace

// Also null when a camera canvas has no live camera; its elements are then measured like those of
// an overlay.
Camera* event_camera_of(const GameObject& go) {
  const Canvas* c = canvas_of(go);
  if (!c || c->render_mode == Canvas::RenderMode::ScreenSpaceOverlay) return nullptr;
  return c->world_camera.get();
}

Vec2 world_to_screen_point(const Camera* cam, Vec3 world) {
  if (!cam) return {world.x, world.y};
  Vec3 p = cam->world_to_screen_point(world);
  return {p.x, p.y};
}

// Meets the ray with the plane: the distance along it is (position - origin)·normal /
// direction·normal. The divisor nears zero as the plane turns edge-on, hence the early return.
// Without a camera the ray starts far back at the pixel's own x and y.
bool screen_point_to_world_point_in_rectangle(const GameObject& rect, Vec2 screen_point, const Camera* cam,
                                              Vec3& world) {
  Vec3 origin, dir;
  if (cam) {
    cam->screen_point_to_ray(screen_point, origin, dir);
  } else {
    origin = Vec3(screen_point.x, screen_point.y, -1e5f);
    dir = Vec3::forward();
  }
  const Transform& t = rect.transform();
  const Vec3 normal = t.forward();
  const float facing = Vec3::Dot(dir, normal);
  if (std::fabs(facing) < 1e-6f) return false;
  const float along = Vec3::Dot(t.position() - origin, normal) / facing;
  world = origin + dir * along;
  return true;
}

bool screen_point_to_local_point_in_rectangle(const GameObject& rect, Vec2 screen_point, const Camera* cam,
                                              Vec2& local) {
  Vec3 world;
  if (!screen_point_to_world_point_in_rectangle(rect, screen_point, cam, world)) return false;
  Vec3 p = rect.transform().inverse_transform_point(world);
  local = Vec2(p.x, p.y);
  return true;
}

// The edges count as inside. An object without a graphic has a rectangle of no size, so only its
// exact position matches.
bool rectangle_contains_screen_point(const GameObject& rect, Vec2 screen_point, const Camera* cam) {
  Vec2 p;
  if (!screen_point_to_local_point_in_rectangle(rect, screen_point, cam, p)) return false;
  const RectArea r = rect_of(rect);
  return p.x >= r.x_min() && p.x <= r.x_max() && p.y >= r.y_min() && p.y <= r.y_max();
}

Vec2 touch_point_of(const GameObject& go) {
  const RectArea r = rect_of(go);
  const Vec3 centre = go.transform().transform_point(
      Vec3((r.x_min() + r.x_max()) * 0.5f, (r.y_min() + r.y_max()) * 0.5f, 0));
  return world_to_screen_point(event_camera_of(go), centre);
}

namespace {

// Drawing order: canvases by sort order, then the hierarchy depth first (roots by
// creation). A later element is drawn over an earlier one.
std::pair<int, std::vector<uint64_t>> draw_key(const GameObject& go) {
  // The path is gathered from the element upwards and then reversed, so comparison starts at the
  // root. A parent's path is the beginning of its child's and therefore sorts first: {7, 1} < {7,
  // 1, 0} < {7, 2}, where 7 is the root's id and the rest are sibling indices.
  std::vector<uint64_t> path;
  const GameObject* g = &go;
  for (; g->parent(); g = g->parent()) path.push_back(static_cast<uint64_t>(g->transform().sibling_index()));
  path.push_back(g->instance_id());
  std::reverse(path.begin(), path.end());
  const Canvas* c = canvas_of(go);
  return {c ? c->sort_order : 0, path};
}

bool is_ancestor_or_self(const GameObject& maybe, const GameObject& of) {
  for (const GameObject* g = &of; g; g = g->parent()) {
    if (g == &maybe) return true;
  }
  return false;
}

}  // namespace

// Returns the first match in creation order, which need not be the topmost one.
GameObject* touch_blocker(const GameObject& go) {
  const Vec2 point = touch_point_of(go);
  const auto key = draw_key(go);
  auto& list = app().global<FilteredGraphics>().all;
  // Dropping dead handles here is what lets the sort and the loop below use the pointers without
  // null tests.
  std::erase_if(list, [](const Handle<Graphic>& h) { return !h.get(); });
  // In creation order, as the touch would meet them.
  std::vector<Graphic*> candidates;
  for (const Handle<Graphic>& h : list) candidates.push_back(h.get());
  std::sort(candidates.begin(), candidates.end(),
            [](const Graphic* a, const Graphic* b) { return a->instance_id() < b->instance_id(); });
  for (Graphic* g : candidates) {
    auto* filter = dynamic_cast<const RaycastFilter*>(g);
    if (!filter || !g->raycast_target || !g->is_active_and_enabled()) continue;
    GameObject& over = g->game_object();
    if (is_ancestor_or_self(over, go) || !can_touch(over)) continue;
    if (draw_key(over) < key) continue;
    // The touch point is in screen pixels, so it can be tested against an element on another
    // canvas, through that canvas's own camera.
    const Camera* cam = event_camera_of(over);
    if (!rectangle_contains_screen_point(over, point, cam)) continue;
    if (filter->is_raycast_location_valid(point, cam)) return &over;
  }
  return nullptr;
}

}  // namespace ui

}  // namespace engine
