// The still picture under a dragged piece: when it is drawn anew, when a frame draws from
// it, and that a frame drawn from it is pixel for pixel the frame drawn whole.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/still_layer.h"

namespace {

using engine::DrawList;
using engine::StillLayer;

// The backdrop in scene() is this wide and centred at 20, so it covers the surface exactly.
constexpr int kSide = 40;

// Rectangles only, each drawn as its fill with its alpha, at one pixel a unit.
void drawCommand(SDL_Renderer* renderer, const engine::DrawCommand& c) {
    const auto& v = c.values;
    // The fill's own alpha is multiplied by the command's, and the casts cut fractions off: 1 *
    // 0.5 * 255 is 127.5 and becomes 127.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(v[4] * 255), static_cast<Uint8>(v[5] * 255),
                           static_cast<Uint8>(v[6] * 255), static_cast<Uint8>(v[7] * v[14] * 255));
    // Commands give a centre and SDL wants the corner: a piece 8 wide at x 10 starts at 6.
    const SDL_FRect rect{v[0] - v[2] / 2, v[1] - v[3] / 2, v[2], v[3]};
    SDL_RenderFillRectF(renderer, &rect);
}

// A backdrop, two half-clear boxes over it, and a "piece" at x.
DrawList scene(float pieceX, float backdropGreen = 0.5f) {
    // Commands are drawn in list order. The piece is at index 3, so the three before it stay equal
    // while it moves, which is where the count of 3 in the tests comes from.
    DrawList list;
    list.rect(20, 20, 40, 40, {0.2f, backdropGreen, 0.8f, 1}, {}, 0, 0, 1);
    list.rect(10, 10, 12, 12, {1, 1, 0, 1}, {}, 0, 0, 0.5f);
    list.rect(30, 28, 14, 9, {0, 1, 0, 1}, {}, 0, 0, 0.7f);
    list.rect(pieceX, 20, 8, 8, {1, 0, 0, 1}, {}, 0, 0, 1);
    list.rect(35, 5, 6, 4, {1, 1, 1, 1}, {}, 0, 0, 0.9f);  // a part of the display over the piece
    return list;
}

class StillLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        // SDL's default mode overwrites, and the half-clear boxes would then come out solid.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        layer_ = std::make_unique<StillLayer>(renderer_);
    }
    void TearDown() override {
        // The layer was given the renderer, so it goes before it. The surface the renderer draws
        // into goes last.
        layer_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    // Both the kept picture and the whole frame start here, from the same opaque black, so their
    // pixels can be compared.
    void drawFirst(const DrawList& frame, std::size_t count) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (std::size_t i = 0; i < count; ++i) drawCommand(renderer_, frame[i]);
    }

    // Draws `frame` as the renderer does: planned, from the picture where it can.
    StillLayer::Plan draw(const DrawList& frame) {
        const StillLayer::Plan plan = layer_->plan(frame, drawn_);
        std::size_t kept = 0;
        // keep() is called only when the plan asks for a redraw. If it returns false, kept stays 0
        // and the frame is drawn whole.
        if (!plan.redraw || layer_->keep(frame, plan.count, kSide, kSide, [&](std::size_t n) { drawFirst(frame, n); })) {
            kept = plan.count;
        }
        if (kept > 0) {
            layer_->show();
            // Starts after the commands already in the picture. Drawing a half-clear box again
            // would blend it twice.
            for (std::size_t i = kept; i < frame.size(); ++i) drawCommand(renderer_, frame[i]);
        } else {
            drawFirst(frame, frame.size());
        }
        SDL_RenderPresent(renderer_);
        // The next plan compares its frame with this one, so it is stored only after planning.
        drawn_.assign(frame);
        return plan;
    }

    std::vector<Uint8> pixels() {
        // SDL may batch draw calls. Without the flush the surface could still lack the last ones.
        SDL_RenderFlush(renderer_);
        const auto* bytes = static_cast<const Uint8*>(surface_->pixels);
        return {bytes, bytes + static_cast<std::size_t>(surface_->pitch) * kSide};
    }

    // Goes round the layer and leaves drawn_ alone, so checking a frame does not change the next
    // plan.
    std::vector<Uint8> drawnWhole(const DrawList& frame) {
        drawFirst(frame, frame.size());
        SDL_RenderPresent(renderer_);
        return pixels();
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<StillLayer> layer_;
    DrawList drawn_;
};

// The rows are one sequence, each planned against the row before, so their order matters. In the
// last row the picture made for the row before was not drawn from again, and no new one is made.
TEST_F(StillLayerTest, ADraggedPieceIsDrawnOverThePictureOnceItsChangeHoldsStill) {
    const struct {
        const char* what;
        DrawList frame;
        std::size_t count;
        bool redraw;
    } frames[] = {
        {"the first frame", scene(10), 0, false},
        {"the piece moved once: not yet steady", scene(12), 0, false},
        {"moved again from the same command: the picture is drawn", scene(14), 3, true},
        {"moved again: drawn from the picture", scene(16), 3, false},
        {"the same frame again: from the picture", scene(16), 3, false},
        {"the backdrop changed: drawn anew at the same place", scene(18, 0.6f), 3, true},
        {"and used again", scene(20, 0.6f), 3, false},
        {"the backdrop changed again: drawn anew", scene(20, 0.7f), 3, true},
        {"and again, after no use: drawn whole", scene(20, 0.8f), 0, false},
    };
    for (const auto& f : frames) {
        const StillLayer::Plan plan = draw(f.frame);
        EXPECT_EQ(plan.count, f.count) << f.what;
        EXPECT_EQ(plan.redraw, f.redraw) << f.what;
        // Copied first, because drawnWhole() draws over the same surface.
        const std::vector<Uint8> viaPlan = pixels();
        EXPECT_EQ(viaPlan, drawnWhole(f.frame)) << f.what << ": the same pixels as the frame drawn whole";
    }
}

TEST_F(StillLayerTest, ADroppedPictureIsNeverDrawnFrom) {
    // By the fourth frame the picture is in use, so there is one to drop.
    for (float x : {10.0f, 12.0f, 14.0f, 16.0f}) draw(scene(x));
    layer_->drop();  // the output changed size
    const StillLayer::Plan plan = draw(scene(18));
    EXPECT_EQ(plan.count, 0u);
    EXPECT_EQ(pixels(), drawnWhole(scene(18)));
}

}  // namespace
