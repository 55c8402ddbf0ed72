/*
 * Compares the engine's typing area with the state last seen and switches SDL's text input on a
 * change. On a start, the area goes from content units through the letterbox into pixels and then
 * into window points, the reverse of a pointer's path.
 */
#include "engine/desktop/window_typing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"

namespace engine {

WindowTyping::WindowTyping(Engine& engine, SDL_Window* window) : engine_(engine), window_(window) {
    SDL_StopTextInput();
}

void WindowTyping::follow() {
    const std::optional<TypingArea>& area = engine_.typingArea();
    if (area.has_value() == typing_) return;
    typing_ = area.has_value();
    if (!typing_) {
        SDL_StopTextInput();
        return;
    }
    SDL_Rect rect = pointsOf(*area);
    // Set before input starts, so that the input method has this field's place from the beginning.
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

SDL_Rect WindowTyping::pointsOf(const TypingArea& area) const {
    int pointsW = 1, pointsH = 1;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    int pixelsW = pointsW, pixelsH = pointsH;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
    const Letterbox box = letterboxFor(engine_.renderer().contentSize(), pixelsW, pixelsH);
    const float pointsPerPixelX = static_cast<float>(std::max(1, pointsW)) / static_cast<float>(std::max(1, pixelsW));
    const float pointsPerPixelY = static_cast<float>(std::max(1, pointsH)) / static_cast<float>(std::max(1, pixelsH));
    // With box.x 100, scale 2 and half a point to a pixel, content 30 lands at (100 + 60) * 0.5 =
    // 80.
    auto x = [&](float content) { return static_cast<int>(std::lround((box.x + content * box.scale) * pointsPerPixelX)); };
    auto y = [&](float content) { return static_cast<int>(std::lround((box.y + content * box.scale) * pointsPerPixelY)); };
    const int left = x(area.topLeft.x), top = y(area.topLeft.y);
    return SDL_Rect{left, top, x(area.topLeft.x + area.size.width) - left, y(area.topLeft.y + area.size.height) - top};
}

}  // namespace engine
