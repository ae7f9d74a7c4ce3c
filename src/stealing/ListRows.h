// The rows of the loot lists (inventory, sale list, storage box): copies of a template
// row under a parent, reused by their index at every rebuild. A row's children are, in
// order, the icon, the name text, the quantity text and the action button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace listrows {

// The live rows under `parent` (rows already being destroyed do not count), in order.
std::vector<engine::GameObject*> Rows(const engine::GameObject& parent);

// One rebuild of a list: the rows from index `count` on are destroyed at once (they go
// at the end of the frame), and row(i) hands out the i-th row of the rows that were there,
// or a new shown copy of the template. The rows are taken once, so a row the rebuild
// itself destroys does not shift the ones after it.
class RowFiller {
 public:
  RowFiller(engine::GameObject& parent, const engine::GameObject& layout, int count);
  engine::GameObject* row(int index);

 private:
  engine::GameObject& parent_;
  const engine::GameObject& layout_;
  std::vector<engine::GameObject*> rows_;
};

// The parts of a row; any may be missing in a broken template.
struct RowParts {
  engine::Image* icon = nullptr;
  engine::Button* iconButton = nullptr;
  engine::Text* name = nullptr;
  engine::Text* quantity = nullptr;
  engine::Image* actionImage = nullptr;
  engine::Button* actionButton = nullptr;
};
RowParts PartsOf(const engine::GameObject& row);

// Replaces the run-time click handlers of `button` with `fn` alone.
void SetClick(engine::Button* button, std::function<void()> fn);

// Sets a text when the element is there.
void SetText(engine::Text* text, std::string value);

// Child `index` of `go`, or null.
engine::GameObject* ChildAt(const engine::GameObject* go, int index);
// The UI text on child `index` of `go`, or null.
engine::Text* TextAt(const engine::GameObject* go, int index);

}  // namespace listrows
