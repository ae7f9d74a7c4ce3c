// A small town for the loot panels: the hub with the list panel, the item viewer, the
// storage panel, the pawn shop's buttons and desk, the player, the loot owner and a
// level controller (switched off, so that only its calls run), plus helpers that make
// loot and put it into the bag or the hand.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "stealing/StealManager.h"
#include "stealing/LootAudit.h"
#include "stealing/StealableItem.h"

namespace panels_test {

inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every loot object is in exactly one place and the containers agree with their stacks.
inline void ExpectBooksStraight() {
  auto faults = AuditLoot();
  EXPECT_TRUE(faults.empty()) << faults.front();
}


// Listens to the pause event as residents do; `running` holds every value raised.
class PauseListener : public engine::Component {
 public:
  std::vector<bool> running;
  void on_enable() override;
  void on_disable() override;
  void OnPause(bool value) { running.push_back(value); }
};

struct LootKind {
  std::string name;
  int key = 1;
  int weight = 1;
  int price = 100;
  bool showable = false;
};

class Town {
 public:
  // `android`: the host activity is there, so ad requests reach it (and the transcript).
  explicit Town(bool android = false);

  engine::Application app;
  // The transcript.
  std::vector<std::string> lines;
  int Count(const std::string& line) const;
  // Transcript lines that contain `part`.
  int CountContaining(const std::string& part) const;
  ReferanceManager* hub = nullptr;
  LevelManager* level = nullptr;
  StealManager* sm = nullptr;
  PauseListener* residents = nullptr;
  engine::GameObject* lootRoot = nullptr;
  engine::GameObject* world = nullptr;  // where loot lies before it is taken

  // A loot object lying in the world, registered in the hub's list of stealable
  // objects with the unique key "<name>_<index>".
  engine::GameObject* Loot(const LootKind& kind);
  // Makes loot and takes it as the player would (bag or hand).
  engine::GameObject* Take(const LootKind& kind);
  // The loot's stealable component.
  static StealableItem& LootOf(engine::GameObject* go) { return *go->get_component<StealableItem>(); }

  // The shown rows of the list panel, after destroyed ones are gone (end of frame).
  std::vector<engine::GameObject*> Rows(const engine::Handle<engine::GameObject>& parent) const;
  // A row's name and quantity texts.
  static std::string NameOf(engine::GameObject* row);
  static std::string QuantityOf(engine::GameObject* row);
  // Clicks a row's icon (child 0) or its action button (child 3).
  static bool ClickIcon(engine::GameObject* row);
  static bool ClickAction(engine::GameObject* row);
  // Clicks the button on a hub object.
  static bool Click(const engine::Handle<engine::GameObject>& h);

  // The message panel's text ("" while hidden).
  std::string Message() const;
  // Viewer texts (name, quantity, price).
  std::string ViewerText(int child) const;
  // Live copies under the viewer's parent.
  int ViewerCopies() const;

  static bool Shown(const engine::Handle<engine::GameObject>& h) {
    return h.get() && h->active_in_hierarchy();
  }
  int loot_count = 0;
};

}  // namespace panels_test
