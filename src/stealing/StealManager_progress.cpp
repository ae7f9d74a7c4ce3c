// The haul summary: the loot stored in the car, shown once the hand and bag are empty.
// The rows fly in one after the other, box stacks first, then the money bar fills.
#include <string>
#include <vector>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/kits/tween.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "stealing/ListRows.h"
#include "stealing/StealManager.h"
#include "stealing/loot_panels.h"

using engine::GameObject;
using engine::Vec3;

namespace {

using loot_panels::hub;
using loot_panels::show;

// Layout of the summary, in the panel's canvas units: rows start off to the right,
// then settle in two columns, one line every 145 below the first height.
constexpr float kOffscreenX = 1600;
constexpr float kLeftX = -474;
constexpr float kRightX = 500;
constexpr float kFirstY = 16;
constexpr float kLineStep = 145;
constexpr float kRowScale = 0.8f;
constexpr double kRowGap = 0.5;
constexpr float kBarSeconds = 0.5f;

}  // namespace

void StealManager::ShowProgress() {
  if (!isShownItemPlaceEmpty || itemsInBag.Count() != 0) return;
  ReferanceManager* h = hub();
  if (!h) return;
  show(h->progressPanel, true);
  show(h->minimapParent, false);
  start_coroutine(playAnimation());
}

engine::Sequence StealManager::playAnimation() {
  ReferanceManager* h = hub();
  if (!h) co_return;
  if (GameObject* bar = h->progressBarFill.get()) bar->transform().set_local_scale(Vec3(0, 1, 1));
  show(h->minimapParent, false);
  show(h->playerControles, false);
  show(h->crossHair, false);

  GameObject* content = h->progressContent.get();
  GameObject* layout = h->progressItemLayout.get();
  if (content && layout) {
    std::vector<const Item*> stacks;
    for (const auto& [key, stack] : itemsCarBox) stacks.push_back(&stack);
    for (const auto& [key, stack] : itemsCarTrunk) stacks.push_back(&stack);

    listrows::RowFiller rows(*content, *layout, static_cast<int>(stacks.size()));
    int i = 0;
    float posY = kFirstY;
    for (const Item* stack : stacks) {
      GameObject* row = rows.row(i);
      // Named after its stack, as the other loot lists' rows are.
      row->set_name(stack->itemName);
      ++i;
      row->transform().set_local_scale(Vec3(kRowScale, kRowScale, 1));
      if (i % 2 == 0) posY -= kLineStep;
      row->transform().set_local_position(Vec3(kOffscreenX, posY, 0));
      listrows::RowParts parts = listrows::PartsOf(*row);
      if (parts.icon) parts.icon->sprite = stack->itemIcon;
      listrows::SetText(parts.name, stack->itemName);
      listrows::SetText(parts.quantity, std::to_string(stack->quantity));
    }

    // Rows removed above are still children until the end of the frame: the fly-in
    // counts only the live ones, so a shorter haul does not wait for rows that are gone.
    i = 0;
    posY = kFirstY;
    for (;;) {
      GameObject* target = h->progressContent.get();
      if (!target) break;
      std::vector<GameObject*> live = listrows::Rows(*target);
      if (i >= static_cast<int>(live.size())) break;
      float x = kRightX;
      if (i % 2 == 0) {
        posY -= kLineStep;
        x = kLeftX;
      }
      GameObject* row = live[static_cast<size_t>(i)];
      const float z = row->transform().local_position().z;
      engine::Tween::move_local(*row, Vec3(x, posY, z), 0.5f).set_ease(engine::Ease::OutExpo);
      co_await engine::wait_seconds(kRowGap);
      ++i;
    }
    if (GameObject* target = h->progressContent.get()) {
      if (auto* grid = target->get_component<engine::GridLayoutGroup>()) grid->set_enabled(true);
    }
  }

  if (GameObject* bar = h->progressBarFill.get()) {
    const LevelManager* lm = LevelManager::Instance();
    const int money = lm ? lm->totalMoney : 0;
    const float full = static_cast<float>(static_cast<double>(money) / static_cast<double>(totalCashWeHave));
    engine::Tween::scale_x(*bar, full, kBarSeconds);
  }
  engine::Prefs::set_int("isShownProgress", 1);
}
