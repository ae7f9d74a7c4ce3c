/*
 * Rebuilds lists from a template row while reusing the rows already there. A rebuild creates a
 * RowFiller with the number of rows wanted and asks it for each row by index; PartsOf, SetText and
 * SetClick then fill the row and accept missing parts.
 */
#include "stealing/ListRows.h"

namespace listrows {

std::vector<engine::GameObject*> Rows(const engine::GameObject& parent) {
  std::vector<engine::GameObject*> out;
  for (engine::Transform* ch : parent.transform().children()) {
    // Destruction takes effect at the end of the frame, so a second rebuild in the same frame
    // still meets the old rows; skipping them keeps the indexes right.
    if (!ch->game_object().is_destroying()) out.push_back(&ch->game_object());
  }
  return out;
}

RowFiller::RowFiller(engine::GameObject& parent, const engine::GameObject& layout, int count)
    : parent_(parent), layout_(layout), rows_(Rows(parent)) {
  // With five rows and a count of 3, rows 3 and 4 are destroyed and dropped from the list; a
  // negative count keeps none.
  const size_t keep = count < 0 ? 0 : static_cast<size_t>(count);
  for (size_t i = keep; i < rows_.size(); ++i) engine::destroy(rows_[i]);
  if (rows_.size() > keep) rows_.resize(keep);
}

engine::GameObject* RowFiller::row(int index) {
  if (index < 0) return nullptr;
  // Asking past the end adds all the rows up to index, so none is skipped.
  while (rows_.size() <= static_cast<size_t>(index)) {
    engine::GameObject* copy = engine::instantiate(layout_, &parent_);
    copy->set_active(true);
    rows_.push_back(copy);
  }
  return rows_[static_cast<size_t>(index)];
}

engine::GameObject* ChildAt(const engine::GameObject* go, int index) {
  if (!go) return nullptr;
  engine::Transform* t = go->transform().get_child(index);
  return t ? &t->game_object() : nullptr;
}

engine::Text* TextAt(const engine::GameObject* go, int index) {
  engine::GameObject* child = ChildAt(go, index);
  return child ? child->get_component<engine::Text>() : nullptr;
}

RowParts PartsOf(const engine::GameObject& row) {
  RowParts p;
  if (engine::GameObject* icon = ChildAt(&row, 0)) {
    p.icon = icon->get_component<engine::Image>();
    p.iconButton = icon->get_component<engine::Button>();
  }
  if (engine::GameObject* name = ChildAt(&row, 1)) p.name = name->get_component<engine::Text>();
  if (engine::GameObject* qty = ChildAt(&row, 2)) p.quantity = qty->get_component<engine::Text>();
  if (engine::GameObject* action = ChildAt(&row, 3)) {
    p.actionImage = action->get_component<engine::Image>();
    p.actionButton = action->get_component<engine::Button>();
  }
  return p;
}

void SetClick(engine::Button* button, std::function<void()> fn) {
  if (!button) return;
  button->on_click.remove_all_listeners();
  button->on_click.add_listener(std::move(fn));
}

void SetText(engine::Text* text, std::string value) {
  if (text) text->set_text(std::move(value));
}

}  // namespace listrows
