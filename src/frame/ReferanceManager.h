// The town scene's reference hub: every scene object, camera, sound and sprite that
// gameplay code reaches without owning it. All fields are set by the scene data and
// only read while the game runs; the town checks at load that the ones the game reads
// are set (see ReferanceManager::missing_fields).
#pragma once

#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/sprite.h"

// Declarations are enough to hold handles to these types. Code that goes through a handle to a
// member of the component must include that component's own header.
class StealManager;
class LevelManager;
class StealableItem;

namespace engine {
class Camera;
class VideoPlayer;
class AudioSource;
}  // namespace engine

// Deriving from Singleton with its own type gives the hub its own slot, so Instance() searches the
// scene on first use and again once the cached hub is being destroyed. Gameplay code enters
// through scene_refs::hub(), which passes on the null when the scene has no hub.
class ReferanceManager : public Singleton<ReferanceManager> {
 public:
  using Obj = engine::Handle<engine::GameObject>;
  using Cam = engine::Handle<engine::Camera>;
  using Sound = engine::Handle<engine::AudioSource>;

  // This handle and the next lead straight to a component, so they need no get_component step. The
  // number after each member is its place in fields(), counted from 1; a member inserted in the
  // middle shifts all the later ones.
  engine::Handle<StealManager> stealManager;      // 1
  engine::Handle<LevelManager> levelManager;      // 2
  // An Obj refers to a whole game object, whatever the member's name suggests. scene_refs::show()
  // switches it on or off, and scene_refs::on() fetches a component from it; both accept a handle
  // whose object is gone.
  Obj playerCharactorModel;                       // 3
  Obj ui;                                         // 4
  Obj WeaponCamera;                               // 5
  Obj crossHair;                                  // 6
  Obj CarDoor;                                    // 7
  Obj PickUpBtn;                                  // 8
  Obj showableItemHand;                           // 9
  Obj parentOfShowableItem;                       // 10
  Obj FPSplayer;                                  // 11
  Obj playerWeapon;                               // 12
  Obj inventoryButton;                            // 13
  Obj inventoryButtonLayout;                      // 14
  Obj inventoryPanel;                             // 15
  Obj inventoryButtonParent;                      // 16
  Obj mniMap;                                     // 17
  // Marked as not read by the game in fields(), so a scene may leave it unset and still pass the
  // check. The same holds for camForPoliceMna, VideoSkipBtn, RateUsPannel, the four members from
  // Forw to right, and walkingSound.
  Obj doorOpenBtn;                                // 18
  Obj playerArms;                                 // 19
  Obj playerCamera;                               // 20
  Obj CarDikiTrunkForPaceItem;                    // 21
  // Held as a game object, as is moneyText, so changing what it displays first takes a component
  // lookup on it.
  Obj objectInfoText;                             // 22
  Obj moneyText;                                  // 23
  Obj playerControles;                            // 24
  Obj mainCanvas;                                 // 25
  Obj infoPanelCamera;                            // 26
  Obj minimapParent;                              // 27
  Obj InfoObjectParent;                           // 28
  Obj InfoPanel;                                  // 29
  Obj dropShownItemBtn;                           // 30
  Obj playerWeaponsParent;                        // 31
  Obj StoragePannel;                              // 32
  Obj StoragebagbtnParent;                        // 33
  Obj StorageBoxbtnParent;                        // 34
  Obj StorageBtnLayout;                           // 35
  Obj storageBagFill;                             // 36
  Obj storageBoxFill;                             // 37
  Obj Homelight;                                  // 38
  // Despite the name this is an Obj, like playerCamera, infoPanelCamera and CutSceneCarCam; the
  // members that hold a camera component directly are the four declared as Cam.
  Obj ThirdPersonViewCam;                         // 39
  Obj CarOutButton;                               // 40
  Obj openLock;                                   // 41
  Obj ExitopenLock;                               // 42
  Obj Blood;                                      // 43
  Obj PoliceCar;                                  // 44
  Obj PoliceCar2;                                 // 45
  Obj gameOverPannel;                             // 46
  Obj InstructionPannel;                          // 47
  Obj policeCarDestination;                       // 48
  Obj policeMan;                                  // 49
  Obj TheifForCarHit;                             // 50
  Obj TheifInCar;                                 // 51
  Obj TheifForPoliceMan;                          // 52
  // A Cam handle points at the camera component, so it cannot be passed to scene_refs::show(),
  // which takes a game object handle.
  Cam camForPoliceMna;                            // 53
  Cam camCarHit;                                  // 54
  Obj progressContent;                            // 55
  Obj progressItemLayout;                         // 56
  Obj progressPanel;                              // 57
  Obj progressBarFill;                            // 58
  Obj Spine2;                                     // 59
  Obj saveAndLoad;                                // 60
  Obj carCutScene;                                // 61
  Obj carDrive;                                   // 62
  Obj CarControles;                               // 63
  Obj CarNonDriveable;                            // 64
  Obj carPoint;                                   // 65
  Obj HouseInfo;                                  // 66
  Obj HouseBuyBtn;                                // 67
  Obj HouseBuyBanner;                             // 68
  Cam FPSCam;                                     // 69
  Cam DriveCarCam;                                // 70
  Obj EmptyDiaLog;                                // 71
  Obj CutSceneCarCam;                             // 72
  Obj buyBtnForTable;                             // 73
  engine::Handle<engine::VideoPlayer> videoplayer;  // 74
  Obj VideoSkipBtn;                               // 75
  Obj RateUsPannel;                               // 76
  Obj Forw;                                       // 77
  Obj back;                                       // 78
  Obj left;                                       // 79
  Obj right;                                      // 80
  Obj BagItemsPawn;                               // 81
  Obj ShowableItemsDropPawn;                      // 82
  Obj ShowableItemsDropPawn1;                     // 83
  Obj showableItemParentPawn;                     // 84
  Obj saleButtonPawn;                             // 85
  // The Sound members refer to audio source components placed in the scene, not to sound data, so
  // they go dead when their object is destroyed with its scene.
  Sound policeSound;                              // 86
  Sound policeFeezeSound;                         // 87
  Sound carDoorOpenSound;                         // 88
  Sound carDoorCloseSound;                        // 89
  Sound walkingSound;                             // 90
  Sound DeathSound;                               // 91
  Sound hySound;                                  // 92
  Sound HomeDoorSound;                            // 93
  Sound DropItemSound;                            // 94
  Sound DropItemSound1;                           // 95
  Sound OpenLockSound;                            // 96
  Sound NonDriveAbleCarSound;                     // 97
  // From here to DropBtn the members are sprites held directly instead of through handles, which
  // is why fields() asks them empty() and not alive().
  engine::Sprite dropInTrunk;                     // 98
  engine::Sprite openTrunk;                       // 99
  engine::Sprite openDoor;                        // 100
  engine::Sprite openCarDoor;                     // 101
  engine::Sprite sitInCar;                        // 102
  engine::Sprite openStorage;                     // 103
  engine::Sprite GrabItems;                       // 104
  engine::Sprite saleBtn;                         // 105
  engine::Sprite DropBtn;                         // 106
  // The one member that holds many references. It gets a single row in fields(), so a dead entry
  // is reported as "stealableItem" without saying which one it is.
  std::vector<engine::Handle<StealableItem>> stealableItem;  // 107

  // --- scene checks (not game data) -----------------------------------------------------
  // One entry per field, in declaration order: its name, whether the game reads it, and
  // whether the scene has set it.
  struct FieldInfo {
    // Points at a string literal in fields(), which lives as long as the program. A name built at
    // run time would dangle once its buffer was freed.
    const char* name;
    // A constant from the table, not something detected; it decides whether an unset field is
    // reported.
    bool read_by_game;
    // The state when fields() ran; it does not follow later changes to the scene.
    bool set;
  };
  std::vector<FieldInfo> fields() const;
  // Names of the fields that the game reads and the scene left unset, in declaration
  // order. The town refuses to start with any.
  std::vector<std::string> missing_fields() const;
  // Kept by hand and equal to both the last member number and the number of rows in fields(): 107,
  // of which 98 are read by the game and 9 are not.
  static constexpr int kFieldCount = 107;
};
