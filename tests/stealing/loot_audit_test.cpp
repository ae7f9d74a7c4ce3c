// The loot audit that the tests and scenario runs lean on: straight books pass, and
// each kind of broken bookkeeping is named.
#include <gtest/gtest.h>

#include <functional>

#include "loot_fixture.h"
#include "stealing/LootAudit.h"

using loot_test::LootRow;
using loot_test::LootTown;

namespace {

// One item for each place that the audit compares, so that a case can break exactly the one it
// needs.
struct Scene {
  StealableItem* magazine;
  StealableItem* tv;
  StealableItem* pc;
};

// A magazine in the bag, the PC in the trunk and the TV in the hand.
Scene fill(LootTown& t) {
  // Braced initialisers run from left to right, so the objects are made in the order of the
  // members.
  Scene s{t.Loot({.name = "Magazine", .key = 7}), t.Loot({.name = "Telly", .key = 0}),
          t.Loot({.name = "Computer", .key = 11})};
  t.Take(s.magazine);
  // A big item reaches the trunk only by way of the hand. The PC must be put away before the TV is
  // taken, or the TV would be refused.
  t.Take(s.pc);
  t.sm->DropAndPlaceItemInCar();
  t.Take(s.tv);
  return s;
}

}  // namespace

TEST(LootAudit, NamesEachKindOfBrokenBookkeeping) {
  struct Case {
    const char* fault;
    std::function<void(LootTown&, Scene&)> breakage;
  };
  // Each text is a fragment searched for in the audit's messages, so rewording a message there
  // means changing it here.
  const Case cases[] = {
      {"bag weight", [](LootTown& t, Scene&) { t.sm->currentBagWeight += 1; }},
      {"trunk count", [](LootTown& t, Scene&) { t.sm->currentCarTrunkWaight = 3; }},
      {"several places",
       [](LootTown& t, Scene& s) {
         // The magazine stays in the bag and is entered in the box as well. The box weight is set
         // to match the new entry, so the double place is the fault under test.
         t.sm->itemsCarBox.Add(7, Item(&s.magazine->game_object(), 1, {}, 3, "Magazine"));
         t.sm->currentBoxWeight = 1;
       }},
      {"shown in the world", [](LootTown&, Scene& s) { s.magazine->game_object().set_active(true); }},
      {"quantity", [](LootTown& t, Scene&) { t.sm->itemsInBag.find(7)->quantity = 2; }},
      {"sold twice",
       [](LootTown& t, Scene& s) {
         t.sm->allSold.push_back(s.pc->uniqueKey);
         t.sm->allSold.push_back(s.pc->uniqueKey);
       }},
      {"no stack under key", [](LootTown& t, Scene&) { t.sm->itemsInBag.Remove(0); }},
      {"not held in the hand",
       [](LootTown&, Scene& s) { s.tv->game_object().transform().set_parent(nullptr, true); }},
      {"does not lie in the trunk",
       [](LootTown&, Scene& s) { s.pc->game_object().transform().set_parent(nullptr, true); }},
      {"sits in the hand but is not carried",
       [](LootTown& t, Scene& s) {
         // The record and its weight go together, so that the bag's sum still fits and the object
         // in the hand is what stands out.
         t.sm->itemsInBag.Remove(7);
         t.sm->currentBagWeight = 0;
         s.magazine->game_object().transform().set_parent(&t.hub->parentOfShowableItem->transform(), true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    LootTown t;
    Scene s = fill(t);
    // Straight books first, or the fault found later could be an old one. The streamed front() is
    // evaluated only when the check fails, when the list has an entry.
    ASSERT_TRUE(AuditLoot().empty()) << AuditLoot().front();
    c.breakage(t, s);
    auto faults = AuditLoot();
    ASSERT_FALSE(faults.empty());
    bool named = false;
    // One change may upset several rules, so it is enough that one of the faults names the
    // expected one.
    for (auto& f : faults) named = named || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << faults.front();
  }
}

TEST(LootAudit, ASoldDeskItemAndATakenBackDeskItemAreStraight) {
  LootTown t;
  StealableItem* tv = t.Loot({.name = "Telly", .key = 0});
  t.sm->showableItemInPawn = &tv->game_object();
  t.sm->allSold.push_back(tv->uniqueKey);
  EXPECT_TRUE(AuditLoot().empty());

  StealableItem* pc = t.Loot({.name = "Computer", .key = 11});
  t.sm->showableItemInPawn = &pc->game_object();
  // The desk still points at the PC while the player carries it, and the audit has to accept that.
  t.Take(pc);
  EXPECT_TRUE(AuditLoot().empty()) << AuditLoot().front();
}
