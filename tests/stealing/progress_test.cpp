// The haul summary: rows for the car's loot flying into two columns, the money bar,
// and the preference that marks a summary seen to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/prefs.h"
#include "stealing/ListRows.h"
#include "tests/stealing/loot_fixture.h"

using engine::GameObject;
using engine::Vec3;
using loot_test::LootTown;

namespace {

struct Stored {
  int key;
  int quantity;
  bool trunk;
};

// Fills the box and trunk straight away (as a restored game does) with one object a unit.
void Fill(LootTown& t, const std::vector<Stored>& stored) {
  int n = 0;
  for (const Stored& s : stored) {
    for (int u = 0; u < s.quantity; ++u) {
      StealableItem* item = t.Loot({.name = "Loot" + std::to_string(n++), .key = s.key});
      const std::string name = "Name" + std::to_string(s.key);
      const engine::Sprite icon("Icon" + std::to_string(s.key));
      if (s.trunk) {
        t.sm->DiractFillCarTrunk(s.key, &item->game_object(), 1, true, icon, 10, name);
      } else {
        t.sm->DiractFillCarBox(s.key, &item->game_object(), 1, false, icon, 10, name);
      }
    }
  }
}

std::vector<GameObject*> Rows(LootTown& t) { return listrows::Rows(*t.hub->progressContent.get()); }

float BarX(LootTown& t) { return t.hub->progressBarFill.get()->transform().local_scale().x; }

bool At(GameObject* row, float x, float y) {
  Vec3 p = row->transform().local_position();
  return std::abs(p.x - x) < 0.01f && std::abs(p.y - y) < 0.01f;
}

}  // namespace

TEST(HaulSummary, BoxRowsThenTrunkRowsFlyInHalfASecondApartThenTheBarFills) {
  LootTown t;
  Fill(t, {{4, 2, false}, {5, 1, false}, {6, 3, false}, {0, 1, true}, {11, 1, true}});
  t.level->totalMoney = 29624;
  engine::Prefs::set_int("isShownProgress", 0);

  t.sm->ShowProgress();
  EXPECT_TRUE(t.hub->progressPanel.get()->active_self());
  EXPECT_FALSE(t.hub->minimapParent.get()->active_self());
  EXPECT_FALSE(t.hub->playerControles.get()->active_self());
  EXPECT_FALSE(t.hub->crossHair.get()->active_self());

  std::vector<GameObject*> rows = Rows(t);
  ASSERT_EQ(rows.size(), 5u);
  // Laid out off to the right, box stacks first, each with its icon, name and count.
  const std::vector<std::pair<std::string, std::string>> shown = {
      {"Name4", "2"}, {"Name5", "1"}, {"Name6", "3"}, {"Name0", "1"}, {"Name11", "1"}};
  const float start_y[] = {16, -129, -129, -274, -274};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(At(rows[i], 1600, start_y[i]));
    EXPECT_EQ(rows[i]->transform().local_scale(), Vec3(0.8f, 0.8f, 1));
    listrows::RowParts parts = listrows::PartsOf(*rows[i]);
    EXPECT_EQ(parts.name->text(), shown[i].first);
    EXPECT_EQ(parts.quantity->text(), shown[i].second);
    EXPECT_EQ(parts.icon->sprite.name, "Icon" + shown[i].first.substr(4));
  }

  const float target[5][2] = {{-474, -129}, {500, -129}, {-474, -274}, {500, -274}, {-474, -419}};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    t.Seconds(0.5);
    // Row k has arrived; the next one has only just been sent off.
    EXPECT_TRUE(At(rows[k], target[k][0], target[k][1]));
    if (k + 1 < 5) {
      EXPECT_FALSE(At(rows[k + 1], target[k + 1][0], target[k + 1][1]));
    }
    EXPECT_EQ(BarX(t), 0.0f) << "the bar waits for the last row";
    EXPECT_EQ(engine::Prefs::get_int("isShownProgress"), k == 4 ? 1 : 0);
  }
  EXPECT_TRUE(t.hub->progressContent.get()->get_component<engine::GridLayoutGroup>()->enabled());
  t.Seconds(0.55);
  EXPECT_NEAR(BarX(t), 0.5f, 0.001f);
  EXPECT_EQ(engine::Prefs::get_int("isShownProgress"), 1);
}

TEST(HaulSummary, TheBarEndsAtTheMoneyOverTheFullCash) {
  const struct {
    int money;
    float scale;
  } cases[] = {{0, 0}, {29624, 0.49999f}, {59249, 1}, {118498, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    LootTown t;
    t.level->totalMoney = c.money;
    t.sm->ShowProgress();  // an empty car: no rows, the bar fills at once
    EXPECT_TRUE(Rows(t).empty());
    t.Seconds(0.55);
    EXPECT_NEAR(BarX(t), c.scale, 1e-4f);
    EXPECT_EQ(engine::Prefs::get_int("isShownProgress"), 1);
  }
}

TEST(HaulSummary, AShorterHaulReusesRowsAndShowsOnlyItsOwnStacks) {
  LootTown t;
  Fill(t, {{4, 1, false}, {5, 1, false}, {0, 1, true}});
  t.sm->ShowProgress();
  t.Seconds(2);
  std::vector<GameObject*> before = Rows(t);
  ASSERT_EQ(before.size(), 3u);

  t.sm->itemsCarBox.Clear();
  t.sm->ShowProgress();
  std::vector<GameObject*> after = Rows(t);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(listrows::PartsOf(*after[0]).name->text(), "Name0");
  // Only the live row flies: the bar starts filling after one step, not three.
  t.level->totalMoney = 59249;
  t.Seconds(1.05);
  EXPECT_EQ(t.hub->progressContent.get()->transform().child_count(), 1);
  EXPECT_NEAR(BarX(t), 1.0f, 1e-4f);
}

TEST(HaulSummary, AStackLeftInTheBagKeepsItClosed) {
  LootTown t;
  StealableItem* small = t.Loot({.name = "Small", .key = 4});
  StealableItem* big = t.Loot({.name = "Big", .key = 0});
  t.Take(small);
  t.Take(big);
  t.sm->DropAndPlaceItemInCar();
  EXPECT_FALSE(t.hub->progressPanel.get()->active_self()) << "a stack is still in the bag";
}

TEST(HaulSummary, ATrunkDropWithNothingLeftOpensItAndOkGivesTheControlsBack) {
  LootTown u;
  StealableItem* tv = u.Loot({.name = "Tv", .key = 0});
  u.Take(tv);
  u.sm->DropAndPlaceItemInCar();
  EXPECT_TRUE(u.hub->progressPanel.get()->active_self());
  u.Seconds(0.55);
  ASSERT_EQ(Rows(u).size(), 1u);
  EXPECT_TRUE(At(Rows(u)[0], -474, -129));

  // OK closes the panel and gives the walking controls back.
  GameObject* ok = u.Find("ProgressOkBtn");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(engine::ui::tap(*ok), engine::ui::TouchResult::Done);
  EXPECT_FALSE(u.hub->progressPanel.get()->active_self());
  EXPECT_TRUE(u.hub->playerControles.get()->active_self());
}
