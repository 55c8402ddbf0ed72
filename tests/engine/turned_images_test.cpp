// Pictures turned once and kept, on a software renderer: a kept picture draws what the
// renderer draws directly (placed the same, faded the same, flipped the same), only a
// picture turned alike in two frames running is kept, and a kept one a frame did not
// use is let go.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/turned_images.h"

namespace {

// The edge cases below depend on this size: a 36 by 24 picture placed at 185.5, 148.5 reaches
// 221.5, 172.5 before turning and so hangs off a 200 by 160 frame.
constexpr int kOutW = 200, kOutH = 160;

class TurnedImagesTest : public testing::Test {
protected:
    void SetUp() override {
        // The software renderer draws straight into this surface, so a test can read the result
        // from memory. At 32 bits a pixel, one Uint32 holds one pixel.
        frame = SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(frame);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        picture = makePicture();
    }
    void TearDown() override {
        // The order matters: destroying the renderer also frees its textures, so the picture must
        // go first, and the surface goes last because the renderer draws into it.
        SDL_DestroyTexture(picture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }

    // Stripes of colour inside a see-through border, so that both the turning and the
    // edges show in the pixels.
    SDL_Texture* makePicture() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 36, 24, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* pixels = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                // The outer two pixels are see-through. Inside, the stripes are six pixels wide: x
                // = 7 gives 7 / 6 = 1, odd, so 0xD04020. A width of 36 makes six stripes, an even
                // number, so a horizontal flip swaps the colours and shows.
                const bool border = x < 2 || y < 2 || x >= s->w - 2 || y >= s->h - 2;
                const Uint32 colour = (x / 6) % 2 ? 0xD04020u : 0x2050E0u;
                // Indexing by width instead of pitch works because rows of 32-bit pixels need no
                // padding.
                pixels[y * s->w + x] = border ? 0u : (0xFFu << 24) | colour;
            }
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        return t;
    }

    std::vector<Uint32> pixels() {
        // SDL may hold draw calls back in a batch, so they are flushed before the surface's memory
        // is read.
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const Uint32*>(frame->pixels);
        // The pixels are copied out, so a result stays as it was when the next frame is drawn over
        // the same surface.
        return {p, p + kOutW * kOutH};
    }

    // Starts each frame from the same opaque background, so two results can differ only by how the
    // picture was drawn.
    void clearFrame() {
        SDL_SetRenderDrawColor(renderer, 240, 220, 180, 255);
        SDL_RenderClear(renderer);
    }

    std::vector<Uint32> drawDirect(const SDL_FRect& dst, double angle, SDL_RendererFlip flip, Uint8 alpha) {
        clearFrame();
        // Alpha, blend and scale modes stay on the texture between draws, so they are set anew
        // each time instead of being inherited from the case before. The null centre below turns
        // the picture about the middle of dst.
        SDL_SetTextureAlphaMod(picture, alpha);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        SDL_RenderCopyExF(renderer, picture, nullptr, &dst, angle, nullptr, flip);
        return pixels();
    }

    // One frame through the keeper; `kept` says whether it drew the picture itself.
    std::vector<Uint32> drawThrough(engine::TurnedImages& turned, const SDL_FRect& dst, double angle,
                                    SDL_RendererFlip flip, Uint8 alpha, bool& kept) {
        clearFrame();
        kept = turned.draw(picture, dst, angle, flip, alpha);
        // The fallback makes the same calls as drawDirect, which is why a frame that was not kept
        // can be compared with the direct one for exact equality.
        if (!kept) {
            SDL_SetTextureAlphaMod(picture, alpha);
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
            SDL_RenderCopyExF(renderer, picture, nullptr, &dst, angle, nullptr, flip);
        }
        // Closes the frame after the drawing. The keeper tells frames apart by this call, so two
        // draws count as two frames running only with it in between.
        turned.endFrame();
        return pixels();
    }

    // The largest difference of any channel of any pixel.
    static int largestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int largest = 0;
        // Both vectors must have the same length; those from pixels() do, with 200 * 160 = 32000
        // entries.
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (int shift : {0, 8, 16, 24}) {
                // The channels become int before the subtraction, since an unsigned 3 - 5 would
                // wrap around instead of giving -2.
                const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
                largest = std::max(largest, d);
            }
        }
        return largest;
    }

    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
};

TEST_F(TurnedImagesTest, AKeptPictureDrawsWhatTheRendererDraws) {
    struct Case {
        std::string what;
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        Uint8 alpha;
    };
    const std::vector<Case> cases{
        {"turned a little, at its size", {60, 50, 36, 24}, 7.5, SDL_FLIP_NONE, 255},
        {"turned far, scaled, at a fractional place", {80.6f, 40.3f, 61.2f, 41.7f}, 133, SDL_FLIP_NONE, 255},
        {"turned back", {100, 90, 36, 24}, -20, SDL_FLIP_NONE, 255},
        {"faded", {50, 60, 36, 24}, 15, SDL_FLIP_NONE, 110},
        {"flipped", {70, 70, 36, 24}, 30, SDL_FLIP_HORIZONTAL, 255},
        {"half off the left and top edges", {-14.7f, -9.2f, 36, 24}, 25, SDL_FLIP_NONE, 255},
        {"half off the right and bottom edges", {185.5f, 148.5f, 36, 24}, -40, SDL_FLIP_NONE, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Uint32> direct = drawDirect(c.dst, c.angle, c.flip, c.alpha);
        // A new keeper for each case, so that its first draw really is the first sight of that
        // turn.
        engine::TurnedImages turned(renderer);
        bool kept = true;
        const std::vector<Uint32> first = drawThrough(turned, c.dst, c.angle, c.flip, c.alpha, kept);
        EXPECT_FALSE(kept) << "a picture first seen turned this way is drawn directly";
        EXPECT_EQ(first, direct);
        const std::vector<Uint32> second = drawThrough(turned, c.dst, c.angle, c.flip, c.alpha, kept);
        EXPECT_TRUE(kept) << "the same turn in the next frame is kept";
        EXPECT_EQ(turned.keptCount(), 1u);
        // Only the rounding of the faint edge pixels differs, never the place.
        EXPECT_LE(largestDifference(second, direct), 8);
        const std::vector<Uint32> third = drawThrough(turned, c.dst, c.angle, c.flip, c.alpha, kept);
        EXPECT_TRUE(kept);
        // Once kept, the picture is drawn again without any change, so here the match must be
        // exact, unlike the comparison with the direct drawing.
        EXPECT_EQ(third, second);
    }
}

TEST_F(TurnedImagesTest, OnlyAPictureTurnedAlikeTwiceIsKeptAndAnUnusedOneIsLetGo) {
    engine::TurnedImages turned(renderer);
    bool kept = true;
    // The angles run 10, 11, 12, 13, 14, so no two frames running share one and nothing is kept.
    for (int frame = 0; frame < 5; ++frame) {
        drawThrough(turned, {60, 50, 36, 24}, 10.0 + frame, SDL_FLIP_NONE, 255, kept);
        EXPECT_FALSE(kept) << "turning every frame: drawn directly, frame " << frame;
    }
    EXPECT_EQ(turned.keptCount(), 0u);

    // The loop ended at 10 + 4 = 14 degrees, so this is the second frame running at that angle and
    // the first that is kept.
    drawThrough(turned, {60, 50, 36, 24}, 14, SDL_FLIP_NONE, 255, kept);
    EXPECT_TRUE(kept) << "it came to rest";
    drawThrough(turned, {61, 50, 36, 24}, 14, SDL_FLIP_NONE, 255, kept);
    EXPECT_TRUE(kept) << "moved, not turned nor resized: the kept picture serves";
    // The width goes from 36 to 40, which counts as a new picture and is drawn directly. The old
    // one goes unused in this frame, so endFrame drops it and the count falls to 0.
    drawThrough(turned, {61, 50, 40, 24}, 14, SDL_FLIP_NONE, 255, kept);
    EXPECT_FALSE(kept) << "resized";
    EXPECT_EQ(turned.keptCount(), 0u) << "the picture of the old size was let go";
}

}  // namespace
