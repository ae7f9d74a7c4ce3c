// The game's scenes, built in code: the menu (build index 0) and the town (build index 1).
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

constexpr int kMenuSceneIndex = 0;
constexpr int kTownSceneIndex = 1;
// The loading screen: the intro clip plays while the town loads behind it.
constexpr int kLoaderSceneIndex = 2;

// Registers both scenes with the world (the program and the tests call this once).
void register_scenes(engine::World& world);

// What the last load of the town found wrong with its scene data: one line a fault,
// empty when the town is complete. A town with faults does not start (its objects stay
// switched off) and asks the program to end with status 2.
const std::vector<std::string>& town_load_errors();
