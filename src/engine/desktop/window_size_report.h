#pragma once
// For the window tests: with BRIMBLE_REPORT_WINDOW_SIZE set, the window's size in points,
// its drawable's in pixels and the image set drawn go to standard output when the window
// opens and whenever its size changes, one line each:
//   window-size points 480x720 pixels 960x1440 art 3
struct SDL_Window;

namespace engine {

class Renderer;

void reportWindowSize(SDL_Window* window, const Renderer& renderer);

}  // namespace engine
