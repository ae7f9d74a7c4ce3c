// The loot owner: where every stealable object of the town is (bag, hand, storage box,
// car trunk, sale desk, cash taken, sold), the weights and limits, and the price-and-
// weight table. Loot is never copied into a record: the containers list the scene
// objects themselves, and taking loot moves that very object between places.
//
// The hand has no container of its own: while an item is carried, `itemsInBag` holds it
// as a one-unit stack under `shownItemKey`, whose weight is not part of
// `currentBagWeight`. Every way of emptying the hand removes that stack.
//
// One class, several files: StealManager.cpp holds taking loot, the hand, the trunk and
// the bag gauge; the inventory, storage box, pawn shop, haul summary and the saved
// game's restore add their operations in their own files.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "frame/Singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/sprite.h"
#include "stealing/Item.h"

class ReferanceManager;
class StealableItem;

class StealManager : public Singleton<StealManager> {
 public:
  // --- data, in declaration order -------------------------------------------------------
  engine::Handle<ReferanceManager> referanceManager;
  // Indexed by item key: x = price, y = weight (truncated toward zero when read).
  std::vector<engine::Vec2> itemSpecs;
  int maxBagWeight = 5;
  int maxBoxWeight = 30;
  // The bag's units, the hand item excluded.
  int currentBagWeight = 0;
  int currentBoxWeight = 0;
  // The trunk's limit and fill: counts of objects, not weights.
  int carTunkMaxWaight = 3;
  int currentCarTrunkWaight = 0;
  ItemMap itemsInBag;
  ItemMap itemsCarBox;
  ItemMap itemsCarTrunk;
  std::vector<engine::Handle<engine::GameObject>> allStoleCash;
  // `uniqueKey` of every object sold.
  std::vector<std::string> allSold;
  int shownItemKey = 0;
  bool isShownItemPlaceEmpty = true;
  bool canRotateinfoObjectParent = false;
  engine::Handle<engine::GameObject> showableItemInPawn;
  int currentSellId = 99999;
  int totalCashWeHave = 59249;

  // --- taking loot ----------------------------------------------------------------------
  // Puts `go` into the hand (showable) or the bag. Checks no limit: the caller does.
  // A showable object is refused (nothing changes) while the hand is already full, so a
  // carried item can never be overwritten and lost.
  void StealItem(int key, engine::GameObject* go, int weight, bool isShowable, engine::Sprite itemIcon,
                 int price, std::string ItemName);
  // Number of stacks in the bag (the hand item counts as one).
  int ItemsInBage() const { return itemsInBag.Count(); }
  // The hand item into the car trunk (three objects at most).
  void DropAndPlaceItemInCar();
  // Drops the hand item at the player's feet; called when a weapon is chosen.
  void DropItemWithCrowbarbtn();

  // --- operations of the other loot panels ------------------------------------------------
  // Opens the storage-box panel (the car's storage box point).
  void StorageBtnClick();
  // Opens the haul summary when the hand is empty and the bag holds no stack.
  void ShowProgress();
  // --- the saved game (StealManager_load.cpp) ---------------------------------------------
  // The Save button: the containers, cash taken, sold list, money, house flag, the
  // drivable car's pose and the fixed player start point into the save file.
  void SaveData();
  // A continued game's start-up: the save file back into the freshly loaded town. Only
  // keys that name an object of this town by its own unique key are applied, each
  // object once and only in a list of its kind; the rest is skipped with one line on
  // standard error. No container limit is applied.
  void LoadData();
  // One object straight into the storage box or the trunk (the restore's way in; no
  // limit is applied, and `isShowable` is not used; nor is the trunk's `weight`).
  void DiractFillCarBox(int key, engine::GameObject* go, int weight, bool isShowable, engine::Sprite itemIcon,
                        int price, std::string ItemName);
  void DiractFillCarTrunk(int key, engine::GameObject* go, int weight, bool isShowable, engine::Sprite itemIcon,
                          int price, std::string ItemName);
  // Where a continued game puts the walking player, wherever he stood when saving.
  static constexpr engine::Vec3 kPlayerStartPoint{262.7f, 10.8f, 234.3f};

  // --- helpers other loot code shares -------------------------------------------------------
  // The parent of the parent of this component's object: where loot lies in the world
  // once it has been carried or dropped. Null when the scene has no such ancestor.
  engine::GameObject* LootRoot() const;
  // The price-and-weight entry of `key`, or null for a key the table lacks.
  const engine::Vec2* ItemRow(int key) const;
  // Item keys whose objects are re-parented to the loot root when taken.
  static bool IsRootedKey(int key) { return key == 9 || key == 12 || key == 13 || key == 15; }

  static void declare_methods(engine::MethodTable& t);

 private:
  // Refreshes the bag gauge on the inventory button; message 4 when exactly full.
  void CheckBagFilling();
  // The haul summary's sequence: rows laid out, flown in 0.5 s apart, then the bar.
  engine::Sequence playAnimation();
  // The hand's scene objects back to "nothing carried".
  void EmptyHandObjects();

  friend class StealableItem;
  friend struct StealManagerTestAccess;

  // ===== inventory, item viewer, storage box and pawn shop ==================================
  // (StealManager_inventory.cpp, StealManager_storage.cpp, StealManager_pawnshop.cpp)
 public:
  // Turns the item viewer while it is open: 3 degrees a frame, whatever the time scale.
  void update() override;

  // The inventory list of the bag's stacks, or the empty notice.
  void onInventoryBtnClick();
  // The list panel's close control: back to play, residents and police resumed.
  void onInventoryCloseBtnClick();
  // The empty notice's close control.
  void onEmptyDiaLogCloseBtnClick();
  // The item viewer on the bag stack `key`; nothing when the bag has no such stack.
  void ShowItemInfo(int key);
  // Closes the item viewer (and, after a sale viewer of a bag stack, reopens the list).
  void onBackBtnClick();
  // Drops one unit of the bag stack `key` at the player's feet.
  void DropStoleItem(int key);

  // Moves one unit of stack `key` from the bag to the box (isBag) or back.
  void OnMoveBtnClick(int key, engine::GameObject* sender, bool isBag);
  // Closes the storage panel.
  void OnStorageBackBtnclick();

  // The sale list of the bag's stacks.
  void OnSaleBtnClickPawnShop();
  // Puts the hand item on the sale desk and opens its sale viewer.
  void PlaceShowAbleItemInPawnShop();
  // The sale viewer of `key`: the desk object for a desk key, else the bag stack.
  void SaleBtnclick(int key);
  // Loot came to lie on the sale desk.
  void ThingPlacedOnTable(engine::GameObject* go, int key);
  // Sells one unit of `key` (the sell button of the sale viewer).
  void saleFromPanal(int key);

  // The big items the sale desk sells: keys 0, 11 and 37.
  static bool IsDeskKey(int key) { return key == 0 || key == 11 || key == 37; }
  // The copy the item viewer shows now, or null while it is closed.
  engine::GameObject* ViewerCopy() const;
  // The object's unique key is in `allSold`.
  bool IsSold(const engine::GameObject* go) const;
  // `uniqueKey` is in `allSold`.
  bool IsSoldKey(const std::string& uniqueKey) const;
  // The object is in `allStoleCash`.
  bool IsCashTaken(const engine::GameObject* go) const;
  // The object is a unit of the bag (the hand included), the box or the trunk.
  bool IsHeld(const engine::GameObject* go) const;
  // The names above that scene bindings reach (declare_methods calls this).
  static void declare_panel_methods(engine::MethodTable& t);

 private:
  // Refreshes the two gauges of the storage panel.
  void storageFillUps();
  // Switches the screen to the viewer and makes its one copy of `source` (hidden until
  // the caller has posed it); null when the scene has no viewer.
  engine::GameObject* OpenViewer(engine::GameObject& source);
  // Hides the list panel and gives the screen back to play.
  void CloseListPanel();
  // Shows the list panel over play (the residents and police pause).
  void OpenListPanel();

  engine::Handle<engine::GameObject> viewerCopy_;
  // The cash taken and the sold keys as sets, so that asking about one object costs
  // the same however much has been taken. Both lists only grow while a town runs: the
  // sets take in what was appended since they were last asked, and start over when a
  // list is shorter than they saw or its entry where they stopped has changed.
  struct TakenIndex {
    std::unordered_set<uint64_t> cash;  // instance ids of the cash objects taken
    size_t cash_seen = 0;
    engine::Handle<engine::GameObject> cash_last;
    std::unordered_set<std::string> sold;
    size_t sold_seen = 0;
    std::string sold_last;
  };
  mutable TakenIndex taken_;
  void SyncTakenIndex() const;
  // Fills the shared list panel with one row a bag stack: icon and name open the item
  // viewer, the row's button (with `action_sprite`) runs `action` on the stack's key.
  void FillBagRows(const engine::Sprite& action_sprite, void (StealManager::*action)(int));
  // ===== end of inventory, item viewer, storage box and pawn shop ============================
};
