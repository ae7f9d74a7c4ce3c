/*
 * Ties the three scene indexes to their names and builders; nothing is built here.
 */
#include "scenes/scenes.h"

#include "scenes/town.h"

void register_scenes(engine::World& world) {
  world.register_scene(kMenuSceneIndex, "menu", build_menu);
  world.register_scene(kTownSceneIndex, "town", build_town);
  world.register_scene(kLoaderSceneIndex, "loader", build_loader);
}
