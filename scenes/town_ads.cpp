// The ads of the town, as a phone build places them: the bottom banner comes up 2 s into
// the town; the pause menu and the game-over panel (which show the big native ad
// themselves) and the inventory keep it away while they are open, the storage box swaps
// it for the big native ad, and the haul summary moves it to the top.
#include <string>

#include "frame/ReferanceManager.h"
#include "host/AdPlacement.h"
#include "scenes/town.h"

using engine::GameObject;

namespace {

template <class T>
T* put(GameObject* g) {
  if (!g) return nullptr;
  if (auto* c = g->get_component<T>()) return c;
  return g->add_component<T>();
}

GameObject* panel_named(GameObject* canvas, const std::string& name) {
  if (!canvas) return nullptr;
  engine::Transform* t = canvas->transform().find(name);
  return t ? &t->game_object() : nullptr;
}

void change(GameObject* panel, ChangeBanner::ChangeType type) {
  if (ChangeBanner* c = put<ChangeBanner>(panel)) c->changeType = type;
}

}  // namespace

void TownBuilder::build_ads() {
  if (!canvas || !hub) return;
  put<LoadBanner>(canvas);
  put<BannerHide>(panel_named(canvas, "PausePannel"));
  put<BannerHide>(hub->gameOverPannel.get());
  put<BannerHide>(hub->inventoryPanel.get());
  change(hub->StoragePannel.get(), ChangeBanner::ChangeType::ToBig);
  change(hub->progressPanel.get(), ChangeBanner::ChangeType::ToTop);
}
