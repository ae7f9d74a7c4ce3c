// The Android interop stand-in in one include: Java handles and proxies, the machine with
// its call journal and UI thread, the fake host activity, and host callbacks by name.
#pragma once

#include "platform/android/host_activity.h"
#include "platform/android/host_callbacks.h"
#include "platform/android/java.h"
#include "platform/android/vm.h"
