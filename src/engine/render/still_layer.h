#pragma once
// The still part of the window's picture, kept: when frame after frame the draw list
// changes from the same command on (a piece dragged over a scene that holds still), the
// commands before that one are drawn once into a picture of the output's size, and each
// frame after copies that picture and draws only the rest. A frame that follows the
// pointer then costs little more than the moved thing itself.
#include <cstddef>
#include <functional>

#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class StillLayer {
public:
    explicit StillLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Forgets the picture (the output changed size, or lost what it showed).
    void drop();

    // What a frame does with the picture: draws its first `count` commands from it (none
    // when 0), after drawing the picture anew from them when `redraw` is set. The picture is
    // drawn anew where the frame first differs from `drawn` (the frame last drawn) when that
    // is the same command as at the frame before (a steady change: the dragged piece); and,
    // after a frame that used it, at the same place again when something under it changed
    // (the level's clock), so the next pointer frame still finds it.
    struct Plan {
        std::size_t count = 0;
        bool redraw = false;
    };
    Plan plan(const DrawList& frame, const DrawList& drawn);

    // Draws the first `count` commands of `frame` into a new picture of outputWidth x
    // outputHeight through `drawPrefix` (which draws the whole output, margins included),
    // and keeps it; false when the renderer cannot draw into a picture.
    bool keep(const DrawList& frame, std::size_t count, int outputWidth, int outputHeight,
              const std::function<void(std::size_t count)>& drawPrefix);

    // Copies the kept picture over the whole output.
    void show();

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    SDL_Renderer* renderer_;
    SDL_Texture* picture_ = nullptr;
    int width_ = 0, height_ = 0;
    DrawList shows_;        // the frame the picture was drawn from...
    std::size_t shown_ = 0;  // ...and how many of its first commands it holds
    std::size_t lastChangeAt_ = kNone;  // where the frame before first differed from the one before it
    bool lastUsedPicture_ = false;      // the frame before drew from the picture as it was
};

}  // namespace engine
