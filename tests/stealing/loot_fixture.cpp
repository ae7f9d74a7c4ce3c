/*
 * Builds the reduced town and drives the player for the loot tests. The constructor registers and
 * loads the scene, then keeps pointers to its hub, level, loot manager and player, which the other
 * helpers use. Loot makes an object, enters it in the hub's list and plays a frame, so that it is
 * ready to be looked at or taken. Look and Use each set the player's input and then play the frame
 * in which it takes effect, so a look has to come before the use that depends on it.
 */
#include "loot_fixture.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/outline.h"
#include "platform/storage/prefs.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "support/loot_invariant.h"

using engine::GameObject;
using engine::Vec3;

namespace loot_test {

namespace {

void build_loot_town() {
  TownBuilder town;
  town.build_frame();
  town.build_car();
  town.build_house();
  town.build_frame_parts();
  // Faults in the town are reported as test failures without stopping the build, so all of them
  // show at once.
  auto errors = town.validate();
  for (auto& e : errors) ADD_FAILURE() << "town: " << e;
}

}  // namespace

LootTown::LootTown(bool hand_over) {
  // Set before the town loads, so that the start of the game already finds it.
  engine::Prefs::set_int("isloadGame", 1);
  game.world().register_scene(kTownSceneIndex, "town", build_loot_town);
  game.load_town();
  hub = support::hub();
  level = support::level();
  sm = StealManager::Instance();
  player = hub->FPSplayer->get_component<engine::FirstPersonPlayer>();
  support::watch_loot();
  if (hand_over) Frames(1);
}

GameObject* LootTown::Find(const std::string& name) const {
  // Objects about to be destroyed are skipped, as they stay in the world until the frame ends.
  // With equal names the first one wins.
  for (auto& go : engine::World::current().objects()) {
    if (go->name() == name && !go->is_destroying()) return go.get();
  }
  return nullptr;
}

StealableItem* LootTown::Loot(const LootRow& loot_row, GameObject* parent) {
  GameObject* go = GameObject::create(loot_row.name, parent);
  go->transform().set_position(loot_row.position);
  go->set_tag("Usable");
  auto* loot = go->add_component<StealableItem>();
  loot->key = loot_row.key;
  loot->isCash = loot_row.cash;
  // Keys 0, 11 and 37 are the big items carried in the hand. A test that wants such a key in the
  // bag has to clear this flag itself.
  loot->isShowable = loot_row.key == 0 || loot_row.key == 11 || loot_row.key == 37;
  loot->ItemName = loot_row.name;
  loot->price = loot_row.amount;
  loot->pickupSound = engine::AudioClip("pick up");
  loot->fullSound = engine::AudioClip("cannot take");
  loot->position = Vec3(0, -0.1f, 0.4f);
  loot->rotation = Vec3(0, 90, 0);
  loot->scale = Vec3(0.5f, 0.5f, 0.5f);
  loot->carPosition = Vec3(0.1f, 0.2f, 0);
  loot->carRotation = Vec3(0, 0, 90);
  loot->carScale = Vec3(0.8f, 0.8f, 0.8f);
  go->add_component<engine::BoxCollider>()->size = Vec3(0.3f, 0.3f, 0.3f);
  go->add_component<engine::RigidBody>()->is_kinematic = true;
  go->add_component<engine::Outline>();
  // The number is the object's index in the hub's list, so it must be taken before the object is
  // added: the first one gets "_0".
  loot->uniqueKey = loot_row.name + "_" + std::to_string(hub->stealableItem.size());
  hub->stealableItem.emplace_back(loot);
  // The weight goes into the shared table, before the first frame. It holds for later loot of the
  // same key too, and the key must be an index that the table has.
  if (loot_row.weight > 0 && !loot_row.cash) sm->itemSpecs[static_cast<size_t>(loot_row.key)].y = static_cast<float>(loot_row.weight);
  Frames(1);
  return loot;
}

void LootTown::PlacePlayer(Vec3 feet) {
  if (auto* walker = player->walker()) {
    walker->teleport(feet);
  } else {
    player->transform().set_position(feet);
  }
}

void LootTown::Look(GameObject* target) {
  Vec3 point = target->transform().position();
  // Aims at the first solid, enabled collider. Without one the aim stays on the object's own
  // position.
  for (auto* c : target->get_components<engine::Collider>()) {
    if (c->enabled() && !c->is_trigger) {
      point = c->bounds().center;
      break;
    }
  }
  player->aim_at(point);
  Frames(1);
}

void LootTown::Use() {
  player->tap_use();
  Frames(1);
}

size_t LootTown::SoundCount() const { return sounds.size(); }

std::vector<std::string> LootTown::SoundsSince(size_t since) const { return sounds.names_since(since); }

}  // namespace loot_test
