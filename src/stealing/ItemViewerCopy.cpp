#include "stealing/ItemViewerCopy.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// Keeps only the shape and the body of each object of the copy; everything the game put
// on the loot (its stealable data, job marker, outline, map icon) goes before it wakes.
void Strip(engine::GameObject& go) {
  go.set_tag("Untagged");
  for (auto& c : go.components()) {
    if (auto* col = dynamic_cast<engine::Collider*>(c.get())) {
      col->set_enabled(false);
    } else if (auto* body = dynamic_cast<engine::RigidBody*>(c.get())) {
      body->is_kinematic = true;
    } else {
      engine::destroy(c.get());
    }
  }
  for (engine::Transform* ch : go.transform().children()) Strip(ch->game_object());
}

}  // namespace

engine::GameObject* MakeViewerCopy(const engine::GameObject& source, engine::GameObject& parent) {
  // Copied under a hidden holder, so that none of the copy's hooks run before it is
  // stripped.
  engine::GameObject* holder = engine::GameObject::create("ViewerCopyHolder");
  holder->set_active(false);
  engine::GameObject* copy = engine::instantiate(source, holder);
  Strip(*copy);
  copy->transform().set_parent(&parent.transform(), false);
  copy->transform().set_local_position(engine::Vec3::zero());
  copy->transform().set_local_rotation(engine::Quat::identity());
  engine::destroy(holder);
  return copy;
}
