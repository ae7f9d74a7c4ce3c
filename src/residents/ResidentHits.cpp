/*
 * Routes the weapon kit's two global callbacks into the game: a struck object is searched for
 * either kind of resident component, and a noise point goes to the level controller if there is
 * one.
 */
#include "residents/ResidentHits.h"

#include "frame/LevelManager.h"
#include "platform/kits/weapon_hits.h"
#include "residents/Charactor.h"
#include "residents/pedestrians.h"

void ResidentHits::OnResidentHit(const engine::WeaponHit& hit) {
  engine::Collider* c = hit.collider.get();
  if (!c) return;
  engine::Handle<engine::GameObject> target(&c->game_object());
  if (auto* owner = target->get_component<Charactor>()) owner->TakeDamage(hit.damage, hit.point);
  // The owner's damage step has run in between, so the handle is tested again before the object is
  // used.
  if (!target) return;
  if (auto* walker = target->get_component<pedestrians>()) walker->TakeDamage(hit.point, hit.damage);
}

void ResidentHits::Install() {
  engine::WeaponHits::on_resident_hit() = &ResidentHits::OnResidentHit;
  engine::WeaponHits::on_break_noise() = [](engine::Vec3 point) {
    if (LevelManager* l = Singleton<LevelManager>::Instance()) l->CallSoundPlayed(point);
  };
}
