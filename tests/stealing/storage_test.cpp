// The car's storage box: its two lists, its gauges and moving units under the weight
// rules (only a receiving container already at or above its limit refuses).
#include <gtest/gtest.h>

#include "inventory_fixture.h"
#include "stealing/LootAudit.h"

using engine::GameObject;
using panels_test::LootKind;
using panels_test::Town;
using panels_test::ExpectBooksStraight;

namespace {

// Puts loot straight into the box, as earlier moves would have.
GameObject* IntoBox(Town& town, const LootKind& kind) {
  GameObject* go = town.Loot(kind);
  StealableItem& loot = Town::LootOf(go);
  go->set_active(false);
  if (Item* stack = town.sm->itemsCarBox.find(loot.key)) {
    stack->push(go);
  } else {
    town.sm->itemsCarBox.Add(loot.key, Item(go, 1, loot.itemIcon, loot.price, loot.ItemName));
  }
  town.sm->currentBoxWeight += loot.itemWaight;
  return go;
}

float GaugeHeight(const engine::Handle<GameObject>& gauge) { return gauge->transform().local_scale().y; }
engine::Color GaugeColour(const engine::Handle<GameObject>& gauge) {
  return gauge->get_component<engine::Image>()->color;
}

const engine::Color kRed(1, 0, 0, 0.5f);
const engine::Color kGreen(0, 1, 0, 0.5f);

}  // namespace

TEST(StorageBox, AMoveIsRefusedOnlyWhenTheReceivingContainerIsAlreadyFull) {
  Town town;
  town.Take({"Lamp", 4, 2, 30});
  town.Take({"Clock", 5, 3, 40});  // bag 5 of 5
  for (int i = 0; i < 29; ++i) IntoBox(town, {"Cup", 6, 1, 5});  // box 29 of 30
  town.sm->StorageBtnClick();
  EXPECT_EQ(GaugeColour(town.hub->storageBagFill), kRed);

  // Into a box just below its limit: taken, and it ends above it, in green.
  town.sm->OnMoveBtnClick(4, nullptr, true);
  EXPECT_EQ(town.sm->currentBoxWeight, 31);
  EXPECT_EQ(town.sm->currentBagWeight, 3);
  EXPECT_FLOAT_EQ(GaugeHeight(town.hub->storageBoxFill), 31.0f / 30.0f);
  EXPECT_EQ(GaugeColour(town.hub->storageBoxFill), kGreen);

  // The box is now over its limit: the next move changes nothing.
  town.sm->OnMoveBtnClick(5, nullptr, true);
  EXPECT_EQ(town.sm->currentBoxWeight, 31);
  EXPECT_TRUE(town.sm->itemsInBag.ContainsKey(5));
  ExpectBooksStraight();
}

TEST(StorageBox, TheBagCanEndAboveItsLimitAndThenRefusesPickUpsAndMoves) {
  Town town;
  town.Take({"Lamp", 4, 4, 30});  // bag 4 of 5
  IntoBox(town, {"Clock", 5, 3, 40});
  town.sm->StorageBtnClick();
  town.sm->OnMoveBtnClick(5, nullptr, false);
  EXPECT_EQ(town.sm->currentBagWeight, 7);
  EXPECT_EQ(town.sm->currentBoxWeight, 0);
  IntoBox(town, {"Cup", 6, 1, 5});
  town.sm->OnMoveBtnClick(6, nullptr, false);
  EXPECT_EQ(town.sm->currentBagWeight, 7);

  town.sm->OnStorageBackBtnclick();
  GameObject& gauge = town.hub->inventoryButton->transform().get_child(0)->game_object();
  EXPECT_FLOAT_EQ(gauge.transform().local_scale().y, 7.0f / 5.0f);
  EXPECT_EQ(gauge.get_component<engine::Image>()->color, kGreen);
  EXPECT_EQ(town.Message(), "");

  // Over its limit the bag takes nothing more, however light.
  GameObject* cup = town.Loot({"Teaspoon", 7, 1, 5});
  town.app.step();
  Town::LootOf(cup).PickUpItem();
  EXPECT_FALSE(town.sm->itemsInBag.ContainsKey(7));
  EXPECT_EQ(town.Message(), LevelManager::InstructionText(7));
  ExpectBooksStraight();
}

TEST(StorageBox, ClosingWithTheBagExactlyFullTurnsTheGaugeRedWithMessage4) {
  Town town;
  town.Take({"Lamp", 4, 5, 30});
  IntoBox(town, {"Cup", 6, 1, 5});
  town.lines.clear();
  town.sm->StorageBtnClick();
  town.sm->OnMoveBtnClick(6, nullptr, false);  // bag 5 of 5: refused
  EXPECT_EQ(town.sm->currentBoxWeight, 1);
  town.sm->OnStorageBackBtnclick();
  GameObject& gauge = town.hub->inventoryButton->transform().get_child(0)->game_object();
  EXPECT_EQ(gauge.get_component<engine::Image>()->color, kRed);
  EXPECT_EQ(town.Message(), LevelManager::InstructionText(4));
  EXPECT_FALSE(Town::Shown(town.hub->StoragePannel));
  EXPECT_TRUE(Town::Shown(town.hub->mniMap));
}

TEST(StorageBox, RowsFollowTheMovesAndTheLastAddedUnitMoves) {
  Town town;
  town.Take({"Ring", 2, 1, 50});
  GameObject* newest = town.Take({"Ring", 2, 1, 50});
  town.Take({"Vase", 3, 1, 20});
  town.app.step();
  town.residents->running.clear();

  town.sm->StorageBtnClick();
  EXPECT_TRUE(Town::Shown(town.hub->StoragePannel));
  EXPECT_TRUE(town.level->isPaused);
  town.app.step();
  auto bag = town.Rows(town.hub->StoragebagbtnParent);
  ASSERT_EQ(bag.size(), 2u);
  EXPECT_TRUE(town.Rows(town.hub->StorageBoxbtnParent).empty());
  EXPECT_EQ(Town::NameOf(bag[0]), "Ring");
  EXPECT_EQ(Town::QuantityOf(bag[0]), "2");

  // One ring through its row's button: the box gains a row with the ring's stack.
  ASSERT_TRUE(Town::ClickAction(bag[0]));
  Item* boxed = town.sm->itemsCarBox.find(2);
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(boxed->first(), newest);
  EXPECT_EQ(boxed->itemName, "Ring");
  EXPECT_EQ(boxed->itemIcon, engine::Sprite("Ring icon"));
  EXPECT_EQ(boxed->price, 50);
  town.app.step();
  auto box = town.Rows(town.hub->StorageBoxbtnParent);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(Town::QuantityOf(town.Rows(town.hub->StoragebagbtnParent)[0]), "1");

  // The second ring joins the box's row; the bag's ring row goes.
  ASSERT_TRUE(Town::ClickAction(town.Rows(town.hub->StoragebagbtnParent)[0]));
  town.app.step();
  bag = town.Rows(town.hub->StoragebagbtnParent);
  ASSERT_EQ(bag.size(), 1u);
  EXPECT_EQ(Town::NameOf(bag[0]), "Vase");
  box = town.Rows(town.hub->StorageBoxbtnParent);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(Town::QuantityOf(box[0]), "2");

  // A box row moves back into the bag.
  ASSERT_TRUE(Town::ClickAction(box[0]));
  EXPECT_EQ(town.sm->itemsInBag.find(2)->quantity, 1);
  EXPECT_EQ(town.sm->currentBagWeight, 2);
  EXPECT_EQ(town.sm->currentBoxWeight, 1);

  town.sm->OnStorageBackBtnclick();
  EXPECT_FALSE(town.level->isPaused);
  EXPECT_EQ(town.residents->running.back(), true);
  ExpectBooksStraight();
}

TEST(StorageBox, TheHandItemCountsForOpeningButGetsNoRowAndNeverMoves) {
  Town town;
  town.Take({"TV", 11, 0, 300, true});
  town.sm->StorageBtnClick();
  EXPECT_TRUE(Town::Shown(town.hub->StoragePannel));
  EXPECT_FALSE(Town::Shown(town.hub->EmptyDiaLog));
  town.app.step();
  EXPECT_TRUE(town.Rows(town.hub->StoragebagbtnParent).empty());
  EXPECT_TRUE(town.Rows(town.hub->StorageBoxbtnParent).empty());

  town.sm->OnMoveBtnClick(11, nullptr, true);
  EXPECT_TRUE(town.sm->itemsCarBox.empty());
  EXPECT_FALSE(town.sm->isShownItemPlaceEmpty);
  ExpectBooksStraight();
}

TEST(StorageBox, NothingInBagOrBoxShowsTheNoticeWithoutPausing) {
  Town town;
  town.app.step();
  town.sm->StorageBtnClick();
  EXPECT_TRUE(Town::Shown(town.hub->EmptyDiaLog));
  EXPECT_FALSE(Town::Shown(town.hub->StoragePannel));
  EXPECT_FALSE(town.level->isPaused);
  EXPECT_TRUE(town.residents->running.empty());
}
