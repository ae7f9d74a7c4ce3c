/*
 * Reports which of the hub's references the loaded scene has filled. fields() tests each data
 * member and builds a fresh table of name, need and state; missing_fields() filters that table
 * down to the names that should stop the load. The two share no stored result, so every call looks
 * at the handles and sprites as they are at that moment. Nothing here changes the hub or follows a
 * handle to its object.
 */
#include "frame/ReferanceManager.h"

namespace {

// Folds a whole list of handles into the single yes or no that a table row needs. One dead handle
// makes the answer false: with three handles of which the second is dead, the loop stops there and
// the third is not looked at.
template <class T>
bool list_set(const std::vector<engine::Handle<T>>& list) {
  for (auto& h : list) {
    if (!h.alive()) return false;
  }
  // An empty list also ends here, so it counts as set; only a list holding a dead handle is
  // reported. This differs from the sprite rows, where empty means unset.
  return true;
}


}  // namespace

// The table is written by hand, so a new member needs its own row here, at the place it has in the
// class, and a higher kFieldCount. The compiler does not notice a forgotten row; that member would
// then never be reported. Renaming a member also means changing the quoted name by hand, since the
// text is what missing_fields() passes on.
std::vector<ReferanceManager::FieldInfo> ReferanceManager::fields() const {
  // In each row the second value is a fixed statement about the game code and the third is
  // measured now. Both are bool and matched by position, so swapping them still compiles. When
  // gameplay code begins to read a member marked false, such as doorOpenBtn, its flag has to
  // become true or an unset reference goes unreported. Handles are tested with alive(), so a
  // reference whose object has since been destroyed shows as unset too; sprites are tested with
  // empty().
  return {
      {"stealManager", true, stealManager.alive()},
      {"levelManager", true, levelManager.alive()},
      {"playerCharactorModel", true, playerCharactorModel.alive()},
      {"ui", true, ui.alive()},
      {"WeaponCamera", true, WeaponCamera.alive()},
      {"crossHair", true, crossHair.alive()},
      {"CarDoor", true, CarDoor.alive()},
      {"PickUpBtn", true, PickUpBtn.alive()},
      {"showableItemHand", true, showableItemHand.alive()},
      {"parentOfShowableItem", true, parentOfShowableItem.alive()},
      {"FPSplayer", true, FPSplayer.alive()},
      {"playerWeapon", true, playerWeapon.alive()},
      {"inventoryButton", true, inventoryButton.alive()},
      {"inventoryButtonLayout", true, inventoryButtonLayout.alive()},
      {"inventoryPanel", true, inventoryPanel.alive()},
      {"inventoryButtonParent", true, inventoryButtonParent.alive()},
      {"mniMap", true, mniMap.alive()},
      {"doorOpenBtn", false, doorOpenBtn.alive()},
      {"playerArms", true, playerArms.alive()},
      {"playerCamera", true, playerCamera.alive()},
      {"CarDikiTrunkForPaceItem", true, CarDikiTrunkForPaceItem.alive()},
      {"objectInfoText", true, objectInfoText.alive()},
      {"moneyText", true, moneyText.alive()},
      {"playerControles", true, playerControles.alive()},
      {"mainCanvas", true, mainCanvas.alive()},
      {"infoPanelCamera", true, infoPanelCamera.alive()},
      {"minimapParent", true, minimapParent.alive()},
      {"InfoObjectParent", true, InfoObjectParent.alive()},
      {"InfoPanel", true, InfoPanel.alive()},
      {"dropShownItemBtn", true, dropShownItemBtn.alive()},
      {"playerWeaponsParent", true, playerWeaponsParent.alive()},
      {"StoragePannel", true, StoragePannel.alive()},
      {"StoragebagbtnParent", true, StoragebagbtnParent.alive()},
      {"StorageBoxbtnParent", true, StorageBoxbtnParent.alive()},
      {"StorageBtnLayout", true, StorageBtnLayout.alive()},
      {"storageBagFill", true, storageBagFill.alive()},
      {"storageBoxFill", true, storageBoxFill.alive()},
      {"Homelight", true, Homelight.alive()},
      {"ThirdPersonViewCam", true, ThirdPersonViewCam.alive()},
      {"CarOutButton", true, CarOutButton.alive()},
      {"openLock", true, openLock.alive()},
      {"ExitopenLock", true, ExitopenLock.alive()},
      {"Blood", true, Blood.alive()},
      {"PoliceCar", true, PoliceCar.alive()},
      {"PoliceCar2", true, PoliceCar2.alive()},
      {"gameOverPannel", true, gameOverPannel.alive()},
      {"InstructionPannel", true, InstructionPannel.alive()},
      {"policeCarDestination", true, policeCarDestination.alive()},
      {"policeMan", true, policeMan.alive()},
      {"TheifForCarHit", true, TheifForCarHit.alive()},
      {"TheifInCar", true, TheifInCar.alive()},
      {"TheifForPoliceMan", true, TheifForPoliceMan.alive()},
      {"camForPoliceMna", false, camForPoliceMna.alive()},
      {"camCarHit", true, camCarHit.alive()},
      {"progressContent", true, progressContent.alive()},
      {"progressItemLayout", true, progressItemLayout.alive()},
      {"progressPanel", true, progressPanel.alive()},
      {"progressBarFill", true, progressBarFill.alive()},
      {"Spine2", true, Spine2.alive()},
      {"saveAndLoad", true, saveAndLoad.alive()},
      {"carCutScene", true, carCutScene.alive()},
      {"carDrive", true, carDrive.alive()},
      {"CarControles", true, CarControles.alive()},
      {"CarNonDriveable", true, CarNonDriveable.alive()},
      {"carPoint", true, carPoint.alive()},
      {"HouseInfo", true, HouseInfo.alive()},
      {"HouseBuyBtn", true, HouseBuyBtn.alive()},
      {"HouseBuyBanner", true, HouseBuyBanner.alive()},
      {"FPSCam", true, FPSCam.alive()},
      {"DriveCarCam", true, DriveCarCam.alive()},
      {"EmptyDiaLog", true, EmptyDiaLog.alive()},
      {"CutSceneCarCam", true, CutSceneCarCam.alive()},
      {"buyBtnForTable", true, buyBtnForTable.alive()},
      {"videoplayer", true, videoplayer.alive()},
      {"VideoSkipBtn", false, VideoSkipBtn.alive()},
      {"RateUsPannel", false, RateUsPannel.alive()},
      {"Forw", false, Forw.alive()},
      {"back", false, back.alive()},
      {"left", false, left.alive()},
      {"right", false, right.alive()},
      {"BagItemsPawn", true, BagItemsPawn.alive()},
      {"ShowableItemsDropPawn", true, ShowableItemsDropPawn.alive()},
      {"ShowableItemsDropPawn1", true, ShowableItemsDropPawn1.alive()},
      {"showableItemParentPawn", true, showableItemParentPawn.alive()},
      {"saleButtonPawn", true, saleButtonPawn.alive()},
      {"policeSound", true, policeSound.alive()},
      {"policeFeezeSound", true, policeFeezeSound.alive()},
      {"carDoorOpenSound", true, carDoorOpenSound.alive()},
      {"carDoorCloseSound", true, carDoorCloseSound.alive()},
      {"walkingSound", false, walkingSound.alive()},
      {"DeathSound", true, DeathSound.alive()},
      {"hySound", true, hySound.alive()},
      {"HomeDoorSound", true, HomeDoorSound.alive()},
      {"DropItemSound", true, DropItemSound.alive()},
      {"DropItemSound1", true, DropItemSound1.alive()},
      {"OpenLockSound", true, OpenLockSound.alive()},
      {"NonDriveAbleCarSound", true, NonDriveAbleCarSound.alive()},
      {"dropInTrunk", true, !dropInTrunk.empty()},
      {"openTrunk", true, !openTrunk.empty()},
      {"openDoor", true, !openDoor.empty()},
      {"openCarDoor", true, !openCarDoor.empty()},
      {"sitInCar", true, !sitInCar.empty()},
      {"openStorage", true, !openStorage.empty()},
      {"GrabItems", true, !GrabItems.empty()},
      {"saleBtn", true, !saleBtn.empty()},
      {"DropBtn", true, !DropBtn.empty()},
      {"stealableItem", true, list_set(stealableItem)},
  };
}

// The result is empty when every needed reference is set. Each name is copied into a string, so
// the caller may keep the list after the table is gone.
std::vector<std::string> ReferanceManager::missing_fields() const {
  std::vector<std::string> out;
  // The table returned by fields() is a temporary; binding it as the loop's range keeps it alive
  // until the loop ends.
  for (const auto& f : fields()) {
    // Both conditions count: with ui and doorOpenBtn both unset, only "ui" is added, because the
    // row of doorOpenBtn has read_by_game false.
    if (f.read_by_game && !f.set) out.emplace_back(f.name);
  }
  return out;
}
