// The town's part: the house owner with her wander points, the house's walls that block
// sight (with the front doorway), the streets' pedestrians with their wave points, the
// blood effect, and the load-time checks of all of them.
//
// Places (world units): the owner starts in the living room at (3, 0, 35) and wanders
// between the living room, the kitchen and the bedroom; the pedestrians walk the west
// end of the road, from x = -50 to x = -20, well away from the house and the car.
#include "scenes/town_residents.h"

#include <cmath>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/weapon_hits.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "residents/BloodReactivator.h"
#include "residents/FieldOfView.h"
#include "residents/Grany.h"
#include "residents/PlayerDetection.h"
#include "residents/ResidentHits.h"
#include "residents/pedestrians.h"
#include "scenes/town.h"

using engine::GameObject;
using engine::Vec3;

namespace town_residents {

namespace {

GameObject* make(const std::string& name, GameObject* parent, Vec3 world) {
  GameObject* go = GameObject::create(name, parent);
  go->transform().set_position(world);
  return go;
}

void body_parts(GameObject* go, float radius, float height) {
  go->set_layer(kResidentLayer);
  auto* alive = go->add_component<engine::CapsuleCollider>();
  alive->radius = radius;
  alive->height = height;
  alive->center = Vec3(0, height / 2, 0);
  auto* dead = go->add_component<engine::BoxCollider>();
  dead->size = Vec3(0.6f, 0.3f, height);
  dead->center = Vec3(0, 0.15f, 0);
  dead->set_enabled(false);
  go->add_component<engine::RigidBody>()->is_kinematic = true;
}

// The three death falls a resident's death trigger chooses between: `prefix` 1 to 3,
// each a state of that name entered from any state by the trigger of that name.
void add_deaths(engine::Animator* anim, const std::string& prefix) {
  using C = engine::Animator::Condition;
  for (int n = 1; n <= 3; ++n) {
    const std::string name = prefix + std::to_string(n);
    anim->add_state(name);
    anim->add_transition("", name, {C{C::Kind::Trigger, name}});
  }
}

// The death triggers a resident's death sets (`prefix` 1 to 3) each play a fall on the
// animation of its first child.
void death_faults(const GameObject& resident, const std::string& prefix, std::vector<std::string>& faults) {
  engine::Transform* first = resident.transform().get_child(0);
  auto* anim = first ? first->game_object().get_component<engine::Animator>() : nullptr;
  for (int n = 1; n <= 3; ++n) {
    const std::string trigger = prefix + std::to_string(n);
    if (!anim || !anim->trigger_plays_a_state(trigger)) {
      faults.push_back("'" + resident.name() + "': the death trigger " + trigger + " plays no state of its animation");
    }
  }
}

FieldOfView* eyes(GameObject* go, float radius, float angle) {
  auto* cone = go->add_component<FieldOfView>();
  cone->viewRadius = radius;
  cone->viewAngle = angle;
  cone->targetMask = engine::layer_bit(kPlayerLayer);
  cone->obstacleMask = engine::layer_bit(kObstacleLayer);
  return cone;
}

// An owner tells her arrival by z alone: a wander point within 2 in z of the one before
// it would find her there already, and she would rest where she stands for ever.
std::vector<std::string> wander_faults(const Charactor& c) {
  std::vector<std::string> out;
  const size_t n = c.wanderPoints.size();
  if (n < 2) return out;
  for (size_t i = 0; i < n; ++i) {
    GameObject* from = c.wanderPoints[i].get();
    GameObject* to = c.wanderPoints[(i + 1) % n].get();
    if (!from || !to) continue;
    if (std::abs(to->transform().position().z - from->transform().position().z) <= 2) {
      out.push_back("Charactor '" + c.game_object().name() + "'.wanderPoints[" + std::to_string((i + 1) % n) +
                    "] lies within 2 of wanderPoints[" + std::to_string(i) +
                    "] in z: resting at one, she would be at the next at once");
    }
  }
  return out;
}

}  // namespace

void prepare_player(TownBuilder& town) {
  auto& layers = engine::app().layers();
  if (layers.from_name("NPC") < 0) layers.set_name(kResidentLayer, "NPC");
  if (layers.from_name("Player") < 0) layers.set_name(kPlayerLayer, "Player");
  if (layers.from_name("Obstacle") < 0) layers.set_name(kObstacleLayer, "Obstacle");
  ResidentHits::Install();
  GameObject* player = town.hub ? town.hub->FPSplayer.get() : nullptr;
  if (!player) return;
  player->set_layer(kPlayerLayer);
  if (!player->transform().find("NPCDetection")) {
    GameObject* detection = GameObject::create("NPCDetection", player);
    detection->set_tag("NPCDetection");
    detection->transform().set_local_position(Vec3(0, 1, 0.3f));
    auto* reach = detection->add_component<engine::SphereCollider>();
    reach->radius = 0.6f;
    reach->is_trigger = true;
  }
}

Grany* make_owner(const OwnerSetup& setup, GameObject* parent) {
  GameObject* go = make(setup.name, parent, setup.position);
  go->set_active(false);  // wired up before her creation hook runs
  body_parts(go, 0.35f, 1.7f);
  auto* nav = go->add_component<engine::NavMeshAgent>();
  nav->speed = 2.5f;
  nav->angular_speed = 360;
  nav->stopping_distance = 0.5f;
  auto* steps = go->add_component<engine::AudioSource>();
  steps->clip = engine::AudioClip("grany steps");
  steps->loop = true;
  eyes(go, setup.view_radius, setup.view_angle);

  // First child: her animation and her range trigger.
  GameObject* model = GameObject::create(setup.name + "Model", go);
  auto* anim = model->add_component<engine::Animator>();
  using C = engine::Animator::Condition;
  anim->add_state("Idle");
  anim->add_state("Walk");
  anim->add_state("Surprised", 1.0, "Idle");
  anim->add_state("Attack", 1.2, "Attack");
  // The blow lands half-way through each swing.
  anim->add_event("Attack", 0.6, "Attack");
  // Her death, whichever of the three falls she was given, from whatever she was doing;
  // she lies where she fell, so no state leads on from it.
  add_deaths(anim, "Die");
  for (const char* alive : {"Idle", "Walk", "Surprised"}) {
    anim->add_transition(alive, "Attack", {C{C::Kind::BoolTrue, "isAttack"}});
  }
  anim->add_transition("Attack", "Idle", {C{C::Kind::BoolFalse, "isAttack"}});
  anim->add_transition("Idle", "Walk", {C{C::Kind::BoolTrue, "isWalk"}});
  anim->add_transition("Walk", "Idle", {C{C::Kind::BoolFalse, "isWalk"}});
  anim->play("Idle");
  auto* range = model->add_component<engine::SphereCollider>();
  range->is_trigger = true;
  range->radius = setup.range_radius;
  range->center = Vec3(0, 1, 0);
  range->set_enabled(false);
  model->add_component<PlayerDetection>();
  auto* shout = model->add_component<engine::AudioSource>();
  shout->clip = engine::AudioClip("grany shout");

  GameObject* points = make(setup.name + "WanderPoints", parent, setup.position);
  auto* owner = go->add_component<Grany>();
  int i = 0;
  for (Vec3 p : setup.wander_points) {
    GameObject* point = make(setup.name + "WanderPoint" + std::to_string(i++), points, p);
    point->set_tag("WavePoint");
    auto* zone = point->add_component<engine::SphereCollider>();
    zone->is_trigger = true;
    zone->radius = setup.wander_point_radius;
    owner->wanderPoints.emplace_back(point);
  }
  owner->target = owner->wanderPoints.empty() ? engine::Handle<GameObject>() : owner->wanderPoints[0];
  owner->charactorStates = CharactorStates::Idel;
  go->set_active(true);
  return owner;
}

pedestrians* make_pedestrian(const PedestrianSetup& setup, GameObject* parent) {
  GameObject* go = make(setup.name, parent, setup.position);
  body_parts(go, 0.35f, 1.8f);
  auto* nav = go->add_component<engine::NavMeshAgent>();
  nav->angular_speed = 360;
  eyes(go, setup.view_radius, setup.view_angle);
  GameObject* model = GameObject::create(setup.name + "Model", go);
  auto* anim = model->add_component<engine::Animator>();
  anim->add_state("Walk");
  add_deaths(anim, "death");
  anim->play("Walk");
  GameObject* points = make(setup.name + "WavePoints", parent, setup.position);
  int i = 0;
  for (Vec3 p : setup.wave_points) make(setup.name + "WavePoint" + std::to_string(i++), points, p);
  auto* walker = go->add_component<pedestrians>();
  walker->speed = setup.speed;
  walker->WavePointParent = points;
  return walker;
}

GameObject* make_wall(const std::string& name, Vec3 center, Vec3 size, GameObject* parent) {
  GameObject* wall = make(name, parent, center);
  wall->set_layer(kObstacleLayer);
  auto* box = wall->add_component<engine::BoxCollider>();
  box->size = size;
  box->navigation = engine::NavArea::Obstacle;
  return wall;
}

}  // namespace town_residents

void TownBuilder::build_residents() {
  using namespace town_residents;
  if (!hub) return;
  prepare_player(*this);

  // The ground the residents walk on.
  for (const char* name : {"Ground", "HouseFloor"}) {
    if (GameObject* g = GameObject::find(name)) {
      if (auto* box = g->get_component<engine::BoxCollider>()) box->navigation = engine::NavArea::Walkable;
    }
  }

  // The house floor starts a step north of the yard's edge: the doorstep joins them, so
  // that one can walk in and out by the front door.
  GameObject* step = object("HouseDoorstep", nullptr, Vec3(0, -0.5f, 29.5f));
  auto* step_box = step->add_component<engine::BoxCollider>();
  step_box->size = Vec3(20, 1, 1.4f);
  step_box->navigation = engine::NavArea::Walkable;

  // The house: walls on the obstacle layer round x -10..10, z 30..50, the front doorway
  // (1.6 wide, its frame round the 1.2 of the front door) left open in the south wall.
  GameObject* walls = object("HouseWalls");
  make_wall("HouseWallSouthWest", Vec3(-5.4f, 1.5f, 30), Vec3(9.2f, 3, 0.2f), walls);
  make_wall("HouseWallSouthEast", Vec3(5.4f, 1.5f, 30), Vec3(9.2f, 3, 0.2f), walls);
  make_wall("HouseWallNorth", Vec3(0, 1.5f, 50), Vec3(20, 3, 0.2f), walls);
  make_wall("HouseWallWest", Vec3(-10, 1.5f, 40), Vec3(0.2f, 3, 20), walls);
  make_wall("HouseWallEast", Vec3(10, 1.5f, 40), Vec3(0.2f, 3, 20), walls);

  // The blood effect: two one-shot parts that play each time they are switched on. They
  // stay on, since the replay switches off and on only what is on; a part that hid
  // itself would never splash again.
  if (GameObject* blood = hub->Blood.get()) {
    if (!blood->get_component<BloodReactivator>()) blood->add_component<BloodReactivator>();
    for (const char* part : {"BloodSplash", "BloodDrops"}) {
      if (!blood->transform().find(part)) GameObject::create(part, blood);
    }
    blood->set_active(true);
  }

  // A vase in the living room: breaking it makes a noise the owner hears. The noise
  // point's height is the vase's own floor level here (the town's ground is at 0).
  GameObject* vase = object("Vase", nullptr, Vec3(6, 0.5f, 33));
  vase->add_component<engine::BoxCollider>()->size = Vec3(0.3f, 0.6f, 0.3f);
  vase->add_component<engine::AudioSource>()->clip = engine::AudioClip("vase breaks");
  auto* breakable = vase->add_component<engine::BreakableObject>();
  breakable->health = 5;
  breakable->Vector3Y = 1;

  // The owner of the house, who walks the living room, the kitchen and the bedroom in
  // turn. She tells her arrival by z alone, resting wherever her z first comes within 2
  // of her point's, and only touching a point's trigger draws her a new one: each next
  // point lies more than 2 away in z from the one before, and the triggers reach out
  // 2.5, so that she touches her point before the z test stops her short of it (she
  // would otherwise rest at that same spot for ever).
  OwnerSetup owner;
  owner.name = "Grany";
  owner.position = Vec3(3, 0, 35);
  owner.wander_points = {Vec3(3, 0, 35), Vec3(-4, 0, 45), Vec3(-5, 0, 36), Vec3(3, 0, 47)};
  owner.wander_point_radius = 2.5f;
  make_owner(owner);

  // Pedestrians at the west end of the road.
  struct Walk {
    const char* name;
    Vec3 start;
    std::vector<Vec3> points;
  };
  const Walk walks[] = {
      {"Pedestrian1", Vec3(-40, 0, -12), {Vec3(-50, 0, -12), Vec3(-30, 0, -12), Vec3(-40, 0, -18)}},
      {"Pedestrian2", Vec3(-25, 0, -15), {Vec3(-20, 0, -15), Vec3(-35, 0, -20), Vec3(-45, 0, -15)}},
      {"Pedestrian3", Vec3(-45, 0, -22), {Vec3(-48, 0, -25), Vec3(-28, 0, -24)}},
  };
  for (const Walk& w : walks) {
    PedestrianSetup p;
    p.name = w.name;
    p.position = w.start;
    p.wave_points = w.points;
    make_pedestrian(p);
  }

  checks.push_back([](const TownBuilder&, std::vector<std::string>& faults) {
    for (auto& go : engine::World::current().objects()) {
      if (go->is_destroying()) continue;
      for (auto* c : go->get_components<Charactor>()) {
        for (auto& f : c->missing_fields()) faults.push_back(f);
        for (auto& f : wander_faults(*c)) faults.push_back(f);
        death_faults(*go, "Die", faults);
      }
      for (auto* p : go->get_components<pedestrians>()) {
        for (auto& f : p->missing_fields()) faults.push_back(f);
        death_faults(*go, "death", faults);
      }
      for (auto* d : go->get_components<PlayerDetection>()) {
        if (d->compare_tag("Wood")) continue;
        if (!d->game_object().parent()) faults.push_back("PlayerDetection '" + go->name() + "': a range trigger needs a parent");
        if (!d->get_component<engine::Collider>()) faults.push_back("PlayerDetection '" + go->name() + "': no trigger collider");
      }
    }
  });
}
