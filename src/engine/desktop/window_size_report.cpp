/*
 * Prints one line about the window if the environment variable exists, even with an empty value.
 */
#include "engine/desktop/window_size_report.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/renderer.h"

namespace engine {

void reportWindowSize(SDL_Window* window, const Renderer& renderer) {
    if (!std::getenv("BRIMBLE_REPORT_WINDOW_SIZE")) return;
    int w = 0, h = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Without a renderer the pixels are printed as 0x0.
    if (SDL_Renderer* drawing = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(drawing, &pixelsW, &pixelsH);
    std::printf("window-size points %dx%d pixels %dx%d art %d\n", w, h, pixelsW, pixelsH, renderer.artDensity());
    // Output to a pipe is buffered, so a waiting reader needs the flush.
    std::fflush(stdout);
}

}  // namespace engine
