// The engine core in one include: objects, components, transforms, the world and its
// frame, scenes, time, random, calls by name, sequences and events.
#pragma once

#include "platform/core/app.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/methods.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "platform/core/value.h"
#include "platform/core/world.h"
