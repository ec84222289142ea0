#pragma once
// The handle a wait of the kit watches, for the platform layer (doorkit/wait_handle.h, which
// the public seams use).
#include "doorkit/wait_handle.h"
