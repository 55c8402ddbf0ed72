/*
 * Draws rotated images by plain copies of pictures turned beforehand. draw() looks for a picture
 * by texture, size, angle and flip, and has turn() make one once the same combination comes up in
 * two frames running; until then it returns false with nothing drawn. endFrame() must close each
 * frame, since it discards pictures that went unused and moves this frame's sightings to where the
 * next frame looks for them.
 */
#include "engine/render/turned_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {
namespace {

// Room around the upright rectangle for the turned picture, with two pixels to spare for
// the renderer's rounding.
SDL_Point marginsFor(float w, float h, double angleDeg) {
    // A margin may be negative where turning makes the picture narrower: 100 x 20 at 60 degrees is
    // about 67.3 wide, so (67.3 - 100) / 2 rounds up to -16 and the margin is -14, while the
    // height of about 96.6 gives 41.
    const double radians = angleDeg * M_PI / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const double turnedW = w * c + h * s, turnedH = w * s + h * c;
    return {static_cast<int>(std::ceil((turnedW - w) / 2)) + 2, static_cast<int>(std::ceil((turnedH - h) / 2)) + 2};
}

// The picture was turned onto a clear surface by blending, so each colour came out
// multiplied by its alpha; drawing it blended again must start from the colour itself.
void undoAlphaMultiply(std::vector<Uint32>& pixels) {
    for (Uint32& p : pixels) {
        const Uint32 a = p >> 24;
        // Alpha 0 would divide by zero and has no colour to recover; at 255 the colour is already
        // right.
        if (a == 0 || a == 255) continue;
        auto channel = [&](int shift) {
            const Uint32 premultiplied = (p >> shift) & 0xFF;
            // Adding half of alpha rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128 =
            // 128. The cap keeps a rounded-up value from spilling into the neighbouring channel.
            return std::min<Uint32>(255, (premultiplied * 255 + a / 2) / a) << shift;
        };
        p = (a << 24) | channel(16) | channel(8) | channel(0);
    }
}

// T may be at most eight bytes; those a smaller value leaves over stay zero.
template <typename T>
std::size_t bitsOf(T value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return std::hash<std::uint64_t>{}(bits);
}

}  // namespace

std::size_t TurnedImages::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.texture);
    // The shifts make the order of the parts count, so swapping width and height usually changes
    // the hash.
    for (std::size_t part : {bitsOf(k.w), bitsOf(k.h), bitsOf(k.angle), static_cast<std::size_t>(k.flip)}) {
        h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

TurnedImages::~TurnedImages() { clear(); }

bool TurnedImages::draw(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, Uint8 alpha) {
    const Key key{texture, dst.w, dst.h, angle, static_cast<int>(flip)};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        // Turned differently from the last frame: likely to turn again in the next one.
        if (!seenLastFrame_.count(key)) {
            seenThisFrame_.insert(key);
            return false;
        }
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        const SDL_Point margin = marginsFor(dst.w, dst.h, angle);
        const int turnedW = w + 2 * margin.x, turnedH = h + 2 * margin.y;
        SDL_Texture* turned = turn(key, margin.x, margin.y, turnedW, turnedH);
        // A failed turn leaves the key out of both seen sets once the frame ends, so it is tried
        // again only after another sighting.
        if (!turned) return false;
        it = kept_.emplace(key, Turned{turned, margin.x, margin.y, turnedW, turnedH}).first;
    }
    Turned& turned = it->second;
    turned.used = true;
    // Alpha is no part of the key, so a fading image goes on using the same picture.
    SDL_SetTextureAlphaMod(turned.texture, alpha);
    // Placed from the corner the renderer itself would have used, which it finds by
    // truncating the position within the whole output.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    // With the viewport at 10 and dst.x at -0.5, 9.5 truncates to 9 and gives -1; truncating -0.5
    // alone would give 0.
    const int x = static_cast<int>(static_cast<float>(viewport.x) + dst.x) - viewport.x;
    const int y = static_cast<int>(static_cast<float>(viewport.y) + dst.y) - viewport.y;
    const SDL_Rect at{x - turned.marginX, y - turned.marginY, turned.w, turned.h};
    SDL_RenderCopy(renderer_, turned.texture, nullptr, &at);
    return true;
}

// Renders into a temporary target, reads the pixels back, corrects them and uploads them to a
// static texture that the caller owns. Returns null on failure, with the render target and draw
// colour put back either way.
SDL_Texture* TurnedImages::turn(const Key& key, int marginX, int marginY, int w, int h) {
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    bool drawn = SDL_SetRenderTarget(renderer_, target) == 0;
    if (drawn) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Full alpha here, because draw() applies the real one to the finished picture. These
        // settings stay on the source texture afterwards.
        SDL_SetTextureAlphaMod(key.texture, 255);
        SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(key.texture, SDL_ScaleModeLinear);
        const SDL_FRect at{static_cast<float>(marginX), static_cast<float>(marginY), key.w, key.h};
        // The pixels must be read while the target is still set, since SDL reads from the current
        // one.
        drawn = SDL_RenderCopyExF(renderer_, key.texture, nullptr, &at, key.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(key.flip)) == 0 &&
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_DestroyTexture(target);
    if (!drawn) return nullptr;
    undoAlphaMultiply(pixels);
    SDL_Texture* turned = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!turned) return nullptr;
    SDL_UpdateTexture(turned, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
    return turned;
}

void TurnedImages::endFrame() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        // Clearing the mark makes each picture earn its place again in the next frame.
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            SDL_DestroyTexture(it->second.texture);
            it = kept_.erase(it);
        }
    }
    // The swap drops sightings older than one frame, so a combination that skips a frame starts
    // over.
    seenLastFrame_.swap(seenThisFrame_);
    seenThisFrame_.clear();
}

void TurnedImages::clear() {
    for (auto& [key, turned] : kept_) SDL_DestroyTexture(turned.texture);
    kept_.clear();
    seenLastFrame_.clear();
    seenThisFrame_.clear();
}

}  // namespace engine
