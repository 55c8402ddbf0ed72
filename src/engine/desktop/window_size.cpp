/*
 * Uses one scale for both axes, the smaller fit, so the window keeps the content's shape.
 */
#include "engine/desktop/window_size.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kScreenShare = 0.9;  // of the usable area, each way
}  // namespace

WindowSize fittedWindowSize(Size content, int usableWidth, int usableHeight) {
    double scale = 1;
    if (usableWidth > 0 && usableHeight > 0) {
        const double fit = std::min(usableWidth * kScreenShare / content.width, usableHeight * kScreenShare / content.height);
        // With 972 pixels to fill, content 480 high fits 2.025 times and gets 2; content 600 high
        // fits 1.62 times and gets 1.5.
        scale = fit >= 2 ? std::floor(fit) : std::max(1.0, std::floor(fit * 4) / 4);
    }
    return {static_cast<int>(content.width * scale), static_cast<int>(content.height * scale)};
}

}  // namespace engine
