// Taking loot: cash into money, small items into the bag within its weight limit, a big
// item into the hand, the hand item into the trunk (three at most) and back, and the
// containers' order.
#include <gtest/gtest.h>

#include "loot_fixture.h"
#include "platform/kits/weapon_switcher.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "stealing/CarUsePoints.h"
#include "stealing/Door.h"
#include "support/loot_invariant.h"

using engine::GameObject;
using engine::Vec3;
using loot_test::LootRow;
using loot_test::LootTown;

namespace {

// These texts are compared whole with what the game shows, so they have to match it letter by
// letter, spelling included.
const char* kBagFull = "Bag is full. Shift items in storage box in your car to pick more items.";
const char* kRunRun = "Run Run. Go and hide in your car.";
const char* kPutInTrunk = "Put it in your car truck Or drop it anywhere if you don't want to steal it.";
const char* kTrunkFull = "You can put maximum three itms in car trunk at a time";

engine::Image* gauge(LootTown& t) {
  return t.hub->inventoryButton->transform().get_child(0)->game_object().get_component<engine::Image>();
}

// The gauge is scaled, not resized: its height is the bag's weight divided by the limit, from 0
// for empty to 1 for full.
float gauge_height(LootTown& t) {
  return t.hub->inventoryButton->transform().get_child(0)->local_scale().y;
}

bool box_on(GameObject& go) { return go.get_component<engine::BoxCollider>()->enabled(); }

}  // namespace

TEST(ItemMap, KeepsInsertionOrderAndNeverCreatesOnLookup) {
  // Game objects need a running application, even in a test that never plays a frame.
  engine::Application app;
  GameObject* a = GameObject::create("a");
  ItemMap map;
  EXPECT_TRUE(map.Add(7, Item(a, 1, {}, 1, "seven")));
  EXPECT_TRUE(map.Add(2, Item(a, 1, {}, 1, "two")));
  EXPECT_TRUE(map.Add(5, Item(a, 1, {}, 1, "five")));
  // A key already present is refused and its first record stays, so a caller who wants to add a
  // unit must go to the existing stack instead.
  EXPECT_FALSE(map.Add(2, Item(a, 1, {}, 1, "again")));
  EXPECT_EQ(map.find(2)->itemName, "two");

  EXPECT_EQ(map.find(9), nullptr);
  EXPECT_FALSE(map.ContainsKey(9));
  EXPECT_EQ(map.Count(), 3);

  EXPECT_TRUE(map.Remove(7));
  EXPECT_FALSE(map.Remove(7));
  EXPECT_TRUE(map.Add(7, Item(a, 1, {}, 1, "seven")));
  // The keys start as 7, 2, 5. Taking 7 out leaves 2, 5, and adding it again puts it at the end,
  // not back in its old place.
  EXPECT_EQ(map.keys(), (std::vector<int>{2, 5, 7}));

  // Take removes the record and hands it over in one step; a missing key gives an empty optional,
  // so a second Take of 5 finds nothing.
  auto taken = map.Take(5);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->itemName, "five");
  EXPECT_FALSE(map.Take(5).has_value());
  EXPECT_EQ(map.keys(), (std::vector<int>{2, 7}));
}

TEST(StealableItem, TakesPriceAndWeightFromTheTableUnlessCash) {
  LootTown t;
  StealableItem* laptop = t.Loot({.name = "Laptop", .key = 1});
  // Same key as the laptop on purpose: the table's price of 180 must not replace the cash's own
  // 77.
  StealableItem* cash = t.Loot({.name = "Money", .key = 1, .cash = true, .amount = 77});
  EXPECT_EQ(laptop->price, 180);
  EXPECT_EQ(laptop->itemWaight, 2);
  EXPECT_EQ(cash->price, 77);
  // A key the table lacks keeps the scene's own values.
  StealableItem* odd = t.Loot({.name = "Odd", .key = 99});
  EXPECT_EQ(odd->price, 0);
  EXPECT_EQ(odd->itemWaight, 1);
  // The index is what follows the underscore. A key with no underscore, or with more than one as
  // in "No_index_3", gives -1, so item names in such keys must not contain any.
  EXPECT_EQ(StealableItem::IndexOfUniqueKey("Laptop_12"), 12);
  EXPECT_EQ(StealableItem::IndexOfUniqueKey("No_index_3"), -1);
  EXPECT_EQ(StealableItem::IndexOfUniqueKey("Plain"), -1);
}

TEST(Cash, BecomesMoneyAtOnceWithoutSoundOrBag) {
  LootTown t;
  StealableItem* cash = t.Loot({.name = "Money", .key = 17, .cash = true, .amount = 150});
  size_t sounds = t.SoundCount();
  // The player may start with money, so the test compares the gain, not the total.
  int before = t.level->totalMoney;
  t.Take(cash);
  EXPECT_EQ(t.level->totalMoney, before + 150);
  EXPECT_FALSE(cash->game_object().active_self());
  ASSERT_EQ(t.sm->allStoleCash.size(), 1u);
  EXPECT_EQ(t.sm->allStoleCash[0].get(), &cash->game_object());
  EXPECT_EQ(t.sm->itemsInBag.Count(), 0);
  EXPECT_EQ(t.sm->currentBagWeight, 0);
  EXPECT_TRUE(t.SoundsSince(sounds).empty());

  // Counted once: a second use of the same cash adds nothing.
  t.Take(cash);
  // Take calls the component directly and so reaches the cash although it is hidden. Being
  // inactive does not protect it here; the game's own check must turn the second call down.
  EXPECT_EQ(t.level->totalMoney, before + 150);
  EXPECT_EQ(t.sm->allStoleCash.size(), 1u);
  EXPECT_TRUE(support::LootBooksStraight());
}

TEST(Bag, FillsWithinItsWeightLimit) {
  struct Case {
    int bag_before;
    bool taken;
    const char* message;
    const char* sound;
    engine::Color colour;
  };
  // The limit is 5 and the speaker weighs 2. From 3 it fits exactly (5), which turns the gauge red
  // and brings the warning; from 4 it would make 6 and is refused; from 0 it gives 2 and no
  // message.
  const Case cases[] = {
      {3, true, kRunRun, "pick up", engine::Color(1, 0, 0, 0.5f)},
      {4, false, kBagFull, "cannot take", engine::Color(0, 1, 0, 0.5f)},
      {0, true, "", "pick up", engine::Color(0, 1, 0, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bag at " + std::to_string(c.bag_before));
    LootTown t;
    // Fill the bag with weight-1 magazines first.
    for (int i = 0; i < c.bag_before; ++i) t.Take(t.Loot({.name = "Mag" + std::to_string(i), .key = 7}));
    ASSERT_EQ(t.sm->currentBagWeight, c.bag_before);
    // Clears any message left from filling the bag, so that the text read below comes from the
    // speaker alone.
    t.level->hileInstrucetionpanel();

    StealableItem* speaker = t.Loot({.name = "Speaker", .key = 2});  // weight 2
    // Counted after the filling, since each magazine made its own pickup sound.
    size_t sounds = t.SoundCount();
    t.Take(speaker);

    EXPECT_EQ(t.sm->currentBagWeight, c.bag_before + (c.taken ? 2 : 0));
    EXPECT_EQ(t.sm->itemsInBag.ContainsKey(2), c.taken);
    EXPECT_EQ(speaker->game_object().active_self(), !c.taken);
    EXPECT_EQ(t.Message(), c.message);
    EXPECT_EQ(t.SoundsSince(sounds), std::vector<std::string>{c.sound});
    // Red stands for a bag that is exactly full, not for a refusal: the refused case stays at 4
    // and remains green.
    EXPECT_EQ(gauge(t)->color, c.colour);
    EXPECT_FLOAT_EQ(gauge_height(t), t.sm->currentBagWeight / 5.0f);
    EXPECT_TRUE(support::LootBooksStraight());
  }
}

TEST(Bag, StacksUnitsOfOneKeyInOrder) {
  LootTown t;
  StealableItem* a = t.Loot({.name = "MagA", .key = 7});
  StealableItem* b = t.Loot({.name = "MagB", .key = 7});
  StealableItem* glass = t.Loot({.name = "Glass", .key = 4});
  t.Take(a);
  t.Take(glass);
  t.Take(b);
  const Item* stack = t.sm->itemsInBag.find(7);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->quantity, 2);
  // Units are kept in the order they were taken, and the stack's name comes from the first of
  // them.
  EXPECT_EQ(stack->first(), &a->game_object());
  EXPECT_EQ(stack->last(), &b->game_object());
  EXPECT_EQ(stack->itemName, "MagA");
  // The second magazine joins the stack that is already there, so key 7 keeps its place ahead of
  // the glass although a magazine was taken last.
  EXPECT_EQ(t.sm->itemsInBag.keys(), (std::vector<int>{7, 4}));
  // A bag unit keeps its parent, collider and physics state.
  EXPECT_EQ(a->game_object().parent(), nullptr);
  EXPECT_TRUE(box_on(a->game_object()));
}

TEST(Hand, CarriesABigItemAtItsPoseOnTheGunLayer) {
  LootTown t;
  // The search includes inactive children, as the switcher may be switched off. If there is none,
  // one is added so that the selection can be observed.
  auto* switcher = t.hub->playerWeapon->get_component_in_children<engine::WeaponSwitcher>(true);
  if (!switcher) switcher = t.hub->playerWeapon->add_component<engine::WeaponSwitcher>();
  // Set to true first, so that the check below shows the take clearing it.
  t.level->isWeaponHold = true;
  StealableItem* tv = t.Loot({.name = "Telly", .key = 0});
  size_t sounds = t.SoundCount();
  t.Take(tv);

  GameObject& go = tv->game_object();
  EXPECT_FALSE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(t.sm->shownItemKey, 0);
  const Item* stack = t.sm->itemsInBag.find(0);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->quantity, 1);
  EXPECT_EQ(t.sm->currentBagWeight, 0);  // the hand's weight is not the bag's

  EXPECT_EQ(go.parent(), t.hub->parentOfShowableItem.get());
  EXPECT_EQ(go.transform().local_position(), Vec3(0, -0.1f, 0.4f));
  EXPECT_EQ(go.transform().local_scale(), Vec3(0.5f, 0.5f, 0.5f));
  // Euler angles are computed back from the stored rotation, so they are compared with a
  // tolerance.
  EXPECT_NEAR(go.transform().local_euler_angles().y, 90, 1e-3);
  EXPECT_EQ(engine::layer_name(go.layer()), "Gun");
  EXPECT_TRUE(go.get_component<engine::RigidBody>()->is_kinematic);
  EXPECT_FALSE(box_on(go));

  EXPECT_TRUE(support::shown(t.hub->showableItemHand));
  EXPECT_FALSE(t.hub->playerArms->active_self());
  EXPECT_TRUE(support::shown(t.hub->dropShownItemBtn));
  // The trunk's collider is enabled only while something is carried, so the drop point can be
  // looked at just when it is of use.
  EXPECT_TRUE(box_on(*t.hub->CarDikiTrunkForPaceItem));
  EXPECT_FALSE(t.level->isWeaponHold);
  ASSERT_FALSE(switcher->selections().empty());
  EXPECT_EQ(switcher->selections().back(), 0);
  EXPECT_EQ(t.Message(), kPutInTrunk);
  EXPECT_EQ(t.SoundsSince(sounds), std::vector<std::string>{"pick up"});

  // Put straight into the hand while it is full, a second item is refused too: the
  // carried one is never lost.
  StealableItem* guitar = t.Loot({.name = "Guitar", .key = 37});
  // Calls StealItem directly, past the check that PickUpItem makes. StealItem must therefore look
  // at the hand itself, or the guitar would take the TV's place.
  t.sm->StealItem(37, &guitar->game_object(), 4, true, {}, 160, "Guitar");
  EXPECT_EQ(t.sm->shownItemKey, 0);
  EXPECT_FALSE(t.sm->itemsInBag.ContainsKey(37));
  EXPECT_EQ(go.parent(), t.hub->parentOfShowableItem.get());
  EXPECT_EQ(guitar->game_object().parent(), nullptr);

  // A second big item is refused with the full sound only.
  t.level->hileInstrucetionpanel();
  // Now the usual way, through PickUpItem. The old message was hidden just before, so the empty
  // text shows that this refusal adds none.
  StealableItem* pc = t.Loot({.name = "Computer", .key = 11});
  sounds = t.SoundCount();
  t.Take(pc);
  EXPECT_EQ(t.sm->shownItemKey, 0);
  EXPECT_FALSE(t.sm->itemsInBag.ContainsKey(11));
  EXPECT_EQ(pc->game_object().parent(), nullptr);
  EXPECT_EQ(t.Message(), "");
  EXPECT_EQ(t.SoundsSince(sounds), std::vector<std::string>{"cannot take"});
  EXPECT_TRUE(support::LootBooksStraight());
}

TEST(Hand, TakingABigItemWithTheBagExactlyFullShowsMessage4) {
  LootTown t;
  t.Take(t.Loot({.name = "Heavy", .key = 3, .weight = 5}));
  // The TV does not add to the bag's weight, but the message still follows the bag: at exactly 5
  // of 5 the warning wins over the hint about the trunk.
  t.Take(t.Loot({.name = "Telly", .key = 0}));
  EXPECT_FALSE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(t.Message(), kRunRun);
}

TEST(Hand, ChoosingAWeaponDropsTheItemAtThePlayer) {
  LootTown t;
  StealableItem* tv = t.Loot({.name = "Telly", .key = 0});
  t.Take(tv);
  t.sm->DropItemWithCrowbarbtn();

  GameObject& go = tv->game_object();
  EXPECT_TRUE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(t.sm->shownItemKey, 0);
  EXPECT_EQ(t.sm->itemsInBag.Count(), 0);
  EXPECT_EQ(go.parent(), t.sm->LootRoot());
  EXPECT_EQ(go.layer(), 0);
  EXPECT_TRUE(go.active_self());
  EXPECT_TRUE(box_on(go));
  EXPECT_FALSE(go.get_component<engine::RigidBody>()->is_kinematic);
  // The drop point is the player's first child, not the player object's own position.
  Vec3 feet = t.hub->FPSplayer->transform().get_child(0)->position();
  EXPECT_LT(Vec3::Distance(go.transform().position(), feet), 1e-4f);
  EXPECT_FALSE(support::shown(t.hub->dropShownItemBtn));
  EXPECT_FALSE(support::shown(t.hub->showableItemHand));
  EXPECT_TRUE(t.hub->playerArms->active_self());
  EXPECT_FALSE(box_on(*t.hub->CarDikiTrunkForPaceItem));

  // It falls.
  float y = go.transform().position().y;
  t.Frames(10);
  // Falling shows that the physics state was really given back, beyond the flags checked above.
  EXPECT_LT(go.transform().position().y, y);
  EXPECT_TRUE(support::LootBooksStraight());
}

TEST(Hand, DroppingWithAnEmptyHandLeavesTheBagAlone) {
  LootTown t;
  // A bag stack under key 0 (the key an empty hand points at) must not be dropped.
  StealableItem* a = t.Loot({.name = "OddA", .key = 0});
  // The fixture marks key 0 as a hand item. Clearing the flag gives the odd case of a bag stack
  // under that key.
  a->isShowable = false;
  StealableItem* b = t.Loot({.name = "OddB", .key = 0});
  b->isShowable = false;
  t.sm->StealItem(0, &a->game_object(), 1, false, {}, 1, "odd");
  t.sm->StealItem(0, &b->game_object(), 1, false, {}, 1, "odd");
  // With the hand empty, shownItemKey is 0 and would lead straight to this bag stack. The drop has
  // to ask first whether the hand holds anything; going by the key alone would leave one unit
  // instead of two.
  t.sm->DropItemWithCrowbarbtn();
  EXPECT_EQ(t.sm->itemsInBag.find(0)->quantity, 2);
  EXPECT_EQ(t.sm->currentBagWeight, 2);
  EXPECT_FALSE(a->game_object().active_self());
}

TEST(Loot, RootedKeysComeBackIntoTheWorldAtScaleOneUnderTheLootRoot) {
  // These four keys are taken out of their mount and put under the loot root when they are stolen,
  // instead of keeping their parent.
  for (int key : {9, 12, 13, 15}) {
    SCOPED_TRACE("key " + std::to_string(key));
    LootTown t;
    GameObject* mount = GameObject::create("Mount");
    // A mount of scale 3 makes the difference visible: an object that kept its world scale on
    // leaving it would come out at 3, not 1.
    mount->transform().set_local_scale(Vec3(3, 3, 3));
    StealableItem* item = t.Loot({.name = "Rooted", .key = key}, mount);
    EXPECT_EQ(item->currentScale, Vec3::one());
    t.Take(item);
    EXPECT_EQ(item->game_object().parent(), t.sm->LootRoot());
    EXPECT_EQ(item->game_object().transform().local_scale(), Vec3::one());
  }
  // Other keys keep their own scale as the one they get back.
  LootTown t;
  GameObject* mount = GameObject::create("Mount");
  mount->transform().set_local_scale(Vec3(3, 3, 3));
  StealableItem* plain = t.Loot({.name = "Plain", .key = 4}, mount);
  t.Take(plain);
  // For comparison, an ordinary key stays under its mount while it is in the bag.
  EXPECT_EQ(plain->game_object().parent(), mount);
  EXPECT_EQ(plain->currentScale, Vec3::one());
  EXPECT_EQ(t.sm->LootRoot()->name(), "Loot");
}

TEST(Trunk, HoldsThreeAndRefusesTheFourth) {
  LootTown t;
  std::vector<StealableItem*> big;
  // The keys alternate 37, 11, 37, 11, so the three that fit make a stack of two under 37 and a
  // single one under 11. The limit counts objects, not stacks.
  for (int i = 0; i < 4; ++i) big.push_back(t.Loot({.name = "Big" + std::to_string(i), .key = i % 2 ? 11 : 37}));
  for (int i = 0; i < 3; ++i) {
    // The hand holds one item, so each has to be put in the trunk before the next can be taken.
    t.Take(big[i]);
    t.sm->DropAndPlaceItemInCar();
  }
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 3);
  EXPECT_TRUE(t.sm->isShownItemPlaceEmpty);

  t.Take(big[3]);
  t.sm->DropAndPlaceItemInCar();
  EXPECT_EQ(t.Message(), kTrunkFull);
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 3);
  // A refused item stays in the hand with its record intact; it is neither dropped nor lost.
  EXPECT_FALSE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(big[3]->game_object().parent(), t.hub->parentOfShowableItem.get());
  EXPECT_TRUE(support::LootBooksStraight());

  // Taking one back into the hand makes room: first put the fourth down.
  t.sm->DropItemWithCrowbarbtn();
  t.Take(big[0]);
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 2);
  // The count goes from 3 to 2 and the stack under 37 from two units to one. The stack under 11 is
  // not touched.
  EXPECT_EQ(t.sm->itemsCarTrunk.find(37)->quantity, 1);
  t.sm->DropAndPlaceItemInCar();
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 3);
  EXPECT_TRUE(support::LootBooksStraight());
}

TEST(Trunk, TheFirstOfAKeyMovesTheBagRecordAndTheNextAreAppended) {
  LootTown t;
  StealableItem* first = t.Loot({.name = "TelyA", .key = 0});
  StealableItem* second = t.Loot({.name = "TelyB", .key = 0});
  t.Take(first);
  t.sm->DropAndPlaceItemInCar();
  const Item* trunk = t.sm->itemsCarTrunk.find(0);
  ASSERT_NE(trunk, nullptr);
  EXPECT_EQ(trunk->itemName, "TelyA");
  // With no stack of this key in the trunk yet, the bag's record itself moves over, so it must be
  // gone from the bag.
  EXPECT_FALSE(t.sm->itemsInBag.ContainsKey(0));
  EXPECT_EQ(t.sm->shownItemKey, 0);

  t.Take(second);
  t.sm->DropAndPlaceItemInCar();
  // Looked up again, because the map has changed since and an earlier pointer into it may no
  // longer hold.
  trunk = t.sm->itemsCarTrunk.find(0);
  EXPECT_EQ(trunk->quantity, 2);
  EXPECT_EQ(trunk->last(), &second->game_object());

  GameObject& go = second->game_object();
  EXPECT_EQ(go.parent(), t.hub->CarDikiTrunkForPaceItem.get());
  EXPECT_EQ(go.transform().local_position(), Vec3(0.1f, 0.2f, 0));
  EXPECT_EQ(go.transform().local_scale(), Vec3(0.8f, 0.8f, 0.8f));
  EXPECT_NEAR(go.transform().local_euler_angles().z, 90, 1e-3);
  EXPECT_EQ(go.layer(), 0);
  EXPECT_TRUE(box_on(go));
  // Kinematic, so it does not fall and rides along with its parent, the trunk; the collider stays
  // on so that the player can look at it and take it back.
  EXPECT_TRUE(go.get_component<engine::RigidBody>()->is_kinematic);
  EXPECT_FALSE(box_on(*t.hub->CarDikiTrunkForPaceItem));
  EXPECT_FALSE(support::shown(t.hub->dropShownItemBtn));

  // Taking one of a two-unit trunk stack back leaves the other.
  t.Take(first);
  trunk = t.sm->itemsCarTrunk.find(0);
  ASSERT_NE(trunk, nullptr);
  EXPECT_EQ(trunk->quantity, 1);
  // The units move up: with the first TV gone, the second becomes the first of the stack.
  EXPECT_EQ(trunk->first(), &second->game_object());
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 1);
  EXPECT_TRUE(support::LootBooksStraight());
}

// Through the kit: the objects in the trunk lie below the trunk drop point, and the use
// travels up from the used object; once taken, the object hangs in the hand, so the drop
// point is not reached and the object is not put straight back.
TEST(Trunk, AnItemTakenBackIsNotPutStraightBack) {
  LootTown t;
  // The closed lid lies over the trunk: open it first.
  GameObject* lid = t.Find("TrunkLid");
  // The lid is opened by a direct call, as the player does not stand at the car yet.
  lid->get_component<Door>()->PickUpItem();
  // Time for the lid to finish moving, so that it no longer covers the trunk when the player looks
  // in.
  t.Seconds(2.1);
  StealableItem* tv = t.Loot({.name = "Telly", .key = 0});
  t.Take(tv);
  t.AfterWeaponSwitch();
  GameObject* point = t.hub->CarDikiTrunkForPaceItem.get();
  // The player stands 1.2 back along z with his feet 0.5 below the drop point, near enough for the
  // use to reach it.
  t.PlacePlayer(point->transform().position() + Vec3(0, -0.5f, -1.2f));
  t.LookAndUse(point);
  ASSERT_EQ(t.sm->currentCarTrunkWaight, 1);
  ASSERT_EQ(tv->game_object().parent(), point);

  // The use reaches the TV first, which moves into the hand and so leaves the trunk's branch. Sent
  // on to the old parents, it would meet the drop point next and put the TV back at once.
  t.LookAndUse(&tv->game_object());
  EXPECT_FALSE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(tv->game_object().parent(), t.hub->parentOfShowableItem.get());
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 0);
  EXPECT_EQ(t.sm->itemsCarTrunk.Count(), 0);
  EXPECT_EQ(t.Message(), kPutInTrunk);

  // A use of the drop point itself still puts it in.
  t.AfterWeaponSwitch();
  // Aimed at the drop point itself, the use meets no loot first and puts the carried TV in.
  t.LookAndUse(point);
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 1);
  EXPECT_TRUE(support::LootBooksStraight());
}

TEST(Trunk, NothingCarriedPutsNothingIn) {
  LootTown t;
  // A bag stack under the key an empty hand still points at stays in the bag.
  StealableItem* odd = t.Loot({.name = "Odd", .key = 0});
  odd->isShowable = false;
  t.sm->StealItem(0, &odd->game_object(), 1, false, {}, 1, "odd");
  // As with dropping, the empty hand's key 0 matches a real bag stack. The stack must neither move
  // to the trunk nor reappear in the world.
  t.sm->DropAndPlaceItemInCar();
  EXPECT_EQ(t.sm->currentCarTrunkWaight, 0);
  EXPECT_EQ(t.sm->itemsCarTrunk.Count(), 0);
  EXPECT_EQ(t.sm->itemsInBag.find(0)->quantity, 1);
  EXPECT_FALSE(odd->game_object().active_self());
}

TEST(CarDoorPoint, GetsInOnlyWithAnEmptyHand) {
  LootTown t;
  // The seat is found by its type, since the car was built by the scene and the fixture keeps no
  // pointer to it.
  auto* seat = engine::find_object_of_type<GetInTheCar>();
  ASSERT_NE(seat, nullptr);
  t.Take(t.Loot({.name = "Telly", .key = 0}));
  seat->PickUpItem();
  EXPECT_EQ(t.Message(), "Put item in the Trunk Before GetIn The Car");
  EXPECT_FALSE(t.level->isPlayerInCar);

  // Moving the TV to the trunk empties the hand, the only thing that changes between the refused
  // and the accepted try.
  t.sm->DropAndPlaceItemInCar();
  seat->PickUpItem();
  EXPECT_TRUE(t.level->isPlayerInCar);
}

// A mission's target answers "OnCollectItem" by name.
class CollectProbe : public engine::Component {
 public:
  int collected = 0;
  void OnCollectItem() { ++collected; }
  // The report is sent by name, so the method has to be listed here to receive it.
  static void declare_methods(engine::MethodTable& t) { t.add("OnCollectItem", &CollectProbe::OnCollectItem); }
};

TEST(JobItem, IsReportedOnlyWhenTheTakeSucceeds) {
  LootTown t;
  t.Take(t.Loot({.name = "Heavy", .key = 3, .weight = 4}));
  // The bag holds 4 of 5, and 4 + 2 = 6 is over the limit.
  StealableItem* target = t.Loot({.name = "Target", .key = 2});  // weight 2: does not fit
  auto* probe = target->game_object().add_component<CollectProbe>();
  t.Take(target);
  EXPECT_EQ(probe->collected, 0);
  EXPECT_TRUE(target->game_object().active_self());

  // With the limit at 10 the same 6 fits, so the same object is now taken and reported, once.
  t.sm->maxBagWeight = 10;
  t.Take(target);
  EXPECT_EQ(probe->collected, 1);

  StealableItem* cash = t.Loot({.name = "JobCash", .key = 17, .cash = true, .amount = 5});
  auto* cash_probe = cash->game_object().add_component<CollectProbe>();
  t.Take(cash);
  // Cash never enters the bag, but taking it counts as collecting all the same.
  EXPECT_EQ(cash_probe->collected, 1);

  // A big item refused while the hand is full is not reported either.
  t.Take(t.Loot({.name = "Telly", .key = 0}));
  StealableItem* pc = t.Loot({.name = "Computer", .key = 11});
  auto* pc_probe = pc->game_object().add_component<CollectProbe>();
  t.Take(pc);
  // There is room in the bag now, so the refusal comes from the full hand alone.
  EXPECT_EQ(pc_probe->collected, 0);
}

TEST(Loot, SoldObjectsCannotBeTakenAgain) {
  LootTown t;
  StealableItem* tv = t.Loot({.name = "Telly", .key = 0});
  // The sold list holds unique keys, not item keys, so other loot of the same kind can still be
  // taken.
  t.sm->allSold.push_back(tv->uniqueKey);
  t.Take(tv);
  EXPECT_TRUE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(tv->game_object().parent(), nullptr);
}

// The take asks the sold list as it stands, however it was changed since the last ask.
TEST(Loot, TheSoldListIsReadAsItStandsNow) {
  LootTown t;
  StealableItem* tv = t.Loot({.name = "Telly", .key = 0});
  StealableItem* pc = t.Loot({.name = "Computer", .key = 11});
  t.sm->allSold = {tv->uniqueKey};
  t.Take(tv);
  ASSERT_TRUE(t.sm->isShownItemPlaceEmpty);
  // The list is replaced by another of the same length. A remembered copy refreshed only when the
  // size changes would miss this and let the PC through.
  t.sm->allSold = {pc->uniqueKey};
  t.Take(pc);
  EXPECT_TRUE(t.sm->isShownItemPlaceEmpty);
  // The TV is no longer listed as sold, so it can be taken again; the earlier refusal leaves no
  // mark on it.
  t.Take(tv);
  EXPECT_FALSE(t.sm->isShownItemPlaceEmpty);
  EXPECT_EQ(t.sm->itemsInBag.find(0)->first(), &tv->game_object());
}
