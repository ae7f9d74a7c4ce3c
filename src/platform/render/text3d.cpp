/*
 * Turns the label by handing the point to its transform's look_at.
 */
#include "platform/render/text3d.h"

namespace engine {

void Text3D::face(Vec3 point) { transform().look_at(point); }

}  // namespace engine
