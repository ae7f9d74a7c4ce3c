// The sample town's loot and furniture: the data every stealable object needs, and a
// burglary played through the first-person kit with the loot's books checked after
// every frame.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "frame/LocalizationText.h"
#include "loot_fixture.h"
#include "scenes/scenes.h"
#include "scenes/town_loot.h"
#include "stealing/CarUsePoints.h"
#include "stealing/Door.h"
#include "support/game_fixture.h"
#include "support/loot_invariant.h"

using engine::GameObject;
using engine::Vec3;
using loot_test::LootTown;

namespace {

template <class T>
T* on(const std::string& name) {
  // The scan has no early exit, so when several objects share the name the last one wins. Null
  // comes back both for a missing object and for one without a T component, so a null alone
  // doesn't tell which it was.
  GameObject* go = nullptr;
  for (auto& o : engine::World::current().objects()) {
    if (o->name() == name) go = o.get();
  }
  return go ? go->get_component<T>() : nullptr;
}

}  // namespace

TEST(TownLoot, EveryKeyHasANameFromTheTextTable) {
  engine::Application app;
  std::set<std::string> table;
  for (auto& [key, value] : LocalizationText::SecondLanguagePairs()) table.insert(key);
  for (int key = 0; key < town_loot::kItemKeys; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    EXPECT_TRUE(table.count(town_loot::item_name(key))) << town_loot::item_name(key);
    // Cash must have a name like the other keys, but it is exempt from the weight check on y.
    if (key != town_loot::kCashKey) {
      EXPECT_GT(town_loot::item_row(key).y, 0);
    }
  }
}

TEST(TownLoot, TheHouseAndTheCarHoldWhatABurglaryNeeds) {
  support::Game game;
  game.load_town();
  ASSERT_TRUE(town_load_errors().empty()) << town_load_errors().front();
  ReferanceManager* hub = support::hub();
  ASSERT_NE(hub->stealManager.get(), nullptr);

  // Both are sets, so repeats collapse: three items of weight 2 add a single entry. The check on
  // weights below therefore asks for three different weights, not three items.
  std::set<int> big_keys;
  std::set<int> weights;
  int cash = 0;
  for (size_t i = 0; i < hub->stealableItem.size(); ++i) {
    StealableItem* loot = hub->stealableItem[i].get();
    ASSERT_NE(loot, nullptr);
    // The unique key ties an object to its place in the list: an object named Cash at index 3 must
    // carry Cash_3. Inserting or reordering entries therefore shifts the keys expected of all that
    // follow.
    EXPECT_EQ(loot->uniqueKey, loot->game_object().name() + "_" + std::to_string(i));
    if (loot->isCash) {
      ++cash;
    } else if (loot->isShowable) {
      big_keys.insert(loot->key);
    } else {
      weights.insert(static_cast<int>(town_loot::item_row(loot->key).y));
    }
  }
  // This is an exact match, so a new kind of showable loot in the town needs its key added here,
  // while the two checks below only set minimums.
  EXPECT_EQ(big_keys, (std::set<int>{0, 11, 37}));
  EXPECT_GE(weights.size(), 3u);
  EXPECT_GE(cash, 2);

  EXPECT_TRUE(on<Door>("FrontDoor")->InitialyLocked);
  EXPECT_FALSE(on<Door>("InnerDoor")->InitialyLocked);
  EXPECT_TRUE(on<Door>("SafeDoor")->IsSafe);
  GameObject* drawer = &on<kitchenDoor>("CabinetDrawer")->game_object();
  EXPECT_TRUE(drawer->get_component<kitchenDoor>()->isDrwer);
  EXPECT_EQ(drawer->transform().root().game_object().name(), "Kitchen Cabinet NEW");
  EXPECT_FALSE(drawer->get_components_in_children<StealableItem>(true).empty());
  EXPECT_NE(on<OenDoorFROMInSide>("FrontDoorInsideHandle"), nullptr);

  Door* car_door = hub->CarDoor->get_component<Door>();
  ASSERT_NE(car_door, nullptr);
  EXPECT_TRUE(car_door->isCarDoor);
  EXPECT_EQ(hub->CarDoor->transform().root().game_object().name(), "car");
  EXPECT_TRUE(on<Door>("TrunkLid")->isCar);
  EXPECT_NE(hub->CarDikiTrunkForPaceItem->get_component<PlaceItemInCar>(), nullptr);
  EXPECT_NE(on<GetInTheCar>("DriverSeat"), nullptr);
  EXPECT_NE(on<CARbOX>("CarBox"), nullptr);
}

TEST(TownLoot, LootListedUnderTheWrongIndexOrNotAtAllStopsTheTown) {
  struct Case {
    const char* what;
    std::function<void(TownBuilder&)> adjust;
    const char* fault;
  };
  // After the swap each of the two objects still carries the key made for its old index, so
  // neither matches its new place.
  const Case cases[] = {
      {"two swapped", [](TownBuilder& town) { std::swap(town.hub->stealableItem[0], town.hub->stealableItem[1]); },
       "unique key"},
      {"one left out",
       [](TownBuilder& town) {
         StealableItem* vase = town_loot::add_loot(town, nullptr, "LoneVase", 5, Vec3(0, 0, 10));
         // The vase stays in the town while its entry at the end of the list goes, which leaves an
         // object that no list entry refers to.
         town.hub->stealableItem.pop_back();
         vase->uniqueKey = "LoneVase_0";
       },
       "loot LoneVase is missing from ReferanceManager.stealableItem"},
  };
  // Each case builds its own Game, so one adjustment can't carry over into the next town.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::Game game;
    game.load_town_with(c.adjust);
    ASSERT_FALSE(town_load_errors().empty());
    bool named = false;
    // One bad entry may raise several errors, so the expected text may sit in any of them and need
    // only be part of the message.
    for (const auto& e : town_load_errors()) named = named || e.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << town_load_errors().front();
  }
}

// The burglary of the scenarios, played through the kit: the front door's lock, cash
// and two small items, one refused for its weight, and the TV into the car's trunk.
TEST(TownLoot, ABurglaryKeepsTheBooksStraight) {
  LootTown t;
  t.level->hileInstrucetionpanel();

  t.PlacePlayer(Vec3(0, 0, 28.8f));
  t.LookAndUse(t.Find("FrontDoor"));
  EXPECT_EQ(t.Message(), "Hold to unlock the door");
  // The lock wants a hold, not a tap: the button stays down for 5 seconds of play before it is
  // released. The door counts as open only after the further 2.1 seconds below.
  engine::ui::press(*t.hub->openLock);
  t.Seconds(5);
  engine::ui::release(*t.hub->openLock);
  EXPECT_EQ(t.Message(), "Steal items and collect cash.");
  t.Seconds(2.1);
  EXPECT_TRUE(t.Find("FrontDoor")->get_component<Door>()->isOpen);

  t.PlacePlayer(Vec3(-3, 0, 32.8f));
  // The sum is read just before the pick-up, so the check is on the gain of 150 and doesn't depend
  // on the starting money.
  const int money = t.level->totalMoney;
  t.LookAndUse(t.Find("Cash"));
  EXPECT_EQ(t.level->totalMoney, money + 150);
  t.LookAndUse(t.Find("Laptop"));
  t.LookAndUse(t.Find("Magazine"));
  EXPECT_EQ(t.sm->currentBagWeight, 3);

  t.PlacePlayer(Vec3(4, 0, 31.8f));
  t.LookAndUse(t.Find("Speakers"));
  EXPECT_EQ(t.Message(), "Bag is full. Shift items in storage box in your car to pick more items.");
  // A refused pick-up must leave the weight at the 3 reached with the laptop and the magazine, so
  // the message alone isn't enough.
  EXPECT_EQ(t.sm->currentBagWeight, 3);

  t.PlacePlayer(Vec3(3, 0, 34.8f));
  t.LookAndUse(t.Find("TV"));
  // False means the hand is taken: the TV is carried there and not stowed like the small items.
  EXPECT_FALSE(t.sm->isShownItemPlaceEmpty);
  t.AfterWeaponSwitch();

  t.PlacePlayer(Vec3(4, 0, -1.2f));
  // The lid is used first and given time to move, and only then is the place inside the trunk
  // used. Placing the TV frees the hand, raises the trunk's count to 1 and makes the trunk the
  // TV's parent.
  t.LookAndUse(t.Find("TrunkLid"));
  t.Seconds(2.1);
  t.LookAndUse(t.hub->CarDikiTrunkForPaceItem.get());
  EXPECT_TRUE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 1);
  EXPECT_EQ(t.Find("TV")->parent(), t.hub->CarDikiTrunkForPaceItem.get());
  EXPECT_TRUE(support::LootBooksStraight());
}

// The drop button shown while a big item is carried lets go of it at the player's feet,
// where it can be taken again.
TEST(TownLoot, TheDropButtonLetsGoOfTheCarriedItem) {
  LootTown t;
  t.PlacePlayer(Vec3(3, 0, 34.8f));
  GameObject* tv = t.Find("TV");
  t.Take(tv->get_component<StealableItem>());
  // These are assertions because the tap below means nothing unless the TV is in the hand and the
  // button is showing.
  ASSERT_FALSE(t.sm->isShownItemPlaceEmpty);
  ASSERT_TRUE(t.hub->dropShownItemBtn->active_self());

  EXPECT_EQ(engine::ui::tap(*t.hub->dropShownItemBtn), engine::ui::TouchResult::Done);
  EXPECT_TRUE(t.sm->isShownItemPlaceEmpty);
  // A carried item is also entered in itemsInBag under its key, so dropping it has to clear that
  // entry as well as the hand.
  EXPECT_FALSE(t.sm->itemsInBag.ContainsKey(tv->get_component<StealableItem>()->key));
  EXPECT_FALSE(t.hub->dropShownItemBtn->active_self());
  EXPECT_TRUE(tv->active_self());
  EXPECT_FALSE(tv->transform().is_child_of(t.hub->parentOfShowableItem->transform()));
  // Two more frames run first, so the books are checked after the drop has been through whole
  // frames and not just at the tap.
  t.Frames(2);
  EXPECT_TRUE(support::LootBooksStraight());
}
