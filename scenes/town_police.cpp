// The town's part: the police cars and the policeman.
// The frame (town.cpp) has already made every hub object; this part adds to them.
#include "scenes/town.h"

void TownBuilder::build_police() {}
