#pragma once
// The window's first size: the content stretched to fill most of the screen's height.
// From two pixels a unit on, whole multiples draw each image set at its own pixels; below
// that, quarter steps keep the window from staying tiny on a screen just short of twice the
// content height. Never smaller than the content itself.
#include "engine/base/geometry.h"

namespace engine {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// For `content` (in content units, one pixel a unit at the least); `usableWidth` x
// `usableHeight`: the screen's usable area in pixels, zero when unknown.
WindowSize fittedWindowSize(Size content, int usableWidth, int usableHeight);

}  // namespace engine
