// The town's part: the pawn shop, its zone, sale desk and buttons.
// The frame (town.cpp) has already made every hub object; this part adds to them.
#include "scenes/town.h"

void TownBuilder::build_pawnshop() {}
