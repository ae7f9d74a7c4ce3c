// The menu scene, a stand-in until the real menu arrives: it carries the host bridge and
// opens the town on its first frame, as a player pressing Play would.
#include "frame/LocalizationText.h"
#include "scenes/scenes.h"
#include "scenes/town.h"

#include "host/IronSourceSdk.h"

namespace {

class MenuStub : public engine::Component {
 public:
  void awake() override {
    LocalizationText::InitText();
    engine::set_time_scale(1);
  }
  void start() override { engine::World::current().load_scene(kTownSceneIndex); }
};

}  // namespace

void build_menu() {
  TownBuilder::object("IronSourceSdk")->add_component<IronSourceSdk>();
  TownBuilder::object("MenuController")->add_component<MenuStub>();
}
