/*
 * Compares the scene with what the last look remembered and sends a stamped line to the sink for
 * each change it reports. scene_loaded stores a baseline, and observe, called after it, reports
 * differences and updates the stored state. The lists of watched objects and texts are derived
 * from the scene and rebuilt only when the world's structure version moves. They hold pointers
 * into the two maps of remembered state, so lists and maps must be kept in step.
 */
#include "transcript.h"

#include <cmath>
#include <functional>
#include <cstdio>
#include <set>

#include "game_access.h"
#include "platform/ui/ui.h"

namespace townheist {

namespace {

// The root counts as part of its own subtree. A null root gives false, so in a scene without a
// message panel nothing is left out on its account.
bool in_subtree(const engine::GameObject& go, const engine::GameObject* root) {
  if (!root) return false;
  for (const engine::GameObject* g = &go; g; g = g->parent()) {
    if (g == root) return true;
  }
  return false;
}

// Either a Button or another component that handles the pointer makes an object a control, so
// clickable objects without a Button are reported as buttons too.
bool is_control(const engine::GameObject& go) {
  if (go.get_component<engine::Button>()) return true;
  for (auto& c : go.components()) {
    if (engine::component_cast<engine::PointerHandler>(c.get())) return true;
  }
  return false;
}

// Panels and buttons: UI objects that a player notices coming and going. Whatever holds
// other UI objects counts as a panel, with or without a picture of its own; lone
// images and labels inside a panel come and go with it and are left out.
bool is_watched(const engine::GameObject& go, const engine::GameObject* message_panel) {
  if (go.is_destroying() || !engine::ui::is_ui(go)) return false;
  // The message panel and its contents are left out because observe_message reports them;
  // otherwise a message would also produce panel lines.
  if (in_subtree(go, message_panel)) return false;
  if (is_control(go) || go.get_component<engine::Canvas>()) return true;
  return go.transform().child_count() > 0;
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string Transcript::stamp(double game_time) {
  char buf[32];
  // Padded to six characters so that lines align: 3.5 gives "[  3.50] ". Longer times widen the
  // field, as in "[1234.50] ".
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
  // Only the first child itself is asked for a text here; the search through the whole panel is
  // the fallback, for panels whose first child is something else.
  if (panel->transform().child_count() > 0) {
    t = panel->transform().get_child(0)->game_object().get_component<engine::Text>();
  }
  return t ? t : engine::ui::text_in(*panel, true);
}

}  // namespace

engine::Text* Transcript::message_text() { return label_of(message_panel()); }

std::string Transcript::current_message() {
  engine::GameObject* panel = message_panel();
  // A hidden panel keeps its label's old text, so without this test a message no longer on screen
  // would be returned.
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
  // A std::function, because a plain lambda cannot call itself by name. It searches all depths, so
  // a faced panel inside several plain holders is still found.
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
    // Walks up until an ancestor is itself listed. Holders that are looked through are not listed,
    // so a panel directly inside one still counts as outermost.
    for (engine::GameObject* a = go->parent(); a && outermost; a = a->parent()) outermost = !listed(*a);
    if (outermost) out.push_back(go->name());
  }
  return out;
}

void Transcript::scene_loaded(int build_index) {
  auto& world = engine::World::current();
  std::string name = world.scene_name(build_index);
  line("scene: " + (name.empty() ? std::string("scene") : name) + " (" + std::to_string(build_index) + ")");
  // Panels, texts and money present at load become the baseline and give no lines. The time scale
  // is not reset, so a scale changed by the load is still reported at the next look.
  take_baseline();
}

void Transcript::take_baseline() {
  ui_objects_.clear();
  texts_.clear();
  message_.clear();
  // Taken as not shown even if the panel is already up, so the next look prints a message that the
  // scene starts with.
  message_shown_ = false;
  // Clearing the maps above leaves the pointers in the watch lists dangling. This forces a rebuild
  // before observe uses them again.
  lists_valid_ = false;
  panels_valid_ = false;
  engine::Text* label = message_text();
  message_sets_ = label ? label->set_count() : 0;
  engine::GameObject* panel = message_panel();
  for (auto& go : engine::World::current().objects()) {
    if (is_watched(*go, panel)) ui_objects_[go->instance_id()] = {go.get(), go->active_in_hierarchy()};
  }
  for (engine::Text* t : engine::ui::all_texts(true)) texts_[t->instance_id()] = t->text();
  money_ = game::money();
}

void Transcript::refresh_watch_lists() {
  auto& world = engine::World::current();
  // Between structure changes the raw pointers in the lists stay in use, so every rebuild must
  // replace them all, including the panel and its label.
  if (lists_valid_ && lists_version_ == world.structure_version()) return;
  lists_valid_ = true;
  lists_version_ = world.structure_version();
  panel_ = message_panel();
  label_ = label_of(panel_);

  watched_.clear();
  name_count_.clear();
  for (auto& go : world.objects()) {
    if (!is_watched(*go, panel_)) continue;
    ++name_count_[go->name()];
    auto it = ui_objects_.find(go->instance_id());
    if (it == ui_objects_.end()) {
      // Made while the game runs (list rows): their labels tell the story.
      it = ui_objects_.emplace(go->instance_id(), Seen{go.get(), go->active_in_hierarchy()}).first;
    }
    // The address of a std::map entry stays put while other entries are added or erased, so this
    // pointer holds until its own entry goes.
    watched_.push_back({go.get(), &it->second});
  }
  // Forget what is gone.
  for (auto it = ui_objects_.begin(); it != ui_objects_.end();) {
    // The handle tests false once its object is gone. The entries of watched objects, all found
    // alive just now, are kept.
    it = it->second.object ? std::next(it) : ui_objects_.erase(it);
  }

  watched_texts_.clear();
  std::set<uint64_t> alive;
  for (engine::Text* t : engine::ui::all_texts(true)) {
    // Recorded before the message panel's texts are skipped: `texts_` holds strings without
    // handles, so this set is the only way to tell which entries are still in use.
    alive.insert(t->instance_id());
    if (in_subtree(t->game_object(), panel_)) continue;
    auto it = texts_.find(t->instance_id());
    watched_texts_.push_back({t, it == texts_.end() ? nullptr : &it->second});
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    it = alive.count(it->first) ? std::next(it) : texts_.erase(it);
  }
}

void Transcript::observe() {
  // Must come first, since the steps below read the lists, the panel and the label it renews.
  // Money is read once, so the label check and the money line work with the same amount.
  refresh_watch_lists();
  std::optional<int> money = game::money();
  observe_message();
  observe_panels();
  observe_texts(money);
  observe_money_and_time(money);
}

void Transcript::observe_message() {
  engine::GameObject* panel = panel_;
  bool shown = panel && panel->active_in_hierarchy();
  engine::Text* label = label_;
  static const std::string kNone;
  const std::string& text = shown && label ? label->text() : kNone;
  // The same text set again is a message shown anew, with its time starting over.
  const uint64_t sets = label ? label->set_count() : 0;
  // A panel that reappears is reported even with its old text, and so is a new text in a panel
  // that stayed up.
  if (shown && (!message_shown_ || text != message_ || sets != message_sets_)) {
    line("message: " + text);
  } else if (!shown && message_shown_) {
    line("message hidden");
  }
  message_shown_ = shown;
  if (message_ != text) message_ = text;
  message_sets_ = sets;
}

void Transcript::observe_panels() {
  const engine::World::Stamp now = engine::World::current().stamp();
  if (panels_valid_ && panels_seen_ == now) return;
  panels_valid_ = true;
  panels_seen_ = now;
  // All changes are collected before any is printed, because the test for a changed ancestor needs
  // the full set whatever the order of the objects.
  std::set<uint64_t> changed;
  for (auto& w : watched_) {
    if (w.seen->shown != w.object->active_in_hierarchy()) changed.insert(w.object->instance_id());
  }
  if (changed.empty()) return;
  for (auto& w : watched_) {
    engine::GameObject* go = w.object;
    if (!changed.count(go->instance_id())) continue;
    bool shown = go->active_in_hierarchy();
    // Stored before the covered test, or a covered object would count as changed again at a later
    // look. If a panel Shop and its button Buy appear together, both are stored and only "panel
    // shown: Shop" is printed.
    w.seen->shown = shown;
    // Only the outermost panel that changed: its contents came and went with it.
    bool covered = false;
    for (engine::GameObject* a = go->parent(); a && !covered; a = a->parent()) covered = changed.count(a->instance_id()) > 0;
    if (covered) continue;
    std::string name = go->name();
    // Several watched objects can share a name; the parent's name tells them apart, as in
    // "RowA/Buy". Hidden ones count too, so the naming does not depend on what is visible.
    if (name_count_[name] > 1 && go->parent()) name = go->parent()->name() + "/" + name;
    const char* kind = is_control(*go) ? "button" : "panel";
    line(std::string(kind) + (shown ? " shown: " : " hidden: ") + name);
  }
}

void Transcript::observe_texts(std::optional<int> money) {
  for (auto& w : watched_texts_) {
    engine::Text* t = w.text;
    const engine::GameObject& go = t->game_object();
    bool visible = t->is_active_and_enabled();
    // A text first seen after the baseline: it is recorded either way, but printed only if it is
    // visible and not empty.
    if (!w.last) {
      std::string& last = texts_[t->instance_id()];
      last = t->text();
      w.last = &last;
      w.sets = t->set_count();
      if (visible && !t->text().empty()) line("text: " + go.name() + " " + in_quotes(t->text()));
      continue;
    }
    // The count is left alone while the text is hidden, so a change made meanwhile is printed once
    // the text is visible. After a rebuild the count starts at its maximum, which leads to one
    // real comparison.
    if (!visible || w.sets == t->set_count()) continue;
    w.sets = t->set_count();
    if (*w.last == t->text()) continue;
    *w.last = t->text();
    // The money label repeats the money line; say it only when the two disagree.
    if (go.name() == "moneyText" && money && t->text() == std::to_string(*money)) continue;
    line("text: " + go.name() + " " + in_quotes(t->text()));
  }
}

void Transcript::observe_money_and_time(std::optional<int> money) {
  // Needs an amount on both sides. Going from 100 to 150 prints "money: 150 (+50)"; a loss brings
  // its own minus sign from to_string.
  if (money && money_ && *money != *money_) {
    int delta = *money - *money_;
    line("money: " + std::to_string(*money) + " (" + (delta > 0 ? "+" : "") + std::to_string(delta) + ")");
  }
  // Stored even when there is no amount, so money that appears after a gap starts a new baseline
  // without a line.
  money_ = money;
  float scale = engine::time_scale();
  // The small tolerance keeps rounding noise from being printed as a change.
  if (std::fabs(scale - time_scale_) > 1e-6f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(scale));
    line(std::string("time scale: ") + buf);
  }
  time_scale_ = scale;
}

}  // namespace townheist
