/*
 * Builds by hand the hub, panels, player and managers that the loot panel tests need, and gives
 * them short calls to make, take and click loot. The Town constructor creates the hub and managers
 * first, then fills the hub's fields with each object as it is made. Loot registers a new object
 * with the hub and the item specs, and Take passes such an object on to the steal manager. The
 * remaining helpers read panels and rows back by child index, so the order in which children are
 * created here must match those indices.
 */
#include "inventory_fixture.h"

#include <algorithm>

#include "host/IronSourceSdk.h"
#include "platform/render/camera.h"

using engine::GameObject;
using engine::Vec3;

namespace panels_test {

namespace {

engine::Settings settings_for(bool android) {
  engine::Settings s;
  s.android = android;
  return s;
}

GameObject* make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
  GameObject* g = GameObject::create(name, parent);
  if (!active) g->set_active(false);
  return g;
}

engine::Text* text(const std::string& name, GameObject* parent) {
  return make(name, parent)->add_component<engine::Text>();
}

// Switched off last, after the image and button have been added to the object while it was itself
// active.
GameObject* button(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* g = make(name, parent);
  g->add_component<engine::Image>();
  g->add_component<engine::Button>();
  if (!active) g->set_active(false);
  return g;
}

// The order of the children is what the row helpers rely on: 0 is the icon, 1 the name, 2 the
// quantity and 3 the action button. With `icon_button` false the icon is a plain image, so
// ClickIcon on such a row returns false. The template stays inactive and serves as a pattern for
// rows.
GameObject* row_template(const std::string& name, GameObject* parent, bool icon_button) {
  GameObject* row = make(name, parent);
  if (icon_button) {
    button("Icon", row);
  } else {
    make("Icon", row)->add_component<engine::Image>();
  }
  text("Name", row);
  text("Quantity", row);
  button("Action", row);
  row->set_active(false);
  return row;
}

engine::AudioSource* sound(const std::string& name, GameObject* parent) {
  auto* s = make(name, parent)->add_component<engine::AudioSource>();
  s->clip = engine::AudioClip(name);
  return s;
}

}  // namespace

void PauseListener::on_enable() {
  // Subscribes only if a level manager exists at this moment; there is no later retry. Town
  // therefore has to add the listener after the level manager, as it does at the end of its
  // constructor.
  if (auto* l = LevelManager::Instance()) l->TogglePause.add(this, &PauseListener::OnPause);
}

void PauseListener::on_disable() {
  // The level manager may already be gone when the town is torn down, and then there is nothing to
  // unsubscribe from.
  if (auto* l = LevelManager::Instance()) l->TogglePause.remove(this, &PauseListener::OnPause);
}

Town::Town(bool android) : app(settings_for(android)) {
  // Set before the town is built, so lines written during construction are kept too. The sink
  // holds a pointer to this Town, which must stay at its address for as long as the application
  // runs.
  app.transcript_sink = [this](const std::string& line) { lines.push_back(line); };
  app.layers().set_name(8, "Gun");
  if (android) make("IronSourceSdk")->add_component<IronSourceSdk>();
  lootRoot = make("Town");
  world = make("World", lootRoot);
  // Half scale here and a local scale of 2 on the loot give the loot a world scale of 1. Local and
  // world scale differ, so code that mixes them up shows in the tests.
  world->transform().set_local_scale(Vec3(0.5f, 0.5f, 0.5f));
  GameObject* managers = make("Managers", lootRoot);
  hub = make("ReferanceManager", managers)->add_component<ReferanceManager>();
  GameObject* lm = make("LevelManager", managers);
  level = lm->add_component<LevelManager>();
  level->set_enabled(false);
  level->referanceManager = hub;
  hub->levelManager = level;
  sm = make("StealManager", managers)->add_component<StealManager>();
  sm->referanceManager = hub;
  hub->stealManager = sm;
  // One entry for each key from 0 to 39, with the price in x and the weight in y. Loot overwrites
  // the entry of the key it is given.
  sm->itemSpecs.assign(40, engine::Vec2(100, 1));

  GameObject* canvas = make("mainCanvas");
  canvas->add_component<engine::Canvas>();
  hub->mainCanvas = canvas;
  hub->moneyText = &text("moneyText", canvas)->game_object();
  auto* cross = make("crossHair", canvas)->add_component<engine::Image>();
  hub->crossHair = &cross->game_object();
  hub->mniMap = make("mniMap", canvas);
  hub->playerControles = make("playerControles", canvas);
  GameObject* bag = button("inventoryButton", canvas);
  make("BagGauge", bag)->add_component<engine::Image>();
  hub->inventoryButton = bag;
  hub->dropShownItemBtn = button("dropShownItemBtn", canvas, false);

  GameObject* inventory = make("inventoryPanel", canvas, false);
  hub->inventoryButtonParent = make("inventoryButtonParent", inventory);
  button("InventoryCloseBtn", inventory);
  hub->inventoryPanel = inventory;
  hub->inventoryButtonLayout = row_template("inventoryButtonLayout", canvas, true);
  hub->EmptyDiaLog = make("EmptyDiaLog", canvas, false);

  // ViewerText reads these by index: 0 is the name, 1 the quantity and 2 the price.
  GameObject* info = make("InfoPanel", canvas, false);
  text("ItemName", info);
  text("ItemQuantity", info);
  text("ItemPrice", info);
  hub->InfoPanel = info;
  hub->saleButtonPawn = button("saleButtonPawn", canvas, false);
  auto* viewer = make("infoPanelCamera", nullptr)->add_component<engine::Camera>();
  viewer->set_enabled(false);
  hub->infoPanelCamera = &viewer->game_object();
  hub->InfoObjectParent = make("InfoObjectParent");
  hub->InfoObjectParent->transform().set_position(Vec3(0, -50, 2));

  GameObject* storage = make("StoragePannel", canvas, false);
  hub->StoragebagbtnParent = make("StoragebagbtnParent", storage);
  hub->StorageBoxbtnParent = make("StorageBoxbtnParent", storage);
  hub->storageBagFill = &make("storageBagFill", storage)->add_component<engine::Image>()->game_object();
  hub->storageBoxFill = &make("storageBoxFill", storage)->add_component<engine::Image>()->game_object();
  hub->StoragePannel = storage;
  hub->StorageBtnLayout = row_template("StorageBtnLayout", canvas, false);

  hub->BagItemsPawn = button("BagItemsPawn", canvas, false);
  hub->ShowableItemsDropPawn = button("ShowableItemsDropPawn", canvas, false);
  hub->ShowableItemsDropPawn1 = button("ShowableItemsDropPawn1", canvas, false);
  hub->buyBtnForTable = button("buyBtnForTable", canvas, false);

  hub->DropBtn = engine::Sprite("DropBtn");
  hub->saleBtn = engine::Sprite("saleBtn");
  GameObject* sounds = make("Sounds");
  hub->DropItemSound = sound("DropItemSound", sounds);
  hub->DropItemSound1 = sound("DropItemSound1", sounds);

  GameObject* player = make("FPSplayer");
  player->set_tag("Player");
  player->transform().set_position(Vec3(10, 0, 0));
  make("DropPoint", player)->transform().set_local_position(Vec3(0, 0.5f, 1));
  hub->FPSplayer = player;
  hub->playerArms = make("playerArms", player);
  GameObject* hand = make("showableItemHand", player, false);
  hub->showableItemHand = hand;
  hub->parentOfShowableItem = make("parentOfShowableItem", hand);
  hub->playerWeapon = make("playerWeapon", player);

  GameObject* trunk_point = make("CarDikiTrunkForPaceItem", nullptr);
  trunk_point->add_component<engine::BoxCollider>()->set_enabled(false);
  hub->CarDikiTrunkForPaceItem = trunk_point;
  hub->showableItemParentPawn = make("showableItemParentPawn");
  hub->showableItemParentPawn->transform().set_position(Vec3(64, 1, 4));

  GameObject* messages = make("InstructionPannel", canvas, false);
  text("InstructionText", messages);
  hub->InstructionPannel = messages;

  residents = make("Owner")->add_component<PauseListener>();
}

int Town::Count(const std::string& line) const {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

int Town::CountContaining(const std::string& part) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

std::string Town::Message() const {
  // A hidden panel can still hold the words of its last message, so visibility is checked before
  // the text is read.
  if (!Shown(hub->InstructionPannel)) return {};
  return hub->InstructionPannel->transform().get_child(0)->game_object().get_component<engine::Text>()->text();
}

GameObject* Town::Loot(const LootKind& kind) {
  GameObject* go = make(kind.name, world);
  go->set_tag("Usable");
  go->transform().set_local_scale(Vec3(2, 2, 2));
  go->add_component<engine::BoxCollider>();
  go->add_component<engine::RigidBody>()->is_kinematic = true;
  auto* loot = go->add_component<StealableItem>();
  loot->key = kind.key;
  loot->itemWaight = kind.weight;
  loot->price = kind.price;
  loot->isShowable = kind.showable;
  loot->ItemName = kind.name;
  loot->itemIcon = engine::Sprite(kind.name + " icon");
  loot->infoPosition = Vec3(0, 0.1f, 0);
  loot->infoRotation = Vec3(0, 90, 0);
  loot->infoScale = Vec3(7, 7, 7);
  loot->currentScale = Vec3(2, 2, 2);
  // Built before the object joins the list, so the number is its own index. It counts all loot,
  // not loot of one name: a ring made first and a watch made second get endings _0 and _1.
  loot->uniqueKey = kind.name + "_" + std::to_string(hub->stealableItem.size());
  hub->stealableItem.emplace_back(loot);
  // The cast turns a negative key into a huge number, so this one test keeps out keys below 0 as
  // well as those from 40 up. Two kinds with the same key share an entry, and the later one sets
  // it.
  if (static_cast<size_t>(kind.key) < sm->itemSpecs.size()) {
    sm->itemSpecs[static_cast<size_t>(kind.key)] =
        engine::Vec2(static_cast<float>(kind.price), static_cast<float>(kind.weight));
  }
  ++loot_count;
  return go;
}

GameObject* Town::Take(const LootKind& kind) {
  GameObject* go = Loot(kind);
  StealableItem& loot = LootOf(go);
  // Passes the component's own values, so the steal manager sees the same weight, price and
  // showable flag that Loot stored on the object.
  sm->StealItem(loot.key, go, loot.itemWaight, loot.isShowable, loot.itemIcon, loot.price, loot.ItemName);
  return go;
}

std::vector<GameObject*> Town::Rows(const engine::Handle<GameObject>& parent) const {
  std::vector<GameObject*> out;
  for (engine::Transform* t : parent->transform().children()) {
    GameObject& g = t->game_object();
    // A destroyed row remains a child until the end of the frame; skipping it here keeps old rows
    // out of the result after a panel has been rebuilt.
    if (!g.is_destroying()) out.push_back(&g);
  }
  return out;
}

std::string Town::NameOf(GameObject* row) {
  return row->transform().get_child(1)->game_object().get_component<engine::Text>()->text();
}

std::string Town::QuantityOf(GameObject* row) {
  return row->transform().get_child(2)->game_object().get_component<engine::Text>()->text();
}

// False means either that the icon has no button or that the click itself reported false.
bool Town::ClickIcon(GameObject* row) {
  auto* b = row->transform().get_child(0)->game_object().get_component<engine::Button>();
  return b && b->click();
}

bool Town::ClickAction(GameObject* row) {
  auto* b = row->transform().get_child(3)->game_object().get_component<engine::Button>();
  return b && b->click();
}

bool Town::Click(const engine::Handle<GameObject>& h) {
  // An empty handle and an object without a button both give false, so a test can try a button
  // that may not be there.
  GameObject* g = h.get();
  auto* b = g ? g->get_component<engine::Button>() : nullptr;
  return b && b->click();
}

std::string Town::ViewerText(int child) const {
  return hub->InfoPanel->transform().get_child(child)->game_object().get_component<engine::Text>()->text();
}

int Town::ViewerCopies() const {
  int n = 0;
  for (engine::Transform* t : hub->InfoObjectParent->transform().children()) {
    // Copies already marked for destruction are left out, so replacing the viewed item within one
    // frame does not count as two.
    if (!t->game_object().is_destroying()) ++n;
  }
  return n;
}

}  // namespace panels_test
