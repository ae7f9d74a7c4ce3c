// A stealable object of the town: cash, a small item for the bag, or a big ("showable")
// item carried in the hand. Using it (the "PickUpItem" message) takes it.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/sprite.h"

class ReferanceManager;

class StealableItem : public engine::Component {
 public:
  // --- scene data, in declaration order -----------------------------------------------
  engine::AudioClip pickupSound;
  engine::AudioClip fullSound;
  engine::Handle<ReferanceManager> referanceManager;
  // Weight of one unit; from the price-and-weight table on the first frame unless cash.
  int itemWaight = 1;
  bool isBreakable = false;
  // A big item: goes into the hand, not the bag.
  bool isShowable = false;
  bool isItemBroken = false;
  int key = 0;
  engine::Sprite itemIcon;
  // Price of one unit, or the amount of cash; from the table unless cash.
  int price = 5;
  // A key of the text table.
  std::string ItemName;
  bool isCash = false;
  // Pose in the hand.
  engine::Vec3 position;
  engine::Vec3 rotation;
  engine::Vec3 scale;
  // Pose in the car trunk.
  engine::Vec3 carPosition;
  engine::Vec3 carRotation;
  engine::Vec3 carScale;
  // Pose of its copy in the item viewer.
  engine::Vec3 infoPosition;
  engine::Vec3 infoRotation;
  engine::Vec3 infoScale{10, 10, 10};
  // The local scale the object gets back when it is dropped into the world.
  engine::Vec3 currentScale;
  // The object's identity in the saved game and the sold list: a text, "_", and its
  // index in the hub's list of stealable objects.
  std::string uniqueKey;

  // Takes the object: cash into money, a big item into the hand, a small one into the
  // bag within its weight limit.
  void PickUpItem();

  // The index after the first "_" of `uniqueKey`, or -1 when it has none.
  static int IndexOfUniqueKey(const std::string& uniqueKey);

  // Price and weight from the loot owner's table (not for cash) and the scale the
  // object gets back when dropped: what its first frame takes, done at most once, so
  // that a restore can take them before an object has had its first frame.
  void TakeTableValues();

  void start() override;

  static void declare_methods(engine::MethodTable& t);

 private:
  // Reports a job target as collected (after a successful take only).
  void ReportCollected();

  bool tableValuesTaken_ = false;
};
