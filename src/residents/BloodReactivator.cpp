/*
 * Gathers handles to the active parts before toggling any, so that switching the root does not
 * disturb the walk and a part destroyed meanwhile is skipped.
 */
#include "residents/BloodReactivator.h"

#include <vector>

namespace {
void collect_active(engine::GameObject& g, std::vector<engine::Handle<engine::GameObject>>& out) {
  // Nothing below an inactive object is active in the hierarchy, so the descent can stop here.
  if (!g.active_in_hierarchy()) return;
  out.emplace_back(&g);
  for (engine::Transform* child : g.transform().children()) collect_active(child->game_object(), out);
}
}  // namespace

void BloodReactivator::PlayBlood() {
  std::vector<engine::Handle<engine::GameObject>> parts;
  collect_active(game_object(), parts);
  for (auto& h : parts) {
    if (engine::GameObject* g = h.get()) {
      g->set_active(false);
      g->set_active(true);
    }
  }
}
