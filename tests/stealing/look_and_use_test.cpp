// The look-and-use step: the use button and its icon, the outline that follows the
// look, the door remembered for the lock buttons, and the use sent up the hierarchy.
#include <gtest/gtest.h>

#include "loot_fixture.h"
#include "platform/kits/touch_controls.h"
#include "platform/physics/collider.h"
#include "platform/render/outline.h"
#include "stealing/CarUsePoints.h"
#include "stealing/Door.h"
#include "support/loot_invariant.h"

using engine::GameObject;
using engine::Vec3;
using loot_test::LootRow;
using loot_test::LootTown;

namespace {

// Records the order in which "PickUpItem" reaches objects.
struct UseLog {
  // The log is reached through the application's globals, so that probes on different objects
  // write to one list without being handed a pointer to it.
  std::vector<std::string> calls;
};

class UseProbe : public engine::Component {
 public:
  void PickUpItem() { engine::app().global<UseLog>().calls.push_back(name()); }
  static void declare_methods(engine::MethodTable& t) { t.add("PickUpItem", &UseProbe::PickUpItem); }
};

// Makes a bare object with the "Usable" tag and a small solid collider, whose centre is what Look
// aims at. It has no outline, which some tests below rely on.
GameObject* usable(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
  GameObject* go = GameObject::create(name, parent);
  go->transform().set_position(at);
  go->set_tag("Usable");
  go->add_component<engine::BoxCollider>()->size = Vec3(0.3f, 0.3f, 0.3f);
  return go;
}

// The icon sits on the first child of the use button. The result is dereferenced unchecked, so
// that child must carry the animator.
const engine::ButtonSpriteAnimator& icon(LootTown& t) {
  return *t.hub->PickUpBtn->transform().get_child(0)->game_object().get_component<engine::ButtonSpriteAnimator>();
}

// Only for objects that have an Outline, such as those made by Loot; on an object from usable()
// the lookup finds none.
bool outlined(GameObject* go) { return go->get_component<engine::Outline>()->enabled(); }

}  // namespace

TEST(LookAndUse, TheIconTellsWhatUsingTheObjectDoes) {
  // The values are powers of two, so one number can describe an object with several parts: kDoor |
  // kDropPoint is 4 + 8 = 12.
  enum Part { kTrunkLid = 1, kCarDoor = 2, kDoor = 4, kDropPoint = 8, kSeat = 16, kBox = 32 };
  struct Case {
    int parts;
    const char* sprite;
  };
  // The rows with several parts fix the order of precedence: storage box before seat, seat before
  // drop point, drop point before door, and trunk lid before car door. So a door that is also a
  // drop point shows "dropInTrunk".
  const Case cases[] = {
      {0, "GrabItems"},
      {kTrunkLid, "openTrunk"},
      {kCarDoor, "openCarDoor"},
      {kTrunkLid | kCarDoor, "openTrunk"},
      {kDoor, "openDoor"},
      {kDropPoint, "dropInTrunk"},
      {kDoor | kDropPoint, "dropInTrunk"},
      {kDropPoint | kSeat, "sitInCar"},
      {kDoor | kSeat | kDropPoint | kBox, "openStorage"},
  };
  LootTown t;
  GameObject* last = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    // All targets stand at the same point in one town. The previous one is switched off so that
    // the look meets only the new one.
    if (last) last->set_active(false);
    GameObject* go = usable("Target", Vec3(0, 1.2f, 1.5f));
    last = go;
    if (c.parts & (kTrunkLid | kCarDoor | kDoor)) {
      auto* door = go->add_component<Door>();
      // Masking leaves zero or the flag's own value, which turns into false or true. With kDoor
      // alone both fields stay false, and that is a plain door.
      door->isCar = c.parts & kTrunkLid;
      door->isCarDoor = c.parts & kCarDoor;
    }
    if (c.parts & kDropPoint) go->add_component<PlaceItemInCar>();
    if (c.parts & kSeat) go->add_component<GetInTheCar>();
    if (c.parts & kBox) go->add_component<CARbOX>();
    t.Look(go);
    EXPECT_TRUE(t.level->PickUpBtnState);
    EXPECT_TRUE(support::shown(t.hub->PickUpBtn));
    EXPECT_EQ(icon(t).neutral_sprite.name, c.sprite);
    EXPECT_EQ(icon(t).pressed_sprite.name, c.sprite);
    // Any door is remembered for the lock buttons, whatever the icon.
    if (c.parts & (kTrunkLid | kCarDoor | kDoor)) {
      EXPECT_EQ(t.level->CurrentDoor.get(), go);
    }
  }
}

TEST(LookAndUse, TheRememberedDoorStaysWhileLookingAtOtherThings) {
  LootTown t;
  GameObject* door = usable("SomeCarDoor", Vec3(0.5f, 1.2f, 1.5f));
  door->add_component<Door>()->isCarDoor = true;
  GameObject* drawer = usable("SomeDrawer", Vec3(-0.5f, 1.2f, 1.5f));
  // A drawer is a kitchenDoor, not a Door, so it gets the plain icon and does not replace the
  // remembered door.
  drawer->add_component<kitchenDoor>()->isDrwer = true;
  t.Look(door);
  EXPECT_EQ(icon(t).neutral_sprite.name, "openCarDoor");
  t.Look(drawer);
  EXPECT_EQ(icon(t).neutral_sprite.name, "GrabItems");
  // Looking away must not clear the door, as the lock buttons still refer to it while the player
  // looks elsewhere.
  EXPECT_EQ(t.level->CurrentDoor.get(), door);
}

TEST(LookAndUse, TheOutlineFollowsTheLookAndGoesWithIt) {
  LootTown t;
  GameObject* a = &t.Loot({.name = "Left", .key = 4, .position = Vec3(-0.5f, 1.2f, 1.5f)})->game_object();
  GameObject* b = &t.Loot({.name = "Right", .key = 4, .position = Vec3(0.5f, 1.2f, 1.5f)})->game_object();
  GameObject* plain = usable("NoOutline", Vec3(0, 0.6f, 1.5f));
  EXPECT_FALSE(outlined(a));  // switched off on its first frame

  t.Look(a);
  EXPECT_TRUE(outlined(a));
  t.Look(b);
  EXPECT_FALSE(outlined(a));
  EXPECT_TRUE(outlined(b));
  // A usable object without an outline leaves the last one on.
  t.Look(plain);
  EXPECT_TRUE(outlined(b));
  EXPECT_EQ(icon(t).neutral_sprite.name, "GrabItems");

  // The sky: the button and the outline go in that frame.
  t.player->aim_at(Vec3(0, 50, 1));
  // Look needs a target object, so here the aim is set by hand and the frame is played separately.
  t.Frames(1);
  EXPECT_FALSE(t.level->PickUpBtnState);
  EXPECT_FALSE(support::shown(t.hub->PickUpBtn));
  EXPECT_FALSE(outlined(b));
}

TEST(LookAndUse, ARefusedTakeLosesItsOutlineForOneFrame) {
  LootTown t;
  // One item of weight 5 fills the bag to its limit, so the glass will be refused.
  t.Take(t.Loot({.name = "Heavy", .key = 3, .weight = 5}));
  GameObject* glass = &t.Loot({.name = "Glass", .key = 4, .position = Vec3(0, 1.2f, 1.5f)})->game_object();
  t.Look(glass);
  ASSERT_TRUE(outlined(glass));
  t.Use();
  EXPECT_TRUE(glass->active_self());
  // The use switches the outline off whether or not the take succeeds. The object is still there,
  // so the look in the next frame switches it on again.
  EXPECT_FALSE(outlined(glass));
  t.Frames(1);
  EXPECT_TRUE(outlined(glass));
}

TEST(LookAndUse, TheUseGoesToTheObjectThenEachAncestor) {
  LootTown t;
  GameObject* top = GameObject::create("Top");
  top->add_component<UseProbe>();
  GameObject* middle = GameObject::create("Middle", top);  // no receiver here
  GameObject* handle = usable("Handle", Vec3(0, 1.2f, 1.5f), middle);
  handle->add_component<UseProbe>();
  t.LookAndUse(handle);
  // The order runs upwards from the used object. An answer does not stop the use, and an ancestor
  // without a receiver, here "Middle", is passed over.
  EXPECT_EQ(engine::app().global<UseLog>().calls, (std::vector<std::string>{"Handle", "Top"}));

  // Nothing answers: the icon is the plain one and nothing happens.
  GameObject* nothing = usable("Nothing", Vec3(0.6f, 1.2f, 1.5f));
  t.Look(nothing);
  EXPECT_EQ(icon(t).neutral_sprite.name, "GrabItems");
  t.Use();
  // Still the two entries from before: a use without a receiver is no error and leaves the log
  // alone.
  EXPECT_EQ(engine::app().global<UseLog>().calls.size(), 2u);
}

TEST(LookAndUse, TakingLootThroughTheKit) {
  LootTown t;
  StealableItem* laptop = t.Loot({.name = "Laptop", .key = 1, .position = Vec3(0, 1.2f, 1.5f)});
  t.LookAndUse(&laptop->game_object());
  EXPECT_EQ(t.sm->currentBagWeight, 2);
  EXPECT_FALSE(laptop->game_object().active_self());
  EXPECT_FALSE(outlined(&laptop->game_object()));
  // The button is decided by the look, so it goes one frame later, when the look no longer meets
  // the hidden laptop.
  t.Frames(1);
  EXPECT_FALSE(support::shown(t.hub->PickUpBtn));
  EXPECT_TRUE(support::LootBooksStraight());
}
