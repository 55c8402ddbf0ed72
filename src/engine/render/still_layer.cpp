/*
 * Keeps the unchanging start of a draw list as one texture, so that a frame draws only the
 * commands after it. plan() compares the new frame with the last one drawn and picks how many
 * commands the picture covers; keep() renders them into it when a redraw is asked for, and show()
 * copies it out. plan() carries state from call to call, so it must run once per frame.
 */
#include "engine/render/still_layer.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// When one list is the start of the other, this gives the shorter length.
std::size_t firstDifference(const DrawList& a, const DrawList& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!(a[i] == b[i])) return i;
    }
    return common;
}

}  // namespace

StillLayer::~StillLayer() { drop(); }

void StillLayer::drop() {
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    width_ = height_ = 0;
    shows_.clear();
    shown_ = 0;
    lastChangeAt_ = kNone;
    lastUsedPicture_ = false;
}

// Starting without a picture, if command 40 changes frame after frame, the calls give count 0,
// then 40 with redraw, then 40 without.
StillLayer::Plan StillLayer::plan(const DrawList& frame, const DrawList& drawn) {
    const std::size_t changeAt = firstDifference(frame, drawn);
    const bool steady = changeAt == lastChangeAt_ && changeAt > 0 && changeAt < frame.size();
    const bool usable = picture_ && shown_ > 0 && frame.size() > shown_;
    const bool shows = usable && std::equal(frame.begin(), frame.begin() + shown_, shows_.begin());
    const bool keepPlace = usable && lastUsedPicture_;
    lastChangeAt_ = changeAt;
    // Stays false on a redraw, so if the covered commands change again in the next frame, the old
    // place is not held on to.
    lastUsedPicture_ = shows;
    if (shows) return {shown_, false};
    if (keepPlace) return {shown_, true};
    if (steady) return {changeAt, true};
    return {};
}

bool StillLayer::keep(const DrawList& frame, std::size_t count, int outputWidth, int outputHeight,
                      const std::function<void(std::size_t count)>& drawPrefix) {
    if (!picture_ || width_ != outputWidth || height_ != outputHeight) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth,
                                     outputHeight);
        if (!picture_) {
            drop();
            return false;
        }
        width_ = outputWidth;
        height_ = outputHeight;
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);  // copied pixel for pixel
    }
    shown_ = 0;  // until the picture is drawn: a draw that throws leaves none kept
    if (SDL_SetRenderTarget(renderer_, picture_) != 0) {
        drop();
        return false;
    }
    // Restores the target even when drawPrefix throws.
    struct BackToOutput {
        SDL_Renderer* renderer;
        ~BackToOutput() { SDL_SetRenderTarget(renderer, nullptr); }
    } backToOutput{renderer_};
    drawPrefix(count);
    shows_.assign(frame);
    shown_ = count;
    return true;
}

void StillLayer::show() {
    // A viewport left from earlier drawing would confine the copy to its area.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
}

}  // namespace engine
