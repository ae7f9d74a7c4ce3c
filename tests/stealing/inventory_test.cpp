// The inventory list, the item viewer and dropping loot from the bag.
#include <gtest/gtest.h>

#include "frame/LocalizationText.h"
#include "inventory_fixture.h"
#include "platform/render/camera.h"
#include "stealing/LootAudit.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
using panels_test::LootKind;
using panels_test::Town;
using panels_test::ExpectBooksStraight;
using panels_test::ExpectNear;


// Rows are matched to stacks by position, not by key. Once the ring is gone, the second row object
// stays where it is and is filled with the phone, while the third has no stack left to show.
TEST(InventoryList, RowsAreReusedByIndexAndSurplusRowsGoAtTheEndOfTheFrame) {
  Town town;
  LocalizationText::dictionary1()["Watch"] = "手表";
  town.Take({"Watch", 1, 1, 100});
  town.Take({"Ring", 2, 1, 50});
  town.Take({"Phone", 3, 1, 80});

  town.sm->onInventoryBtnClick();
  town.app.step();
  auto rows = town.Rows(town.hub->inventoryButtonParent);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Town::NameOf(rows[0]), "手表");  // names go through the text table
  EXPECT_EQ(Town::NameOf(rows[1]), "Ring");
  EXPECT_EQ(Town::QuantityOf(rows[2]), "1");
  // Child 0 of a row carries the icon and child 3 the drop button's image. These indexes rest on
  // the order of the row's children, so moving a child in the row means changing the lookups here.
  auto icon = rows[1]->transform().get_child(0)->game_object().get_component<engine::Image>();
  EXPECT_EQ(icon->sprite, engine::Sprite("Ring icon"));
  auto action = rows[1]->transform().get_child(3)->game_object().get_component<engine::Image>();
  EXPECT_EQ(action->sprite, town.hub->DropBtn);

  // Handles, not raw pointers: the third row is destroyed below, and only a handle can still be
  // asked whether its object lives.
  Handle<GameObject> first(rows[0]), second(rows[1]), third(rows[2]);
  // Dropping the ring's only unit rebuilds the list with two rows: the first two rows
  // are kept and refilled, the third goes once the frame ends.
  ASSERT_TRUE(Town::ClickAction(rows[1]));
  // The removal waits for the end of the frame, so the surplus row still exists straight after the
  // click. The rows are counted again only after the step for that reason.
  EXPECT_TRUE(third.alive());
  town.app.step();
  EXPECT_FALSE(third.alive());
  rows = town.Rows(town.hub->inventoryButtonParent);
  ASSERT_EQ(rows.size(), 2u);
  // The same addresses with a different name show reuse: the row object that held "Ring" now holds
  // "Phone", which moved up from index 2 to index 1.
  EXPECT_EQ(rows[0], first.get());
  EXPECT_EQ(rows[1], second.get());
  EXPECT_EQ(Town::NameOf(rows[1]), "Phone");

  // The refilled row acts on its new stack.
  ASSERT_TRUE(Town::ClickAction(rows[1]));
  // The second row was first built for key 2 and now stands for key 3. Had it kept its old click
  // action, the drop would have gone to key 2 and the phone would still be in the bag.
  EXPECT_FALSE(town.sm->itemsInBag.ContainsKey(3));
  EXPECT_TRUE(town.sm->itemsInBag.ContainsKey(1));
  ExpectBooksStraight();
}

TEST(InventoryList, OpeningPausesResidentsAndClosingResumesThem) {
  Town town;
  town.Take({"Watch", 1, 1, 100});
  town.app.step();
  // The log is emptied after the first frame, so that it holds only the calls made by opening and
  // closing the list.
  town.residents->running.clear();

  town.sm->onInventoryBtnClick();
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));
  EXPECT_FALSE(Town::Shown(town.hub->mniMap));
  EXPECT_FALSE(Town::Shown(town.hub->playerControles));
  EXPECT_FALSE(town.hub->crossHair->get_component<engine::Image>()->enabled());
  EXPECT_TRUE(town.level->isPaused);
  // Comparing the whole log proves that the residents were told once and no more; a repeated stop
  // would give {false, false} and fail.
  EXPECT_EQ(town.residents->running, std::vector<bool>{false});

  town.sm->onInventoryCloseBtnClick();
  EXPECT_FALSE(Town::Shown(town.hub->inventoryPanel));
  EXPECT_TRUE(Town::Shown(town.hub->mniMap));
  EXPECT_TRUE(Town::Shown(town.hub->playerControles));
  EXPECT_TRUE(town.hub->crossHair->get_component<engine::Image>()->enabled());
  EXPECT_FALSE(town.level->isPaused);
  // The log was not cleared in between: false comes from opening, true from closing.
  EXPECT_EQ(town.residents->running, (std::vector<bool>{false, true}));
}

// Closing a panel gives back what play showed before it opened: seated in the car the
// minimap only (the car controls were never touched), on foot the walking controls and
// the cross-hair as well; after the game over, nothing.
TEST(InventoryList, ClosingAPanelGivesBackWhatPlayShowedBeforeItOpened) {
  // The lambdas capture nothing, so they convert to plain function pointers. The key matters only
  // to the row that drops an item; the other closers ignore it.
  struct Close {
    const char* how;
    void (*open)(StealManager&);
    void (*close)(StealManager&, int key);
  };
  const Close closes[] = {
      {"the list's close control", [](StealManager& sm) { sm.onInventoryBtnClick(); },
       [](StealManager& sm, int) { sm.onInventoryCloseBtnClick(); }},
      {"the last unit dropped", [](StealManager& sm) { sm.onInventoryBtnClick(); },
       [](StealManager& sm, int key) { sm.DropStoleItem(key); }},
      {"the storage panel's back", [](StealManager& sm) { sm.StorageBtnClick(); },
       [](StealManager& sm, int) { sm.OnStorageBackBtnclick(); }},
  };
  enum class Where { OnFoot, InCar, GameOver };
  // Three ways to close times three situations give nine runs, each in a fresh town, so nothing a
  // panel left behind reaches the next run.
  for (const Close& c : closes) {
    for (Where where : {Where::OnFoot, Where::InCar, Where::GameOver}) {
      SCOPED_TRACE(std::string(c.how) + (where == Where::OnFoot ? ", on foot" : where == Where::InCar ? ", in the car" : ", game over"));
      Town town;
      town.Take({"Watch", 1, 1, 100});
      engine::Image* cross = town.hub->crossHair->get_component<engine::Image>();
      // Walking is false for the game over as well, so that case also starts seated in the car,
      // with the controls and the cross-hair already hidden.
      const bool walking = where == Where::OnFoot;
      // Getting into the car hid the walking controls and the cross-hair.
      town.level->isPlayerInCar = !walking;
      town.hub->playerControles->set_active(walking);
      cross->set_enabled(walking);

      c.open(*town.sm);
      // The game over has to come between opening and closing: the panel opened during play, and
      // closing it must go by the state that holds now, not by the one it was opened in.
      if (where == Where::GameOver) town.level->ShowGameOverPannel();
      // Key 1 is the watch, the only unit in the bag. Dropping it empties the list, which then
      // closes by itself without the close control.
      c.close(*town.sm, 1);
      // The minimap comes back in two of the three situations, the controls and the cross-hair
      // only on foot. Seated, they were hidden before the panel opened and must not appear through
      // its closing.
      EXPECT_EQ(Town::Shown(town.hub->mniMap), where != Where::GameOver);
      EXPECT_EQ(Town::Shown(town.hub->playerControles), walking);
      EXPECT_EQ(cross->enabled(), walking);
      ExpectBooksStraight();
    }
  }
}

TEST(InventoryList, AnEmptyBagShowsTheNoticeInsteadOfTheList) {
  Town town;
  town.sm->onInventoryBtnClick();
  EXPECT_TRUE(Town::Shown(town.hub->EmptyDiaLog));
  EXPECT_FALSE(Town::Shown(town.hub->inventoryPanel));
  // Only the list pauses play. The notice does not, so closing it has nothing to resume.
  EXPECT_FALSE(town.level->isPaused);
  town.sm->onEmptyDiaLogCloseBtnClick();
  EXPECT_FALSE(Town::Shown(town.hub->EmptyDiaLog));
}

// An item in the hand is also recorded in itemsInBag, here under key 11, which is why the list has
// a row for it although nothing lies in the bag proper.
TEST(InventoryDrop, TheHandItemIsListedAndDroppingItEmptiesTheHand) {
  Town town;
  GameObject* tv = town.Take({"TV", 11, 0, 300, true});
  ASSERT_FALSE(town.sm->isShownItemPlaceEmpty);
  town.sm->onInventoryBtnClick();
  town.app.step();
  auto rows = town.Rows(town.hub->inventoryButtonParent);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Town::QuantityOf(rows[0]), "1");

  ASSERT_TRUE(Town::ClickAction(rows[0]));
  EXPECT_TRUE(town.sm->isShownItemPlaceEmpty);
  // Key 0 is the resting value, but loot can have key 0 too. Whether the hand is empty is told by
  // isShownItemPlaceEmpty, not by this key.
  EXPECT_EQ(town.sm->shownItemKey, 0);
  EXPECT_TRUE(town.sm->itemsInBag.empty());
  EXPECT_TRUE(Town::Shown(town.hub->playerArms));
  EXPECT_FALSE(town.hub->showableItemHand->active_self());
  EXPECT_FALSE(Town::Shown(town.hub->dropShownItemBtn));
  EXPECT_FALSE(town.hub->CarDikiTrunkForPaceItem->get_component<engine::BoxCollider>()->enabled());
  // It falls from the player's drop point, on the layer "Default", under the loot root.
  EXPECT_TRUE(tv->active_in_hierarchy());
  EXPECT_EQ(tv->layer(), 0);
  EXPECT_EQ(tv->parent(), town.lootRoot);
  ExpectNear(tv->transform().position(), Vec3(10, 0.5f, 1));
  // Carried loot is kinematic with its collider off. Both must be undone, or the TV would hang in
  // the air or fall through the floor.
  EXPECT_FALSE(tv->get_component<engine::RigidBody>()->is_kinematic);
  EXPECT_TRUE(tv->get_component<engine::BoxCollider>()->enabled());
  // The list emptied: it closes and the notice shows.
  EXPECT_FALSE(Town::Shown(town.hub->inventoryPanel));
  EXPECT_TRUE(Town::Shown(town.hub->EmptyDiaLog));
  ExpectBooksStraight();
}

TEST(InventoryDrop, OneOfSeveralUnitsIsTheLastAddedAndKeepsItsParentAndScale) {
  Town town;
  town.Take({"Ring", 2, 1, 50});
  town.Take({"Ring", 2, 1, 50});
  GameObject* newest = town.Take({"Ring", 2, 1, 50});
  town.Take({"Vase", 3, 1, 20});
  // Three rings of weight 1 and a vase of weight 1 make 4; the drop below takes off one ring's
  // weight.
  ASSERT_EQ(town.sm->currentBagWeight, 4);
  town.sm->onInventoryBtnClick();

  town.sm->DropStoleItem(2);
  // One unit leaves and the stack stays with the other two. The stack gives up its last object
  // first, so the newest ring is the one that reappears.
  EXPECT_EQ(town.sm->itemsInBag.find(2)->quantity, 2);
  EXPECT_EQ(town.sm->currentBagWeight, 3);
  EXPECT_TRUE(newest->active_in_hierarchy());
  // While units remain in the stack, the dropped one keeps the parent it was taken from. The last
  // unit of a stack goes under the loot root instead, as the next test shows.
  EXPECT_EQ(newest->parent(), town.world);
  ExpectNear(newest->transform().local_scale(), Vec3(2, 2, 2));
  ExpectNear(newest->transform().position(), Vec3(10, 0.5f, 1));
  // The gauge on the inventory button follows the weight.
  GameObject& gauge = town.hub->inventoryButton->transform().get_child(0)->game_object();
  // The height is the weight over the limit of 5: after the drop 3 / 5 = 0.6, before it 4 / 5 =
  // 0.8.
  EXPECT_FLOAT_EQ(gauge.transform().local_scale().y, 3.0f / 5.0f);
  town.app.step();
  EXPECT_EQ(Town::QuantityOf(town.Rows(town.hub->inventoryButtonParent)[0]), "2");
  ExpectBooksStraight();
}

TEST(InventoryDrop, TheLastUnitOfABagStackReturnsToTheLootRootAtItsOwnScale) {
  Town town;
  GameObject* vase = town.Take({"Vase", 3, 2, 20});
  // The drop is called by key with the list never opened, so it must not depend on the panel or
  // its rows. The single vase weighs 2 and takes the bag from 2 to 0.
  town.sm->DropStoleItem(3);
  EXPECT_EQ(vase->parent(), town.lootRoot);
  ExpectNear(vase->transform().local_scale(), Town::LootOf(vase).currentScale);
  EXPECT_EQ(town.sm->currentBagWeight, 0);
  EXPECT_FALSE(town.sm->itemsInBag.ContainsKey(3));
  ExpectBooksStraight();
}

TEST(ItemViewer, ShowsACopyOfTheStacksFirstObjectWithItsNamePriceAndQuantity) {
  Town town;
  // The entry exists so that the viewer's text can tell the two names apart: with no entry, a
  // translated and a plain "Ring" would look alike.
  LocalizationText::dictionary1()["Ring"] = "戒指";
  GameObject* first = town.Take({"Ring", 2, 1, 50});
  town.Take({"Ring", 2, 1, 50});
  // Counted before the viewer opens, to show later that copying a loot object does not add a new
  // entry to the hub's list.
  const size_t listed = town.hub->stealableItem.size();
  town.sm->onInventoryBtnClick();
  town.app.step();
  ASSERT_TRUE(Town::ClickIcon(town.Rows(town.hub->inventoryButtonParent)[0]));

  GameObject* copy = town.sm->ViewerCopy();
  ASSERT_NE(copy, nullptr);
  // The viewer copies the first object of the stack, while a drop takes the last one.
  EXPECT_EQ(copy->name(), first->name());
  EXPECT_EQ(copy->parent(), town.hub->InfoObjectParent.get());
  EXPECT_TRUE(copy->active_in_hierarchy());
  ExpectNear(copy->transform().local_position(), Vec3(0, 0.1f, 0));
  ExpectNear(copy->transform().local_euler_angles(), Vec3(0, 90, 0));
  ExpectNear(town.hub->InfoObjectParent->transform().local_scale(), Vec3(7, 7, 7));
  EXPECT_EQ(town.ViewerText(0), "Ring");  // not through the text table
  EXPECT_EQ(town.ViewerText(1), "2");
  EXPECT_EQ(town.ViewerText(2), "50$");
  EXPECT_TRUE(Town::Shown(town.hub->InfoPanel));
  EXPECT_FALSE(Town::Shown(town.hub->saleButtonPawn));
  // The canvas mode and the info camera change together: both are switched when the viewer opens
  // and both go back when it closes.
  EXPECT_EQ(town.hub->mainCanvas->get_component<engine::Canvas>()->render_mode,
            engine::Canvas::RenderMode::ScreenSpaceCamera);
  EXPECT_TRUE(town.hub->infoPanelCamera->get_component<engine::Camera>()->enabled());
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));  // the list stays open behind it

  // The copy is only something to look at: no loot, nothing to use.
  town.app.step();
  // Looked at after a full frame, so that whatever the copied components do on their first frame
  // has already happened.
  EXPECT_EQ(copy->get_component<StealableItem>(), nullptr);
  EXPECT_EQ(copy->tag(), "Untagged");
  EXPECT_FALSE(copy->get_component<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(copy->get_component<engine::RigidBody>()->is_kinematic);
  EXPECT_EQ(town.hub->stealableItem.size(), listed);
  ExpectBooksStraight();

  // Back closes the viewer only; the list stays open.
  town.sm->onBackBtnClick();
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  EXPECT_TRUE(Town::Shown(town.hub->inventoryPanel));
}

TEST(ItemViewer, TurnsThreeDegreesAFrameAndBackRemovesTheCopy) {
  Town town;
  town.Take({"Ring", 2, 1, 50});
  // The parent turns, not the copy. The angle therefore outlives the copy and carries over to the
  // next one shown.
  engine::Transform& turn = town.hub->InfoObjectParent->transform();
  town.sm->ShowItemInfo(2);
  town.app.step_frames(10);
  // Ten frames of 3 degrees make 30; five more below make 45. The angle between two directions has
  // no sign and ends at 180, so the frame counts are kept small.
  EXPECT_NEAR(Vec3::Angle(turn.forward(), Vec3::forward()), 30.0f, 0.01f);
  // Per frame, not per second: it turns on at time scale 0.
  engine::set_time_scale(0);
  town.app.step_frames(5);
  EXPECT_NEAR(Vec3::Angle(turn.forward(), Vec3::forward()), 45.0f, 0.01f);
  // The time scale is set back so that the rest of the test runs at normal speed.
  engine::set_time_scale(1);

  // A second opening replaces the copy: there is never more than one.
  town.sm->ShowItemInfo(2);
  // Counted both in the same frame and after the next one: the old copy must be gone from the
  // count at once, not only when the frame ends.
  EXPECT_EQ(town.ViewerCopies(), 1);
  town.app.step();
  EXPECT_EQ(town.ViewerCopies(), 1);

  town.sm->onBackBtnClick();
  EXPECT_EQ(town.ViewerCopies(), 0);
  EXPECT_EQ(town.sm->ViewerCopy(), nullptr);
  EXPECT_FALSE(town.sm->canRotateinfoObjectParent);
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  EXPECT_EQ(town.hub->mainCanvas->get_component<engine::Canvas>()->render_mode,
            engine::Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_FALSE(town.hub->infoPanelCamera->get_component<engine::Camera>()->enabled());
  // The angle at the moment of closing is the reference for both checks below: no turning while
  // closed, and no jump on reopening.
  const engine::Quat stopped = turn.local_rotation();
  town.app.step_frames(3);
  EXPECT_NEAR(engine::Quat::Angle(turn.local_rotation(), stopped), 0.0f, 0.01f);

  // The next viewer starts from where this one stopped.
  town.sm->ShowItemInfo(2);
  EXPECT_NEAR(engine::Quat::Angle(turn.local_rotation(), stopped), 0.0f, 0.01f);
  town.app.step();
  // This is the third opening in the test. One frame still gives 3 degrees, so repeated openings
  // do not add up to a faster turn.
  EXPECT_NEAR(engine::Quat::Angle(turn.local_rotation(), stopped), 3.0f, 0.01f);
}

// Nothing was taken, so key 11 has no stack. The lookup must fail before the first visible step:
// no copy, no panel, no turning, and the canvas still in overlay mode.
TEST(ItemViewer, AKeyWithNoBagStackOpensNothing) {
  Town town;
  town.sm->ShowItemInfo(11);
  EXPECT_EQ(town.sm->ViewerCopy(), nullptr);
  EXPECT_FALSE(Town::Shown(town.hub->InfoPanel));
  EXPECT_FALSE(town.sm->canRotateinfoObjectParent);
  EXPECT_EQ(town.hub->mainCanvas->get_component<engine::Canvas>()->render_mode,
            engine::Canvas::RenderMode::ScreenSpaceOverlay);
}
