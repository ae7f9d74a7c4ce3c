// The game plays the same on every processor it ships to: one seed draws the same
// numbers everywhere (the police delay, pedestrians' walks and the like come from here,
// and scenario transcripts are compared between targets byte for byte).
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"

using namespace engine;

TEST(SameOnEveryTarget, OneSeedDrawsTheSameNumbersOnEveryProcessor) {
  Settings s;
  s.seed = 2024;
  Application a(s);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(random_range(0, 1000));
  EXPECT_EQ(ints, (std::vector<int>{588, 757, 699, 738, 188, 595}));
  // A police dispatch delay range; floats must agree to the last bit.
  std::vector<float> delays;
  for (int i = 0; i < 4; ++i) delays.push_back(random_range(180.0f, 300.0f));
  EXPECT_EQ(delays, (std::vector<float>{185.257019f, 287.16568f, 204.602264f, 298.476196f}));
  std::vector<int> signed_ints;
  for (int i = 0; i < 3; ++i) signed_ints.push_back(random_range(-5, 5));
  EXPECT_EQ(signed_ints, (std::vector<int>{-4, -5, 2}));
}
