// A continued game: the save file back into a freshly loaded town, and files or keys
// that cannot be trusted.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/prefs.h"
#include "save_fixture.h"
#include "support/loot_invariant.h"

using engine::GameObject;
using engine::Vec3;
using save_test::SaveTown;

namespace {

bool hidden(GameObject* go) { return !go->active_self(); }

bool cash_taken(StealManager* sm, GameObject* go) {
  return std::any_of(sm->allStoleCash.begin(), sm->allStoleCash.end(), [go](auto& h) { return h.get() == go; });
}

// What a save holds, apart from where the player and the car are.
void expect_full_haul_restored(SaveTown& town, int money) {
  StealManager* sm = town.sm();
  ReferanceManager* hub = town.hub();

  // The hand, and the bag's stack of three magazines with three times the weight.
  EXPECT_FALSE(sm->isShownItemPlaceEmpty);
  EXPECT_EQ(sm->shownItemKey, town.Loot("Guitar")->key);
  EXPECT_TRUE(support::shown(hub->dropShownItemBtn));
  EXPECT_EQ(town.Object("Guitar")->parent(), hub->parentOfShowableItem.get());
  const Item* mags = sm->itemsInBag.find(town.Loot("Magazine")->key);
  ASSERT_NE(mags, nullptr);
  EXPECT_EQ(mags->quantity, 3);
  EXPECT_EQ(mags->items.size(), 3u);
  EXPECT_EQ(sm->currentBagWeight, 3 * town.Loot("Magazine")->itemWaight);
  EXPECT_EQ(mags->price, town.Loot("Magazine")->price);

  // The box: the painting is re-parented to the loot root like any taken painting.
  EXPECT_EQ(sm->itemsCarBox.keys(), (std::vector<int>{town.Loot("Laptop")->key, town.Loot("Painting")->key}));
  EXPECT_EQ(sm->currentBoxWeight, town.Loot("Laptop")->itemWaight + town.Loot("Painting")->itemWaight);
  EXPECT_EQ(town.Object("Painting")->parent(), sm->LootRoot());
  EXPECT_TRUE(hidden(town.Object("Laptop")) && hidden(town.Object("Painting")));

  // The trunk: both TVs in one stack, shown at the key's trunk pose, kinematic as when
  // put in by hand.
  const Item* tvs = sm->itemsCarTrunk.find(0);
  ASSERT_NE(tvs, nullptr);
  EXPECT_EQ(tvs->quantity, 2);
  EXPECT_EQ(sm->currentCarTrunkWaight, 2);
  for (const char* name : {"TV", "BedroomTV"}) {
    SCOPED_TRACE(name);
    GameObject* tv = town.Object(name);
    EXPECT_EQ(tv->parent(), hub->CarDikiTrunkForPaceItem.get());
    EXPECT_TRUE(tv->active_in_hierarchy());
    EXPECT_EQ(tv->transform().local_position(), town.Loot(name)->carPosition);
    EXPECT_TRUE(tv->get_component<engine::RigidBody>()->is_kinematic);
    EXPECT_TRUE(tv->get_component<engine::BoxCollider>()->enabled());
    EXPECT_EQ(tv->layer(), 0);
  }

  // Cash taken and the sold speakers stay out of the world; the money is the saved sum.
  for (const char* name : {"Cash", "SafeCash"}) {
    EXPECT_TRUE(hidden(town.Object(name))) << name;
    EXPECT_TRUE(cash_taken(sm, town.Object(name))) << name;
  }
  EXPECT_TRUE(hidden(town.Object("Speakers")));
  EXPECT_EQ(sm->allSold, std::vector<std::string>{"Speakers_4"});
  EXPECT_EQ(town.level()->totalMoney, money);
  EXPECT_TRUE(town.level()->IshouseBaught);
  EXPECT_TRUE(support::LootBooksStraight());
}

}  // namespace

TEST(Continue, RestoresEveryContainerTheMoneyTheHouseAndTheCarAndSavesTheSameRecordAgain) {
  SaveTown town;
  town.TakeFullHaul();
  const int money = town.level()->totalMoney;
  town.sm()->SaveData();
  const SaveableItems saved = town.Saved();
  GameObject* parked = town.hub()->CarNonDriveable.get();
  const engine::Quat parked_rotation = parked->transform().rotation();

  town.Reload();
  expect_full_haul_restored(town, money);
  GameObject* car = town.hub()->carDrive.get();
  EXPECT_EQ(car->transform().position(), Vec3(12.5f, 0.25f, -3));
  EXPECT_NEAR(engine::Quat::Angle(car->transform().rotation(), engine::Quat::Euler(0, 90, 0)), 0, 1e-3);
  parked = town.hub()->CarNonDriveable.get();
  EXPECT_EQ(parked->transform().position(), Vec3(12.5f, 0.25f, -3));
  EXPECT_NEAR(engine::Quat::Angle(parked->transform().rotation(), parked_rotation), 0, 1e-3);
  EXPECT_EQ(town.hub()->FPSplayer->transform().position(), StealManager::kPlayerStartPoint);

  // Saving at once writes what was restored; a second Continue from it restores it all
  // again, the cash taken before the first save still hidden.
  town.sm()->SaveData();
  EXPECT_TRUE(town.Saved() == saved) << *town.SaveText();
  town.Reload();
  expect_full_haul_restored(town, money);
}

// Keys that name nothing of this town, name it by another key, repeat an object or put
// it in a list of the wrong kind are skipped, with one line for them all.
TEST(Continue, KeysThatDoNotNameTheirObjectAreSkipped) {
  SaveTown town;
  SaveableItems r;
  r.itemsInBag = {"TV_99",      "TV",          "Laptop_0",   "Laptop_+1",  "Laptop_01", "Laptop_1_",
                  "Laptop_-1",  "Laptop_ 1",   "_1",         "Laptop_4294967297",       "Cash_3",
                  "Guitar_13",  "BedroomTV_14", "Magazine_2", "Magazine_2", ""};
  r.itemsCarBox = {"TV_0", "Magazine_2", "Speakers_4"};
  r.itemsCarTrunk = {"Laptop_1", "Guitar_13", "TV_0"};
  r.allStoleCash = {"Laptop_1", "Cash_3", "Cash_3"};
  r.allSoldItems = {"SafeCash_11", "Statue_15"};
  r.cash = 10;
  town.WriteSave(r.ToJson());

  testing::internal::CaptureStderr();
  town.Reload();
  std::string err = testing::internal::GetCapturedStderr();

  StealManager* sm = town.sm();
  // The first hand item only; a magazine once; the speakers in the box, the TV in the
  // trunk, one cash object, the statue sold.
  EXPECT_EQ(sm->shownItemKey, 37);
  EXPECT_EQ(sm->itemsInBag.keys(), (std::vector<int>{37, 7}));
  EXPECT_EQ(sm->itemsInBag.find(7)->quantity, 1);
  EXPECT_EQ(sm->itemsCarBox.keys(), std::vector<int>{3});
  EXPECT_EQ(sm->itemsCarTrunk.keys(), std::vector<int>{0});
  EXPECT_EQ(sm->currentCarTrunkWaight, 1);
  EXPECT_EQ(sm->allStoleCash.size(), 1u);
  EXPECT_EQ(sm->allSold, std::vector<std::string>{"Statue_15"});
  EXPECT_TRUE(town.Object("Laptop")->active_in_hierarchy());
  EXPECT_TRUE(town.Object("BedroomTV")->active_in_hierarchy());
  EXPECT_TRUE(town.Object("SafeCash")->active_in_hierarchy());
  EXPECT_EQ(town.level()->totalMoney, 10);
  EXPECT_TRUE(support::LootBooksStraight());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("lists 21 entries that name no loot of this town, or name it twice or in the wrong list; skipped"), std::string::npos) << err;

  // Asking for the restore again applies nothing twice.
  testing::internal::CaptureStderr();
  sm->LoadData();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("lists 27 entries"), std::string::npos);
  EXPECT_EQ(sm->itemsInBag.find(7)->quantity, 1);
  EXPECT_EQ(sm->currentCarTrunkWaight, 1);
  EXPECT_EQ(sm->allStoleCash.size(), 1u);
  EXPECT_TRUE(support::LootBooksStraight());
}

// A damaged file and a missing one both start the town from its own state; only the
// damaged one says so, once.
TEST(Continue, ADamagedOrMissingFileStartsFromTheScene) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    int lines;
  };
  const Case cases[] = {
      {"missing", std::nullopt, 0},
      {"empty", std::string(), 1},
      {"truncated", std::string("{\"itemsInBag\":[\"Magazine_2\"],\"itemsCarBox\":[],\"itemsCa"), 1},
      {"hostile", std::string("{\"itemsInBag\":{\"a\":1},\"cash\":1e400}"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveTown town;
    engine::Prefs::set_int("isGameSave", 1);
    if (c.text) town.WriteSave(*c.text);
    testing::internal::CaptureStderr();
    town.Reload();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.lines) << err;
    if (c.lines) {
      EXPECT_NE(err.find("the game starts without it"), std::string::npos) << err;
    }
    EXPECT_TRUE(town.sm()->itemsInBag.empty());
    EXPECT_TRUE(town.Object("Magazine")->active_in_hierarchy());
    EXPECT_EQ(town.level()->totalMoney, 0);
    // The player has control, and a save replaces the damaged file with a whole one.
    EXPECT_TRUE(support::shown(town.hub()->playerControles));
    town.sm()->SaveData();
    EXPECT_TRUE(SaveableItems::FromJson(town.SaveText().value_or("")));
  }
}

// An object that has not had its first frame when it is restored gets the table's
// price and weight, not the scene's defaults.
TEST(Continue, RestoredObjectsCarryTheTablesPriceAndWeight) {
  SaveTown town;
  const int key = town.Loot("Laptop")->key;
  const int table_price = static_cast<int>(town.sm()->itemSpecs[static_cast<size_t>(key)].x);
  const int table_weight = static_cast<int>(town.sm()->itemSpecs[static_cast<size_t>(key)].y);
  ASSERT_NE(table_price, StealableItem().price);
  ASSERT_NE(table_weight, StealableItem().itemWaight);
  SaveableItems r;
  r.itemsCarBox = {town.Loot("Laptop")->uniqueKey};
  town.WriteSave(r.ToJson());

  // The town again, with the laptop carrying the component's defaults and switched off,
  // so that it has no first frame before the restore.
  town.game.load_town();
  StealableItem* laptop = town.Loot("Laptop");
  laptop->price = StealableItem().price;
  laptop->itemWaight = StealableItem().itemWaight;
  laptop->game_object().set_active(false);
  town.Frames(1);
  const Item* stack = town.sm()->itemsCarBox.find(key);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->price, table_price);
  EXPECT_EQ(town.sm()->currentBoxWeight, table_weight);
}
