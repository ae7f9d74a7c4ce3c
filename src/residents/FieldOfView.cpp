#include "residents/FieldOfView.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "residents/Grany.h"
#include "residents/PoliceCar.h"
#include "residents/PoliceMan.h"
#include "residents/pedestrians.h"

using engine::Vec3;

void FieldOfView::declare_methods(engine::MethodTable& t) {
  t.add("FindTargetsWithDelay", &FieldOfView::FindTargetsWithDelay);
  t.add("FindVisibleTargets", &FieldOfView::FindVisibleTargets);
}

// Started once, on the first frame: switching the object off ends the scan for good, so
// a character switched on again sees nothing.
void FieldOfView::start() { start_coroutine("FindTargetsWithDelay", engine::Value(kScanDelay)); }

engine::Sequence FieldOfView::FindTargetsWithDelay(float delay) {
  for (;;) {
    co_await engine::wait_seconds(delay);
    FindVisibleTargets();
  }
}

namespace {

// The character the cone reports to: the first of these found on its object, in the
// order owner, policeman, pedestrian, police car.
struct Receiver {
  Grany* grany = nullptr;
  PoliceMan* cop = nullptr;
  pedestrians* walker = nullptr;
  PoliceCar* car = nullptr;

  bool flag() const {
    if (grany) return grany->isPlayerInView;
    if (cop) return cop->isPlayerInViewRange;
    if (walker) return walker->isPlayerInVew;
    if (car) return car->isPlayerInVew;
    return false;
  }
  void in_view(engine::GameObject& self) const {
    if (grany) {
      grany->playerInView();
      if (auto* s = self.get_component<engine::AudioSource>()) s->volume = 0.4f;
    } else if (cop) {
      cop->PlayerInViewRange();
    } else if (walker) {
      walker->PlayerInview();
    } else if (car) {
      car->PlayerInview();
    }
  }
  void out_of_view(engine::GameObject& self) const {
    if (grany) {
      if (auto* s = self.get_component<engine::AudioSource>()) s->volume = 0;
      grany->playerOutFromView();
    } else if (cop) {
      cop->PlayerOutFromViewRange();
    } else if (walker) {
      walker->PlayerNotInview();
    } else if (car) {
      car->PlayerNotInview();
    }
  }
};

// Strictly inside half the opening, worked out in double precision so that a target on
// the edge itself stays outside despite the rounding of its direction.
bool inside_cone(Vec3 forward, Vec3 dir, float view_angle) {
  double fx = forward.x, fy = forward.y, fz = forward.z, dx = dir.x, dy = dir.y, dz = dir.z;
  double cx = fy * dz - fz * dy, cy = fz * dx - fx * dz, cz = fx * dy - fy * dx;
  double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
  double dot = fx * dx + fy * dy + fz * dz;
  if (cross == 0 && dot == 0) return false;
  double degrees = std::atan2(cross, dot) * (180.0 / 3.14159265358979323846);
  return degrees < static_cast<double>(view_angle) * 0.5 - 1e-6;
}

Receiver find_receiver(engine::GameObject& self) {
  Receiver r;
  if ((r.grany = self.get_component<Grany>())) return r;
  if ((r.cop = self.get_component<PoliceMan>())) return r;
  if ((r.walker = self.get_component<pedestrians>())) return r;
  r.car = self.get_component<PoliceCar>();
  return r;
}

}  // namespace

void FieldOfView::FindVisibleTargets() {
  visibleTargets.clear();
  engine::Handle<FieldOfView> self(this);
  Vec3 own = transform().position();
  std::vector<engine::Handle<engine::Collider>> found;
  for (engine::Collider* c : engine::Physics::overlap_sphere(own, viewRadius, targetMask)) found.emplace_back(c);
  for (auto& h : found) {
    if (!self) return;  // a receiver's call destroyed the cone
    engine::Collider* c = h.get();
    if (!c) continue;
    own = transform().position();
    Vec3 to = c->transform().position() - own;
    float dist = to.magnitude();
    Vec3 dir = dist > 0 ? to / dist : Vec3::zero();
    if (!inside_cone(transform().forward(), dir, viewAngle)) continue;
    bool blocked = engine::Physics::raycast(own, dir, dist, obstacleMask).has_value();
    Receiver r = find_receiver(game_object());
    if (blocked) {
      if (r.flag()) r.out_of_view(game_object());
    } else {
      if (!r.flag()) r.in_view(game_object());
      if (self && h) visibleTargets.emplace_back(&h->game_object());
    }
  }
}
