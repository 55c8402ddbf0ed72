#pragma once
// On a software renderer, turning an image with smooth filtering costs far more than
// copying it: it is most of a level's frame. A picture drawn turned the same way and at
// the same size in two frames running (a resting piece) is turned once and kept, then
// copied; one that turns every frame (a falling piece) is drawn directly, as before.
// Kept pictures that a drawn frame did not use are let go after it.
#include <SDL.h>

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class TurnedImages {
public:
    explicit TurnedImages(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnedImages();
    TurnedImages(const TurnedImages&) = delete;
    TurnedImages& operator=(const TurnedImages&) = delete;

    // Draws what SDL_RenderCopyExF(texture, whole, dst, angle, centre, flip) would, with
    // the texture blended at `alpha`, when the picture is kept or worth keeping; false
    // when the caller is to draw it directly.
    bool draw(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, Uint8 alpha);
    void endFrame();
    void clear();  // before the textures they were made from go
    std::size_t keptCount() const { return kept_.size(); }

private:
    struct Key {
        SDL_Texture* texture;
        float w, h;
        double angle;
        int flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Turned {
        SDL_Texture* texture = nullptr;
        int marginX = 0, marginY = 0;  // of the turned picture around the upright rectangle
        int w = 0, h = 0;
        bool used = false;  // by the frame being drawn
    };

    SDL_Texture* turn(const Key& key, int marginX, int marginY, int w, int h);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Turned, KeyHash> kept_;
    std::unordered_set<Key, KeyHash> seenLastFrame_, seenThisFrame_;
};

}  // namespace engine
