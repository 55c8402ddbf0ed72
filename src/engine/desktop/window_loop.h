#pragma once
// Window mode: runs steps as wall time asks for (capped), renders once per frame, turns
// mouse and touch into touch phases, keys into key presses and window minimise/restore
// into suspend/resume, until the window is closed (application exit).
struct SDL_Window;

namespace engine {

class Engine;

class ScriptPlayer;

// Returns the process exit code. With `replay`, the steps are the script's, in real time:
// the player's input is ignored except Escape, which stops it, and the loop ends with it.
int runWindowLoop(Engine& engine, SDL_Window* window, ScriptPlayer* replay = nullptr);

}  // namespace engine
