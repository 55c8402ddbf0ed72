#pragma once
// The automation interface and the two ways of running the game: the command line, the
// script language of the headless mode and the window loop.
#include "command_line.h"
#include "script.h"
#include "window_loop.h"
