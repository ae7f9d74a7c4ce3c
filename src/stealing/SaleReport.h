// Telling the mission hub about a sale: after every unit sold, with the sold object's
// job id (-1 when it is no job target). A town without a mission hub hears nothing.
#pragma once

#include "platform/core/engine.h"

void ReportSale(engine::GameObject* sold);
