#pragma once
// The automation interface and the two ways of running the game: the script language of
// the headless mode and the window loop.
#include "engine/automation/script.h"
#include "engine/desktop/window_loop.h"
