/*
 * Applies a weapon blow to a collider: a breakable on its object takes the damage first, then a
 * collider on the residents' layer is reported to the game's hook. Both hooks are app-wide, and an
 * unset one is skipped.
 */
#include "platform/kits/weapon_hits.h"

#include "platform/audio/audio_source.h"
#include "platform/core/app.h"

namespace engine {

namespace {
struct Hooks {
  std::function<void(const WeaponHit&)> resident;
  std::function<void(Vec3)> noise;
};
Hooks& hooks() { return app().global<Hooks>(); }
}  // namespace

std::function<void(const WeaponHit&)>& WeaponHits::on_resident_hit() { return hooks().resident; }
std::function<void(Vec3)>& WeaponHits::on_break_noise() { return hooks().noise; }

bool WeaponHits::hit(Collider& target, Vec3 point, int damage) {
  if (!target.is_live()) return false;
  Handle<Collider> h(&target);
  if (auto* breakable = target.get_component<BreakableObject>()) breakable->take_damage(static_cast<float>(damage));
  // The noise hook may have destroyed or switched off the target, so it is checked again; the blow
  // still counts.
  if (!h || !h->is_live()) return true;
  if (h->layer() == kResidentLayer) {
    WeaponHit info{h, h->layer(), point, damage};
    if (auto& fn = on_resident_hit()) fn(info);
  }
  return true;
}

void BreakableObject::take_damage(float amount) {
  if (broken_) return;
  health -= amount;
  if (health > 0) return;
  // Set before the hook runs, so a blow struck from inside it returns at once.
  broken_ = true;
  auto* sound = get_component<AudioSource>();
  if (!sound) return;
  sound->pitch = app().random().range(0.8f, 1.2f);
  Vec3 p = transform().position();
  if (auto& fn = WeaponHits::on_break_noise()) fn({p.x, Vector3Y, p.z});
  sound->play();
}

}  // namespace engine
