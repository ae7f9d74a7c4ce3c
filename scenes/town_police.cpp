// The town's part: the two police cars with their home points and wander points on the
// roads, the policeman (switched off until a car lets him out), the arrest camera, the
// house zone with its drop-off point, the light volume behind the house, and the volume
// on the player's car through which its rams are counted.
//
// Places (world units): the cars wait at (-60, 0, 0) and (-60, 0, 8) and patrol the
// west end of the road, beyond the pedestrians, so that they come upon the player only
// when sent (a patrol that saw him carrying loot to his car would run him over); the
// house's drop-off point is (0, 0, 26), in front of its door.
#include "scenes/town_police.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "residents/FieldOfView.h"
#include "residents/PlayerDetection.h"
#include "residents/PlayerInHouse.h"
#include "residents/PoliceCar.h"
#include "residents/PoliceMan.h"
#include "scenes/town.h"
#include "scenes/town_residents.h"

using engine::GameObject;
using engine::Vec3;

namespace town_police {

namespace {

GameObject* make(const std::string& name, GameObject* parent, Vec3 world) {
  GameObject* go = GameObject::create(name, parent);
  go->transform().set_position(world);
  return go;
}

template <class T>
T* ensure(GameObject* g) {
  if (T* c = g->get_component<T>()) return c;
  return g->add_component<T>();
}

FieldOfView* eyes(GameObject* go, float radius, float angle) {
  auto* cone = ensure<FieldOfView>(go);
  cone->viewRadius = radius;
  cone->viewAngle = angle;
  cone->targetMask = engine::layer_bit(town_residents::kPlayerLayer);
  cone->obstacleMask = engine::layer_bit(town_residents::kObstacleLayer);
  return cone;
}

}  // namespace

PoliceCar* make_police_car(const CarSetup& setup) {
  GameObject* go = setup.car ? setup.car : make(setup.name, nullptr, setup.home);
  go->transform().set_position(setup.home);
  const bool was_active = go->active_self();
  go->set_active(false);  // wired up before its first frame
  auto* nav = ensure<engine::NavMeshAgent>(go);
  nav->speed = PoliceCar::kLocalSpeed;
  nav->angular_speed = 240;
  nav->stopping_distance = 1;
  auto* siren = ensure<engine::AudioSource>(go);
  siren->clip = engine::AudioClip("police car siren");
  siren->loop = true;
  ensure<engine::Animator>(go)->add_state("Drive");
  if (!go->get_component<engine::BoxCollider>()) {
    auto* body = go->add_component<engine::BoxCollider>();
    body->center = Vec3(0, 0.75f, 0);
    body->size = Vec3(2, 1.5f, 4.5f);
  }
  ensure<engine::RigidBody>(go)->is_kinematic = true;
  eyes(go, setup.view_radius, setup.view_angle);

  auto* car = ensure<PoliceCar>(go);
  car->HomePoint = make(setup.name + "HomePoint", nullptr, setup.home);
  if (!setup.wander_points.empty()) {
    GameObject* points = make(setup.name + "WanderPoints", nullptr, setup.home);
    for (size_t i = 0; i < setup.wander_points.size(); ++i) {
      make(setup.name + "WanderPoints_" + std::to_string(i), points, setup.wander_points[i]);
    }
    car->carWonderPointParent = points;
  }
  go->set_active(was_active || !setup.car);
  return car;
}

PoliceMan* make_policeman(TownBuilder& town) {
  ReferanceManager* hub = town.hub;
  GameObject* cop = hub ? hub->policeMan.get() : nullptr;
  if (!cop) return nullptr;
  cop->set_active(false);
  cop->set_layer(town_residents::kResidentLayer);
  auto* nav = ensure<engine::NavMeshAgent>(cop);
  nav->speed = 2.5f;
  nav->angular_speed = 360;
  nav->stopping_distance = 0.5f;
  auto* anim = ensure<engine::Animator>(cop);
  using C = engine::Animator::Condition;
  anim->add_state("Idle");
  anim->add_state("Walk");
  anim->add_transition("Idle", "Walk", {C{C::Kind::BoolTrue, "isWalk"}});
  anim->add_transition("Walk", "Idle", {C{C::Kind::BoolFalse, "isWalk"}});
  anim->play("Idle");
  eyes(cop, 20.0f, 90.0f);
  // His reach: the player walking into him is arrested.
  auto* reach = ensure<engine::SphereCollider>(cop);
  reach->is_trigger = true;
  reach->radius = 0.8f;
  reach->center = Vec3(0, 1, 0);

  // First child: his range trigger, a box round him.
  if (cop->transform().child_count() == 0 || !cop->transform().get_child(0)->game_object().get_component<PlayerDetection>()) {
    GameObject* range = GameObject::create("PoliceManRange", cop);
    range->transform().set_sibling_index(0);
    auto* box = range->add_component<engine::BoxCollider>();
    box->is_trigger = true;
    box->center = Vec3(0, 1, 0);
    box->size = Vec3(10, 2, 10);
    range->add_component<PlayerDetection>();
  }
  auto* man = ensure<PoliceMan>(cop);

  // The bone that turns toward the thief at the arrest is his.
  if (GameObject* spine = hub->Spine2.get(); spine && spine->parent() != cop) {
    spine->transform().set_parent(&cop->transform(), false);
    spine->transform().set_local_position(Vec3(0, 1.3f, 0));
  }
  if (engine::Camera* cam = hub->camForPoliceMna.get()) {
    auto* framing = ensure<policemanCam>(&cam->game_object());
    framing->PoliceMan = cop;
    framing->Theif = hub->TheifForPoliceMan;
    framing->posOffset = Vec3(0, 2, -4);
    framing->maxZoomOut = 60;
    framing->maxZoomIn = 20;
  }
  return man;
}

PlayerInHouse* make_house_zone(const std::string& name, Vec3 center, Vec3 size, Vec3 drop_off) {
  GameObject* zone = make(name, nullptr, center);
  auto* box = zone->add_component<engine::BoxCollider>();
  box->is_trigger = true;
  box->size = size;
  auto* house = zone->add_component<PlayerInHouse>();
  house->policeCarPos = drop_off;
  return house;
}

void give_car_ram_volume(TownBuilder& town) {
  GameObject* drive = town.hub ? town.hub->carDrive.get() : nullptr;
  if (!drive || drive->transform().find("RamVolume")) return;
  GameObject* volume = GameObject::create("RamVolume", drive);
  volume->set_tag("Finish");
  auto* box = volume->add_component<engine::BoxCollider>();
  box->is_trigger = true;
  box->center = Vec3(0, 0.75f, 0);
  box->size = Vec3(2.4f, 1.6f, 4.9f);
}

}  // namespace town_police

void TownBuilder::build_police() {
  using namespace town_police;
  if (!hub) return;
  town_residents::prepare_player(*this);

  // The stuck-car reset lifts the player's car onto the nearest of the first car's
  // wander points.
  CarSetup first;
  first.car = hub->PoliceCar.get();
  first.name = "PoliceCar";
  first.home = Vec3(-60, 0, 0);
  first.wander_points = {Vec3(-95, 0, -6), Vec3(-65, 0, -6), Vec3(-80, 0, -20)};
  make_police_car(first);
  CarSetup second;
  second.car = hub->PoliceCar2.get();
  second.name = "PoliceCar2";
  second.home = Vec3(-60, 0, 8);
  second.wander_points = {Vec3(-95, 0, 20), Vec3(-65, 0, 20), Vec3(-80, 0, 24)};
  make_police_car(second);

  make_policeman(*this);
  give_car_ram_volume(*this);

  // The run-over scene: the thief figure falls at the "Hit" trigger, filmed by its own
  // camera, whose object the car switches on.
  if (GameObject* thief = hub->TheifForCarHit.get()) {
    auto* anim = ensure<engine::Animator>(thief);
    using C = engine::Animator::Condition;
    anim->add_state("Stand");
    anim->add_state("Hit", 2.0, "Down");
    anim->add_state("Down");
    anim->add_transition("Stand", "Hit", {C{C::Kind::Trigger, "Hit"}});
    anim->play("Stand");
  }
  if (engine::Camera* cam = hub->camCarHit.get()) {
    cam->set_enabled(true);
    cam->game_object().set_active(false);
  }

  // The house to rob: its zone covers the inside of its walls; the light volume lies
  // along its back wall, outside.
  make_house_zone("HouseZone", Vec3(0, 1.5f, 40), Vec3(19.6f, 3, 19.6f), Vec3(0, 0, 26));
  GameObject* light = object("HouseLightVolume", nullptr, Vec3(0, 1.5f, 52));
  auto* light_box = light->add_component<engine::BoxCollider>();
  light_box->is_trigger = true;
  light_box->size = Vec3(20, 3, 2);
  light->add_component<MakeTheLightOff>();

  checks.push_back([](const TownBuilder& town, std::vector<std::string>& faults) {
    for (const engine::Handle<GameObject>* h : {&town.hub->PoliceCar, &town.hub->PoliceCar2}) {
      auto* car = h->get() ? h->get()->get_component<PoliceCar>() : nullptr;
      if (!car) {
        faults.push_back("ReferanceManager: a police car without its PoliceCar component");
        continue;
      }
      for (auto& f : car->missing_fields()) faults.push_back(f);
    }
    GameObject* cop = town.hub->policeMan.get();
    auto* man = cop ? cop->get_component<PoliceMan>() : nullptr;
    if (!man) {
      faults.push_back("ReferanceManager.policeMan must carry PoliceMan");
    } else {
      for (auto& f : man->missing_fields()) faults.push_back(f);
      if (cop->active_self()) faults.push_back("ReferanceManager.policeMan must start switched off");
    }
  });
}
