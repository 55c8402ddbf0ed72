#pragma once
// Window mode: runs steps as wall time asks for (capped), renders once per frame, turns
// mouse and touch into touch phases, keys into key presses and window minimise/restore
// into suspend/resume, until the window is closed (application exit).
struct SDL_Window;

namespace engine {

class Engine;

// Returns the process exit code.
int runWindowLoop(Engine& engine, SDL_Window* window);

}  // namespace engine
