/*
 * Builds the small town the save tests run in and brings it to known states. The constructor sets
 * the preference and registers the scene builder before the first load, so Reload builds the town
 * again through the same function. TakeFullHaul drives loot through the steal manager with the
 * calls the player's actions would make. SaveText, Saved and WriteSave go straight to the file
 * behind "firstSave", so a test can compare or replace its contents without the game taking part.
 */
#include "save_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "save/SaveAndLoadData.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "scenes/town_loot.h"
#include "support/loot_invariant.h"

using engine::GameObject;
using engine::Vec3;

namespace save_test {

namespace {

void build_save_town() {
  TownBuilder town;
  town.build_frame();
  town.build_car();
  town.build_house();
  GameObject* shelf = TownBuilder::object("MagazineShelf", nullptr, Vec3(2, 0, 30));
  town_loot::add_loot(town, shelf, "Magazine", 7, Vec3(0, 0.5f, 0));
  town_loot::add_loot(town, shelf, "Magazine", 7, Vec3(0.4f, 0.5f, 0));
  town.build_frame_parts();
  for (auto& e : town.validate()) ADD_FAILURE() << "town: " << e;
}

}  // namespace

SaveTown::SaveTown() {
  engine::Prefs::set_int("isloadGame", 1);
  game.world().register_scene(kTownSceneIndex, "town", build_save_town);
  game.load_town();
  support::watch_loot();
  Frames(1);
}

ReferanceManager* SaveTown::hub() const { return support::hub(); }
LevelManager* SaveTown::level() const { return support::level(); }
StealManager* SaveTown::sm() const { return StealManager::Instance(); }

StealableItem* SaveTown::Loot(const std::string& name) const {
  for (auto& h : hub()->stealableItem) {
    if (h && h->game_object().name() == name) return h.get();
  }
  ADD_FAILURE() << "no loot named " << name;
  return nullptr;
}

void SaveTown::Reload() {
  game.load_town();
  Frames(1);
}

void SaveTown::TakeFullHaul() {
  StealManager* s = sm();
  auto steal = [s](StealableItem* l) {
    s->StealItem(l->key, &l->game_object(), l->itemWaight, l->isShowable, l->itemIcon, l->price, l->ItemName);
  };
  Loot("Cash")->PickUpItem();
  Loot("SafeCash")->PickUpItem();
  // Loot returns the first object of a name, so the magazines, which share one, need a loop over
  // the whole list.
  for (auto& h : hub()->stealableItem) {
    if (h->game_object().name() == "Magazine") steal(h.get());
  }
  steal(Loot("Laptop"));
  s->OnMoveBtnClick(Loot("Laptop")->key, nullptr, true);
  steal(Loot("Painting"));
  s->OnMoveBtnClick(Loot("Painting")->key, nullptr, true);
  s->OnStorageBackBtnclick();
  steal(Loot("TV"));
  s->DropAndPlaceItemInCar();
  steal(Loot("BedroomTV"));
  s->DropAndPlaceItemInCar();
  steal(Loot("Speakers"));
  s->saleFromPanal(Loot("Speakers")->key);
  // Each TV went into the car before the next steal and the speakers were sold; nothing is taken
  // after the guitar, so it stays in the hand.
  steal(Loot("Guitar"));
  level()->IshouseBaught = true;
  Frames(1);
  GameObject* car = hub()->carDrive.get();
  car->transform().set_position(Vec3(12.5f, 0.25f, -3));
  car->transform().set_rotation(engine::Quat::Euler(0, 90, 0));
}

std::optional<std::string> SaveTown::SaveText() const {
  return engine::files::read_text(SaveAndLoadData::PathOf("firstSave"));
}

SaveableItems SaveTown::Saved() const {
  auto text = SaveText();
  if (!text) {
    // A missing or unreadable file fails the test but still yields an empty record, so the
    // caller's later checks run.
    ADD_FAILURE() << "no save file";
    return {};
  }
  auto record = SaveableItems::FromJson(*text);
  if (!record) ADD_FAILURE() << "the save file is not a record: " << *text;
  return record.value_or(SaveableItems{});
}

void SaveTown::WriteSave(const std::string& text) const {
  // Binary mode writes the text byte for byte, and trunc drops whatever the file held before.
  std::ofstream f(SaveAndLoadData::PathOf("firstSave"), std::ios::binary | std::ios::trunc);
  f << text;
}

}  // namespace save_test
