/*
 * Steps a default-constructed application three frames and expects its clock to count exactly
 * three.
 */
#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, Steps) { engine::Application app; app.step_frames(3); EXPECT_EQ(app.time().frame_count(), 3); }
