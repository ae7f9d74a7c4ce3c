// The menu scene, a stand-in until the real menu arrives: it carries the host bridge and
// opens the town on its first frame, as a player pressing Play would.
#include "frame/LocalizationText.h"
#include "scenes/scenes.h"
#include "scenes/town.h"

#if __has_include("host/IronSourceSdk.h")
#include "host/IronSourceSdk.h"
#define MENU_HAVE_HOST_BRIDGE 1
#endif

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
  engine::GameObject* bridge = TownBuilder::object("IronSourceSdk");
#if defined(MENU_HAVE_HOST_BRIDGE)
  bridge->add_component<IronSourceSdk>();
#else
  (void)bridge;
#endif
  TownBuilder::object("MenuController")->add_component<MenuStub>();
}
