/*
 * Registers the game's scenes and gives the runner a check that reports load errors for the town
 * scene only.
 */
#include "runner.h"
#include "scenes/scenes.h"

namespace townheist {

void register_game(engine::Application& app, ScenarioRunner& runner) {
  register_scenes(app.world());
  runner.set_scene_check([](int index) {
    return index == kTownSceneIndex ? town_load_errors() : std::vector<std::string>{};
  });
}

}  // namespace townheist
