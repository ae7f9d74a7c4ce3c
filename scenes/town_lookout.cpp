// The town's part: the lookout where a continued game starts, and its way into town.
//
// A continued game puts the player at StealManager::kPlayerStartPoint, wherever he
// saved: 10.8 above the ground, far north-east of the road. The lookout's top is at that
// height under the point; steps lead down from it toward where the car is parked at the
// start, and a road runs on from their foot to the yard, so that he walks (and the
// navigation mesh leads him) from there to the car and the house. Every piece is static
// ground, and a footpath to the navigation mesh: the walking player's ways run on it,
// while the mesh of the residents and the police cars, who never come here, leaves it
// out and stays the size of the town. Each step is lower than the step the player's
// body and the mesh climb, so the way goes up as well as down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/navigation/navmesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "scenes/town.h"
#include "stealing/StealManager.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kTopSize = 6;       // the lookout's top, square
constexpr float kStepRise = 0.27f;  // 40 rises from the top to the ground
constexpr float kStepDepth = 0.5f;
constexpr float kStepWidth = 4;
constexpr float kRoadWidth = 6;
// The road ends this far short of the car's parking place, well inside the yard.
constexpr float kRoadShortOfCar = 35;

engine::BoxCollider* ground(const std::string& name, GameObject* parent, Vec3 center, Vec3 size) {
  auto* box = TownBuilder::object(name, parent, center)->add_component<engine::BoxCollider>();
  box->size = size;
  box->navigation = engine::NavArea::Footpath;
  return box;
}

}  // namespace

void TownBuilder::build_lookout() {
  const Vec3 start = StealManager::kPlayerStartPoint;
  const Vec3 foot(start.x, 0, start.z);
  GameObject* car = hub ? hub->CarNonDriveable.get() : nullptr;
  Vec3 toward = car ? car->transform().position() : Vec3::zero();
  toward.y = 0;
  const float length = (toward - foot).magnitude();

  // The lookout's local +z points at the car; the town's ground is its y = 0.
  GameObject* lookout = object("Lookout", nullptr, foot);
  lookout->transform().set_rotation(
      engine::Quat::Euler(0, std::atan2(toward.x - foot.x, toward.z - foot.z) * engine::kRad2Deg, 0));
  ground("LookoutTop", lookout, Vec3(0, start.y / 2, 0), Vec3(kTopSize, start.y, kTopSize));

  // Solid steps from the ground up, each a rise below the one before it.
  const int steps = static_cast<int>(std::lround(start.y / kStepRise)) - 1;
  for (int i = 0; i < steps; ++i) {
    const float top = start.y - kStepRise * static_cast<float>(i + 1);
    const float z = kTopSize / 2 + kStepDepth * (static_cast<float>(i) + 0.5f);
    ground("LookoutStep" + std::to_string(i), lookout, Vec3(0, top / 2, z), Vec3(kStepWidth, top, kStepDepth));
  }

  // The road, as thick as the yard, from under the last step to the yard.
  const float from = kTopSize / 2 + kStepDepth * static_cast<float>(steps - 1);
  const float to = length - kRoadShortOfCar;
  ground("LookoutRoad", lookout, Vec3(0, -0.5f, (from + to) / 2), Vec3(kRoadWidth, 1, to - from));

  checks.push_back([](const TownBuilder&, std::vector<std::string>& errors) {
    const Vec3 p = StealManager::kPlayerStartPoint;
    GameObject* root = GameObject::find("Lookout");
    auto piece = [root](const std::string& name) -> engine::BoxCollider* {
      engine::Transform* t = root ? root->transform().find(name) : nullptr;
      auto* box = t ? t->game_object().get_component<engine::BoxCollider>() : nullptr;
      return box && box->navigation == engine::NavArea::Footpath ? box : nullptr;
    };
    const std::string where = "the continue point (262.7, 10.8, 234.3)";
    engine::BoxCollider* top = piece("LookoutTop");
    if (!top) {
      errors.push_back("the town has no lookout top (a footpath) under " + where);
      return;
    }
    // The point, in the top's own frame, lies on its upper face.
    const Vec3 on = top->transform().inverse_transform_point(p) - top->center;
    const Vec3 half = top->size / 2;
    if (std::fabs(on.y - half.y) > 1e-3f || std::fabs(on.x) > half.x || std::fabs(on.z) > half.z) {
      errors.push_back("the lookout's top must lie under " + where + ", at its height");
    }

    // Down the steps: no rise higher than the player's body or the mesh climbs.
    const float climb = std::min(engine::PhysicsScene::current().step_height,
                                 engine::NavMesh::bake_settings().agent_max_climb);
    float last = top->bounds().max().y;
    for (int i = 0;; ++i) {
      engine::BoxCollider* step = piece("LookoutStep" + std::to_string(i));
      if (!step) break;
      const float height = step->bounds().max().y;
      if (last - height > climb) {
        char line[160];
        std::snprintf(line, sizeof line, "lookout step %d lies %.2f below the one above it; the player climbs %.2f", i,
                      static_cast<double>(last - height), static_cast<double>(climb));
        errors.push_back(line);
      }
      last = height;
    }
    engine::BoxCollider* road = piece("LookoutRoad");
    if (!road || last - road->bounds().max().y > climb) {
      errors.push_back("the lookout's steps must end on a road (a footpath)");
      return;
    }
    // The road's far end lies on the yard.
    engine::Transform& rt = road->transform();
    const Vec3 end = rt.transform_point(Vec3(0, 0, road->size.z / 2));
    GameObject* yard = GameObject::find("Ground");
    auto* yard_box = yard ? yard->get_component<engine::BoxCollider>() : nullptr;
    if (!yard_box || !yard_box->bounds().contains(Vec3(end.x, yard_box->bounds().center.y, end.z))) {
      errors.push_back("the lookout's road must run onto the town's ground");
    }
  });
}
