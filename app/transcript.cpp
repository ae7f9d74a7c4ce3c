#include "transcript.h"

#include <cmath>
#include <functional>
#include <cstdio>
#include <set>

#include "game_access.h"
#include "platform/ui/ui.h"

namespace townheist {

namespace {

bool in_subtree(const engine::GameObject& go, const engine::GameObject* root) {
  if (!root) return false;
  for (const engine::GameObject* g = &go; g; g = g->parent()) {
    if (g == root) return true;
  }
  return false;
}

bool is_control(const engine::GameObject& go) {
  if (go.get_component<engine::Button>()) return true;
  for (auto& c : go.components()) {
    if (dynamic_cast<engine::PointerHandler*>(c.get())) return true;
  }
  return false;
}

// Panels and buttons: UI objects that a player notices coming and going. Whatever holds
// other UI objects counts as a panel, with or without a picture of its own; lone
// images and labels inside a panel come and go with it and are left out.
bool is_watched(const engine::GameObject& go, const engine::GameObject* message_panel) {
  if (go.is_destroying() || !engine::ui::is_ui(go)) return false;
  if (in_subtree(go, message_panel)) return false;
  if (is_control(go) || go.get_component<engine::Canvas>()) return true;
  return go.transform().child_count() > 0;
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string Transcript::stamp(double game_time) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%6.2f] ", game_time);
  return buf;
}

void Transcript::line(const std::string& text) {
  if (sink_) sink_(stamp(engine::game_time()) + text);
}

engine::GameObject* Transcript::message_panel() {
  for (auto& go : engine::World::current().objects()) {
    if (!go->is_destroying() && go->name() == "InstructionPannel") return go.get();
  }
  return nullptr;
}

namespace {

// The label of a message panel: its first child's text, else the first one in it.
engine::Text* label_of(engine::GameObject* panel) {
  if (!panel) return nullptr;
  engine::Text* t = nullptr;
  if (panel->transform().child_count() > 0) {
    t = panel->transform().get_child(0)->game_object().get_component<engine::Text>();
  }
  return t ? t : engine::ui::text_in(*panel, true);
}

}  // namespace

engine::Text* Transcript::message_text() { return label_of(message_panel()); }

std::string Transcript::current_message() {
  engine::GameObject* panel = message_panel();
  if (!panel || !panel->active_in_hierarchy()) return {};
  engine::Text* t = label_of(panel);
  return t ? t->text() : std::string();
}

std::vector<std::string> Transcript::open_panels() {
  // The panels the transcript tells of as they come and go, outermost first. A plain
  // holder (no picture or fading group of its own, such as the HUD root) that holds such
  // a panel is looked through: its panels say more than it does.
  engine::GameObject* message = message_panel();
  auto is_panel = [message](const engine::GameObject& go) {
    return go.active_in_hierarchy() && is_watched(go, message) && !is_control(go) &&
           !go.get_component<engine::Canvas>();
  };
  auto has_face = [](const engine::GameObject& go) {
    return go.get_component<engine::Graphic>() || go.get_component<engine::CanvasGroup>();
  };
  std::function<bool(const engine::GameObject&)> holds_faced = [&](const engine::GameObject& go) {
    for (engine::Transform* child : go.transform().children()) {
      const engine::GameObject& c = child->game_object();
      if ((is_panel(c) && has_face(c)) || holds_faced(c)) return true;
    }
    return false;
  };
  auto listed = [&](const engine::GameObject& go) { return is_panel(go) && (has_face(go) || !holds_faced(go)); };
  std::vector<std::string> out;
  for (auto& go : engine::World::current().objects()) {
    if (!listed(*go)) continue;
    bool outermost = true;
    for (engine::GameObject* a = go->parent(); a && outermost; a = a->parent()) outermost = !listed(*a);
    if (outermost) out.push_back(go->name());
  }
  return out;
}

void Transcript::scene_loaded(int build_index) {
  auto& world = engine::World::current();
  std::string name = world.scene_name(build_index);
  line("scene: " + (name.empty() ? std::string("scene") : name) + " (" + std::to_string(build_index) + ")");
  take_baseline();
}

void Transcript::take_baseline() {
  ui_objects_.clear();
  texts_.clear();
  message_.clear();
  message_shown_ = false;
  engine::Text* label = message_text();
  message_sets_ = label ? label->set_count() : 0;
  engine::GameObject* panel = message_panel();
  for (auto& go : engine::World::current().objects()) {
    if (is_watched(*go, panel)) ui_objects_[go->instance_id()] = {go.get(), go->active_in_hierarchy()};
  }
  for (engine::Text* t : engine::ui::all_texts(true)) texts_[t->instance_id()] = t->text();
  money_ = game::money();
}

void Transcript::observe() {
  observe_message();
  observe_panels();
  observe_texts();
  observe_money_and_time();
}

void Transcript::observe_message() {
  engine::GameObject* panel = message_panel();
  bool shown = panel && panel->active_in_hierarchy();
  engine::Text* label = label_of(panel);
  std::string text = shown && label ? label->text() : std::string();
  // The same text set again is a message shown anew, with its time starting over.
  const uint64_t sets = label ? label->set_count() : 0;
  if (shown && (!message_shown_ || text != message_ || sets != message_sets_)) {
    line("message: " + text);
  } else if (!shown && message_shown_) {
    line("message hidden");
  }
  message_shown_ = shown;
  message_ = text;
  message_sets_ = sets;
}

void Transcript::observe_panels() {
  engine::GameObject* panel = message_panel();
  std::vector<engine::GameObject*> watched;
  std::set<uint64_t> changed;
  std::map<std::string, int> name_count;
  for (auto& go : engine::World::current().objects()) {
    if (!is_watched(*go, panel)) continue;
    watched.push_back(go.get());
    ++name_count[go->name()];
    auto it = ui_objects_.find(go->instance_id());
    bool shown = go->active_in_hierarchy();
    if (it == ui_objects_.end()) {
      // Made while the game runs (list rows): their labels tell the story.
      ui_objects_[go->instance_id()] = {go.get(), shown};
    } else if (it->second.shown != shown) {
      changed.insert(go->instance_id());
    }
  }
  for (engine::GameObject* go : watched) {
    if (!changed.count(go->instance_id())) continue;
    bool shown = go->active_in_hierarchy();
    ui_objects_[go->instance_id()].shown = shown;
    // Only the outermost panel that changed: its contents came and went with it.
    bool covered = false;
    for (engine::GameObject* a = go->parent(); a && !covered; a = a->parent()) covered = changed.count(a->instance_id()) > 0;
    if (covered) continue;
    std::string name = go->name();
    if (name_count[name] > 1 && go->parent()) name = go->parent()->name() + "/" + name;
    const char* kind = is_control(*go) ? "button" : "panel";
    line(std::string(kind) + (shown ? " shown: " : " hidden: ") + name);
  }
  // Forget what is gone.
  for (auto it = ui_objects_.begin(); it != ui_objects_.end();) {
    if (!it->second.object) {
      it = ui_objects_.erase(it);
    } else {
      ++it;
    }
  }
}

void Transcript::observe_texts() {
  engine::GameObject* panel = message_panel();
  std::optional<int> money = game::money();
  std::set<uint64_t> alive;
  for (engine::Text* t : engine::ui::all_texts(true)) {
    uint64_t id = t->instance_id();
    alive.insert(id);
    const engine::GameObject& go = t->game_object();
    if (in_subtree(go, panel)) continue;
    auto it = texts_.find(id);
    bool visible = t->is_active_and_enabled();
    if (it == texts_.end()) {
      texts_[id] = t->text();
      if (visible && !t->text().empty()) line("text: " + go.name() + " " + in_quotes(t->text()));
      continue;
    }
    if (!visible || it->second == t->text()) continue;
    it->second = t->text();
    // The money label repeats the money line; say it only when the two disagree.
    if (go.name() == "moneyText" && money && t->text() == std::to_string(*money)) continue;
    line("text: " + go.name() + " " + in_quotes(t->text()));
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    it = alive.count(it->first) ? std::next(it) : texts_.erase(it);
  }
}

void Transcript::observe_money_and_time() {
  std::optional<int> money = game::money();
  if (money && money_ && *money != *money_) {
    int delta = *money - *money_;
    line("money: " + std::to_string(*money) + " (" + (delta > 0 ? "+" : "") + std::to_string(delta) + ")");
  }
  money_ = money;
  float scale = engine::time_scale();
  if (std::fabs(scale - time_scale_) > 1e-6f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(scale));
    line(std::string("time scale: ") + buf);
  }
  time_scale_ = scale;
}

}  // namespace townheist
