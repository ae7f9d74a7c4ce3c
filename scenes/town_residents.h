// Builders for the town's residents, shared by the town and by tests: a house owner
// with her wander points, a pedestrian with its wave points, and the layers they use.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

class Grany;
class pedestrians;
struct TownBuilder;

namespace town_residents {

// Residents and pedestrians, where the player's weapon reaches them.
constexpr int kResidentLayer = 13;
// The player's own body, which the sight cones look for.
constexpr int kPlayerLayer = 10;
// Walls that block sight.
constexpr int kObstacleLayer = 11;

// Names the layers, puts the player on his layer and gives him his detection collider
// (tagged "NPCDetection", which owners strike when it touches them). Idempotent.
void prepare_player(TownBuilder& town);

struct OwnerSetup {
  std::string name = "Grany";
  engine::Vec3 position;
  // World positions of her wander points (at least one), made under `points_parent`.
  std::vector<engine::Vec3> wander_points;
  // The radius of each wander point's trigger, which she must touch to draw her next
  // point.
  float wander_point_radius = 0.5f;
  float range_radius = 6.0f;
  float view_radius = 15.0f;
  float view_angle = 110.0f;
};
// A house owner: starts resting with her range trigger off, so that on her first frame
// she sets off to her second wander point.
Grany* make_owner(const OwnerSetup& setup, engine::GameObject* parent = nullptr);

struct PedestrianSetup {
  std::string name = "Pedestrian";
  engine::Vec3 position;
  std::vector<engine::Vec3> wave_points;
  float speed = 3.5f;
  float view_radius = 12.0f;
  float view_angle = 100.0f;
};
pedestrians* make_pedestrian(const PedestrianSetup& setup, engine::GameObject* parent = nullptr);

// A wall on the obstacle layer, baked into the navigation mesh as an obstacle.
engine::GameObject* make_wall(const std::string& name, engine::Vec3 center, engine::Vec3 size,
                              engine::GameObject* parent = nullptr);

}  // namespace town_residents
