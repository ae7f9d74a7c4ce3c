// Builders for the town's police, shared by the town and by tests: a police car with
// its home and wander points, the policeman with his range trigger and sight, the
// arrest camera, a house zone and a light volume.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

class PoliceCar;
class PoliceMan;
class PlayerInHouse;
struct TownBuilder;

namespace town_police {

struct CarSetup {
  // Its object (made when null) is put at `home`, where its home point stands too.
  engine::GameObject* car = nullptr;
  std::string name = "PoliceCar";
  engine::Vec3 home;
  // Made under a parent of their own; none: the car's wander points are left as they are.
  std::vector<engine::Vec3> wander_points;
  float view_radius = 25.0f;
  float view_angle = 60.0f;
};
// A police car: agent, own sound, animation, body, a kinematic rigid body and sight.
PoliceCar* make_police_car(const CarSetup& setup);

// Gives the hub's policeman object (hidden) his agent, animation, sight, own trigger
// volume and range trigger, and frames the arrest with the hub's arrest camera.
PoliceMan* make_policeman(TownBuilder& town);

// A house zone over `center` and `size` whose drop-off point is `drop_off`.
PlayerInHouse* make_house_zone(const std::string& name, engine::Vec3 center, engine::Vec3 size, engine::Vec3 drop_off);

// The volume on the drivable car (tagged "Finish") through which its rams are counted.
void give_car_ram_volume(TownBuilder& town);

}  // namespace town_police
