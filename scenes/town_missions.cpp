// The town's part: the mission director, event hub, display and the job descriptions.
// The frame (town.cpp) has already made every hub object; this part adds to them.
#include "scenes/town.h"

void TownBuilder::build_missions() {}
