// The job text table: the description the job panel shows for each (level, content)
// pair. Authored data, handed to the mission director by the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StealContent {
  int32_t LevelID = 0;
  int32_t ContentID = 0;
  std::string Content;
};

struct JobData {
  std::vector<StealContent> StealContentList;
};
