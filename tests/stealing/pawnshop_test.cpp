// The pawn shop: its zone and buttons, the sale list and viewer, the sale desk and the
// sale of one unit.
#include <gtest/gtest.h>

#include "inventory_fixture.h"
#include "stealing/Detection.h"
#include "stealing/LootAudit.h"
#include "stealing/PawnShop.h"

using engine::GameObject;
using engine::Vec3;
using panels_test::LootKind;
using panels_test::Town;
using panels_test::ExpectBooksStraight;
using panels_test::ExpectNear;

namespace {

// The shop's zone around (60, 0, 0), and a body for the player that it can feel.
PawnShop* MakeShop(Town& town) {
  GameObject* zone = GameObject::create("PawnShopZone");
  zone->transform().set_position(Vec3(60, 1, 0));
  auto* box = zone->add_component<engine::BoxCollider>();
  box->is_trigger = true;
  box->size = Vec3(10, 4, 10);
  town.hub->FPSplayer->add_component<engine::CapsuleCollider>();
  auto* shop = zone->add_component<PawnShop>();
  town.hub->BagItemsPawn->get_component<engine::Button>()->on_click.add_persistent(shop, "ShowBagItemsForSale");
  return shop;
}

// The sale desk's trigger around the desk's placement parent, with a solid top for loot
// to rest on.
void MakeDesk(Town& town) {
  GameObject* top = GameObject::create("DeskTop");
  top->transform().set_position(Vec3(64, 0.4f, 4));
  top->add_component<engine::BoxCollider>()->size = Vec3(3, 0.2f, 3);
  GameObject* zone = GameObject::create("DeskZone");
  zone->transform().set_position(Vec3(64, 1, 4));
  auto* trigger = zone->add_component<engine::BoxCollider>();
  trigger->is_trigger = true;
  trigger->size = Vec3(3, 1.2f, 3);
  zone->add_component<Detection>();
  (void)town;
}

int Money(Town& town) { return town.level->totalMoney; }

}  // namespace

TEST(PawnShopZone, OffersTheButtonsThatFitWhatThePlayerHas) {
  Town town;
  MakeShop(town);
  GameObject* player = town.hub->FPSplayer.get();
  auto buttons = [&] {
    return std::vector<bool>{Town::Shown(town.hub->BagItemsPawn), Town::Shown(town.hub->ShowableItemsDropPawn),
                             Town::Shown(town.hub->ShowableItemsDropPawn1)};
  };
  player->transform().set_position(Vec3(60, 0, 0));
  town.app.step_frames(2);
  EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false}));  // nothing to sell

  town.Take({"Ring", 2, 1, 50});
  town.app.step();
  EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false}));  // bag items only

  town.Take({"TV", 11, 0, 300, true});
  town.app.step();
  EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true}));  // an item carried

  // The bag-sale button opens the sale list; leaving hides the buttons at once and leaves
  // an open list open.
  town.sm->DropItemWithCrowbarbtn();
  town.app.step();
  ASSERT_TRUE(Town::Click(town.hub->BagItemsPawn));
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));
  player->transform().set_position(Vec3(0, 0, 0));
  town.app.step();
  EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));
}

TEST(PawnShopZone, GettingIntoTheCarInsideTheZoneCountsAsLeavingIt) {
  Town town;
  PawnShop* shop = MakeShop(town);
  town.Take({"Ring", 2, 1, 50});
  town.hub->FPSplayer->transform().set_position(Vec3(60, 0, 0));
  town.app.step_frames(2);
  ASSERT_TRUE(Town::Shown(town.hub->BagItemsPawn));
  // The walking player is hidden while he drives: the zone hears no exit for him.
  town.hub->FPSplayer->set_active(false);
  town.app.step_frames(2);
  EXPECT_FALSE(shop->isPlayerReach);
  EXPECT_FALSE(Town::Shown(town.hub->BagItemsPawn));
}

TEST(SaleList, SellingAThreeUnitStackPaysEachUnitOnceAndTheLastUnitOpensTheListTwice) {
  Town town(/*android=*/true);
  town.app.step();
  GameObject* ring1 = town.Take({"Ring", 2, 1, 100});
  GameObject* ring2 = town.Take({"Ring", 2, 1, 100});
  GameObject* ring3 = town.Take({"Ring", 2, 1, 100});
  town.Take({"Vase", 3, 1, 20});
  ASSERT_EQ(town.sm->currentBagWeight, 4);

  town.sm->OnSaleBtnClickPawnShop();
  EXPECT_EQ(town.CountContaining("showInterstitialAd"), 1);
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));
  EXPECT_TRUE(town.level->isPaused);
  town.app.step();
  auto rows = town.Rows(town.hub->inventoryButtonParent);
  ASSERT_EQ(rows.size(), 2u);
  auto action = rows[0]->transform().get_child(3)->game_object().get_component<engine::Image>();
  EXPECT_EQ(action->sprite, town.hub->saleBtn);

  ASSERT_TRUE(Town::ClickAction(rows[0]));
  EXPECT_TRUE(Town::Shown(town.hub->saleButtonPawn));
  EXPECT_EQ(town.ViewerText(1), "3");
  EXPECT_EQ(town.ViewerText(2), "100$");
  EXPECT_EQ(town.sm->currentSellId, 2);

  const std::string k1 = Town::LootOf(ring1).uniqueKey, k2 = Town::LootOf(ring2).uniqueKey,
                    k3 = Town::LootOf(ring3).uniqueKey;
  ASSERT_TRUE(Town::Click(town.hub->saleButtonPawn));
  EXPECT_EQ(Money(town), 100);
  EXPECT_EQ(town.ViewerText(1), "2");
  EXPECT_TRUE(Town::Shown(town.hub->InfoPanel));
  EXPECT_EQ(town.sm->currentBagWeight, 3);
  ExpectBooksStraight();
  ASSERT_TRUE(Town::Click(town.hub->saleButtonPawn));
  EXPECT_EQ(Money(town), 200);
  EXPECT_EQ(town.ViewerText(1), "1");
  ASSERT_TRUE(Town::Click(town.hub->saleButtonPawn));
  EXPECT_EQ(Money(town), 300);
  EXPECT_EQ(town.sm->allSold, (std::vector<std::string>{k3, k2, k1}));
  EXPECT_FALSE(town.sm->itemsInBag.ContainsKey(2));
  EXPECT_EQ(town.sm->currentBagWeight, 1);

  // The last unit rebuilt the list and closed the viewer, whose back opened the list
  // once more: two more interstitial requests.
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  EXPECT_FALSE(Town::Shown(town.hub->saleButtonPawn));
  EXPECT_EQ(town.sm->ViewerCopy(), nullptr);
  EXPECT_EQ(town.CountContaining("showInterstitialAd"), 3);
  town.app.step();
  rows = town.Rows(town.hub->inventoryButtonParent);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Town::NameOf(rows[0]), "Vase");
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));

  // Sold units stay hidden where they were and cannot be taken again.
  EXPECT_FALSE(ring3->active_self());
  town.sm->saleFromPanal(2);
  EXPECT_EQ(Money(town), 300);
  ExpectBooksStraight();
}

TEST(SaleList, BackFromASaleViewerReopensTheListAndHidesTheSellButton) {
  Town town;
  town.Take({"Ring", 2, 1, 100});
  town.sm->OnSaleBtnClickPawnShop();
  town.sm->SaleBtnclick(2);
  ASSERT_TRUE(Town::Shown(town.hub->saleButtonPawn));
  town.sm->onBackBtnClick();
  EXPECT_FALSE(Town::Shown(town.hub->saleButtonPawn));
  EXPECT_EQ(town.sm->currentSellId, 999);
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));
  EXPECT_FALSE(Town::Click(town.hub->saleButtonPawn));
  EXPECT_EQ(Money(town), 0);
}

TEST(SaleDesk, AHandItemOfEachDeskKeyLiesAtItsPoseAndOpensItsSaleViewer) {
  struct Case {
    int key;
    Vec3 position, scale, euler, copy;
  };
  const Vec3 big(0.7385901f, 0.7385901f, 0.7385901f);
  const Case cases[] = {
      {0, Vec3(-0.417f, -0.054f, 0), big, Vec3(0, 0, 90), Vec3(0, 0.42f, 0)},
      {11, Vec3(0, -0.07f, 0.0811f), Vec3(0.2935227f, 0.2474905f, 0.090438f), Vec3(90, 90, 0), Vec3(0, 0, 0)},
      {37, Vec3(0, 0, 1.5f), big, Vec3(270, 0, 0), Vec3(0, -0.61f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Town town;
    town.Take({"Ring", 2, 1, 100});
    town.Take({"Ring", 2, 1, 100});
    GameObject* big_item = town.Take({"Big", c.key, 0, 500, true});
    town.sm->PlaceShowAbleItemInPawnShop();

    EXPECT_EQ(big_item->parent(), town.hub->showableItemParentPawn.get());
    ExpectNear(big_item->transform().local_position(), c.position, 1e-3f);
    ExpectNear(big_item->transform().local_scale(), c.scale, 1e-3f);
    EXPECT_NEAR(engine::Quat::Angle(big_item->transform().local_rotation(), engine::Quat::Euler(c.euler)), 0, 0.05f);
    EXPECT_TRUE(big_item->active_in_hierarchy());
    EXPECT_EQ(big_item->layer(), 0);
    EXPECT_FALSE(big_item->get_component<engine::RigidBody>()->is_kinematic);
    EXPECT_TRUE(town.sm->isShownItemPlaceEmpty);
    EXPECT_FALSE(town.sm->itemsInBag.ContainsKey(c.key));
    EXPECT_EQ(town.sm->showableItemInPawn.get(), big_item);
    EXPECT_FALSE(Town::Shown(town.hub->dropShownItemBtn));
    EXPECT_FALSE(town.hub->CarDikiTrunkForPaceItem->get_component<engine::BoxCollider>()->enabled());

    // Its sale viewer: one unit, whatever the bag holds.
    EXPECT_TRUE(Town::Shown(town.hub->saleButtonPawn));
    EXPECT_EQ(town.ViewerText(1), "1");
    EXPECT_EQ(town.sm->currentSellId, c.key);
    ASSERT_NE(town.sm->ViewerCopy(), nullptr);
    ExpectNear(town.sm->ViewerCopy()->transform().local_position(), c.copy, 1e-3f);
    ExpectNear(town.hub->InfoObjectParent->transform().local_scale(), Vec3(5, 5, 5), 1e-3f);
    ExpectBooksStraight();

    // Back from a desk viewer does not open the sale list, whatever the bag holds.
    town.sm->onBackBtnClick();
    EXPECT_FALSE(Town::Shown(town.hub->inventoryPanel));
    EXPECT_EQ(town.sm->currentSellId, 999);
  }
}

TEST(SaleDesk, ADeskSalePaysOnceAndTheSoldObjectStaysOnTheDesk) {
  Town town;
  MakeDesk(town);
  town.app.step();
  GameObject* tv = town.Take({"TV", 11, 0, 300, true});
  town.sm->PlaceShowAbleItemInPawnShop();
  town.app.step_frames(20);  // it falls onto the desk top, inside the desk's trigger
  EXPECT_TRUE(Town::Shown(town.hub->buyBtnForTable));
  EXPECT_EQ(town.ViewerCopies(), 1);  // the trigger's second opening replaced the copy

  ASSERT_TRUE(Town::Click(town.hub->saleButtonPawn));
  EXPECT_EQ(Money(town), 300);
  EXPECT_EQ(town.sm->allSold, std::vector<std::string>{Town::LootOf(tv).uniqueKey});
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  EXPECT_FALSE(Town::Shown(town.hub->saleButtonPawn));
  // Neither hidden nor moved.
  const Vec3 lies_at = tv->transform().position();
  EXPECT_TRUE(tv->active_self());
  EXPECT_TRUE(tv->transform().is_child_of(town.hub->showableItemParentPawn->transform()));
  ExpectBooksStraight();

  // Nothing is left to sell, take or show a button for.
  town.sm->saleFromPanal(11);
  Town::LootOf(tv).PickUpItem();
  town.sm->ThingPlacedOnTable(tv, 11);
  EXPECT_EQ(Money(town), 300);
  EXPECT_TRUE(town.sm->isShownItemPlaceEmpty);
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  town.app.step_seconds(0.6);
  EXPECT_FALSE(Town::Shown(town.hub->buyBtnForTable));
  EXPECT_TRUE(tv->active_self());
  EXPECT_NEAR(Vec3::Distance(tv->transform().position(), lies_at), 0.0f, 1e-3f);
  ExpectBooksStraight();
}

TEST(SaleDesk, TheDeskButtonShowsOnlyWhileLootRestsOnTheDesk) {
  Town town;
  MakeDesk(town);
  GameObject* vase = town.Loot({"Vase", 3, 1, 20});
  vase->transform().set_position(Vec3(64, 1, 4));
  town.app.step();
  EXPECT_TRUE(Town::Shown(town.hub->buyBtnForTable));
  town.app.step_seconds(2);
  EXPECT_TRUE(Town::Shown(town.hub->buyBtnForTable));

  // The desk button looks for a bag stack of the key; there is none, so nothing opens.
  town.sm->onBackBtnClick();
  ASSERT_TRUE(Town::Click(town.hub->buyBtnForTable));
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));

  // Taken away: the button is gone within half a second.
  vase->set_active(false);
  town.app.step_seconds(0.55);
  EXPECT_FALSE(Town::Shown(town.hub->buyBtnForTable));
}

TEST(SaleDesk, NothingIsPlacedOrSoldWithoutAStack) {
  Town town;
  town.Take({"Ring", 2, 1, 100});
  town.sm->PlaceShowAbleItemInPawnShop();  // nothing carried
  EXPECT_TRUE(town.sm->itemsInBag.ContainsKey(2));
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  town.sm->saleFromPanal(5);
  town.sm->saleFromPanal(0);
  EXPECT_EQ(Money(town), 0);
  EXPECT_TRUE(town.sm->allSold.empty());
  ExpectBooksStraight();
}

TEST(SaleDesk, AnItemTakenBackOffTheDeskIsNotPaidFor) {
  Town town;
  GameObject* tv = town.Take({"TV", 11, 0, 300, true});
  town.sm->PlaceShowAbleItemInPawnShop();
  town.app.step();
  // The viewer does not stop the player from taking the item back into his hand.
  Town::LootOf(tv).PickUpItem();
  ASSERT_FALSE(town.sm->isShownItemPlaceEmpty);
  ASSERT_TRUE(Town::Click(town.hub->saleButtonPawn));
  EXPECT_EQ(Money(town), 0);
  EXPECT_TRUE(town.sm->allSold.empty());
  EXPECT_TRUE(tv->active_self());
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  ExpectBooksStraight();
}

TEST(SaleDesk, AnItemTakenBackAfterLeavingItsViewerNoLongerLiesOnTheDesk) {
  Town town;
  GameObject* tv = town.Take({"TV", 11, 0, 300, true});
  town.sm->PlaceShowAbleItemInPawnShop();
  town.app.step();
  town.sm->onBackBtnClick();
  Town::LootOf(tv).PickUpItem();
  ASSERT_FALSE(town.sm->isShownItemPlaceEmpty);
  EXPECT_FALSE(town.sm->showableItemInPawn);
  ExpectBooksStraight();
}
