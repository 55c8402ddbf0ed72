// The bare baseline of the window benchmarks: plain SDL opening a window and a renderer
// the way the game does, presenting one black frame.
//   bench_bare_window first W H   prints "first-frame-ns N" (CLOCK_MONOTONIC) and ends
//   bench_bare_window idle W H    then waits for events, presenting nothing, until closed
//   bench_bare_window drawn W H   the same after drawing one picture (a texture, stretched
//                                 and blended): what any drawing costs the GL driver, whose
//                                 shader compiler is paged in by the first textured draw
//   bench_bare_window follow W H  draws a sprite (a 64 x 64 square) at the window's centre
//                                 over a backdrop that fills the window (one opaque
//                                 picture, as the game's scene), prints "first-frame-ns N",
//                                 then on every mouse motion draws both anew, the sprite
//                                 centred on the pointer, and presents at once, until closed:
//                                 the baseline of the input latency benchmark
//   bench_bare_window follow-black W H  the same on a cleared black window, no backdrop
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void printFirstFrame() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

constexpr int kSpriteSide = 64;

// `backdrop` may be null: the sprite then moves on black.
void drawSprite(SDL_Renderer* renderer, SDL_Texture* backdrop, SDL_Texture* sprite, int x, int y) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (backdrop) SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
    const SDL_Rect at{x - kSpriteSide / 2, y - kSpriteSide / 2, kSpriteSide, kSpriteSide};
    SDL_RenderCopy(renderer, sprite, nullptr, &at);
    SDL_RenderPresent(renderer);
}

SDL_Texture* filledTexture(SDL_Renderer* renderer, int width, int height, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return nullptr;
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, r, g, b, 255));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    return texture;
}

// The sprite follows the pointer: each motion event is drawn and presented as it arrives.
int follow(int width, int height, bool overBackdrop) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_Texture* sprite = filledTexture(renderer, kSpriteSide, kSpriteSide, 200, 150, 90);
    if (!sprite) return 1;
    SDL_Texture* backdrop = nullptr;
    if (overBackdrop) {
        backdrop = filledTexture(renderer, width, height, 90, 150, 200);
        if (!backdrop) return 1;
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
    }
    int x = width / 2, y = height / 2;
    drawSprite(renderer, backdrop, sprite, x, y);
    printFirstFrame();
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) return 0;
        if (e.type == SDL_MOUSEMOTION) {
            x = e.motion.x;
            y = e.motion.y;
            drawSprite(renderer, backdrop, sprite, x, y);
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) drawSprite(renderer, backdrop, sprite, x, y);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_bare_window first|idle|drawn|follow|follow-black WIDTH HEIGHT\n");
        return 2;
    }
    if (std::strcmp(argv[1], "follow") == 0) return follow(std::atoi(argv[2]), std::atoi(argv[3]), true);
    if (std::strcmp(argv[1], "follow-black") == 0) return follow(std::atoi(argv[2]), std::atoi(argv[3]), false);
    const bool drawn = std::strcmp(argv[1], "drawn") == 0;
    const bool idle = drawn || std::strcmp(argv[1], "idle") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::atoi(argv[2]),
                                          std::atoi(argv[3]), SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (drawn) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!picture) return 1;
        SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 150, 90, 160));
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
        if (!texture) return 1;
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    if (!idle) {
        printFirstFrame();
        return 0;
    }
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return 0;
        }
        SDL_WaitEventTimeout(nullptr, 16);
    }
}
