// The furniture the player opens and closes: house doors, car doors, the car trunk lid
// and safes (Door, with an optional lock that opens after the unlock button has been
// held), kitchen cabinet doors and drawers (kitchenDoor), drawers that slide to a set
// position (NormalDrwors) and the inside handle that opens its door and removes the
// lock (OenDoorFROMInSide).
//
// Every opening or closing takes 2 s: a use sets the animation flag, the per-frame step
// eases the object toward its target pose, and "OffAnimation" 2 s later ends the
// animation and flips the open flag. Uses while animating are ignored.
#pragma once

#include "platform/core/engine.h"

class ReferanceManager;

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

enum class DoorType { CarDoor = 0, CarTrunk = 1, HomeDoor = 2, KichanTableDoor = 3 };

class Door : public engine::Component {
 public:
  // --- scene data and state, in declaration order ---------------------------------------
  bool isOpen = false;
  // Factor on every target angle; its sign picks the swing direction.
  float doorDiraction = 1;
  // The car trunk lid: turns about its local x axis and reminds the player to close it.
  bool isCar = false;
  bool playDoorAnimation = false;
  bool InitialyLocked = false;
  bool isLocked = false;
  // The unlock button is being held on this door.
  bool canStartUnlock = false;
  float UnLockTime = 5;
  // Game time at which the current hold completes.
  double StartUnlocktime = 0;
  engine::Handle<engine::GameObject> Knob;
  engine::Quat KnobstartRotation{0, 0, 0, 0};
  bool isCarDoor = false;
  // A safe door: turns about its local z axis.
  bool IsSafe = false;
  DoorType doorTyp = DoorType::HomeDoor;
  // Local Euler angles at the first frame; the axes that do not move keep these.
  engine::Vec3 currentRot;

  // --- operations ---------------------------------------------------------------------------
  // A use: the lock close-up while locked, else open or close.
  void PickUpItem();
  // Open or close ignoring the lock (house owners, the inside handle).
  void OpenDoor();
  // The unlock button pressed: starts the hold.
  void StartOpenDoor();
  // The unlock button released (or a hold completed): ends the hold, leaves the close-up.
  void EndOpenDoor();

  // The door's own sound source, added 2 s after its first frame (house doors only).
  engine::AudioSource* DoorSound() const;
  // The camera that shows the lock close-up, or null for a door without one.
  engine::Camera* CloseUpCamera() const;

  void start() override;
  void update() override;

  static void declare_methods(engine::MethodTable& t);

 private:
  void AddAudio();
  void OffAnimation();
  engine::Sequence carTrunk();
  ReferanceManager* hub() const;

  engine::Handle<engine::AudioSource> doorSound_;
};

// A kitchen cabinet door (turns) or drawer (slides along its local y).
class kitchenDoor : public engine::Component {
 public:
  bool isOpen = false;
  float doorDiraction = 1;
  bool isLeft = false;
  bool isDrwer = false;
  bool playDoorAnimation = false;
  engine::Vec3 currpos;
  engine::Quat currRot;

  void PickUpItem();

  void start() override;
  void update() override;

  static void declare_methods(engine::MethodTable& t);

 private:
  void OffAnimation();
};

// A drawer that slides between where the scene put it and `openPos`.
class NormalDrwors : public engine::Component {
 public:
  bool isOpen = false;
  bool playDoorAnimation = false;
  engine::Vec3 currpos;
  engine::Vec3 openPos;

  void PickUpItem();

  void start() override;
  void update() override;

  static void declare_methods(engine::MethodTable& t);

 private:
  void OffAnimation();
};

// The handle on the inside of a door (a direct child of it): opens or closes the door
// and removes its lock for good.
class OenDoorFROMInSide : public engine::Component {
 public:
  void PickUpItem();

  static void declare_methods(engine::MethodTable& t);
};
