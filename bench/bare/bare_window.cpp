// The bare baseline of the window benchmarks: plain SDL opening a window and a renderer
// the way the game does, presenting one black frame.
//   bench_bare_window first W H   prints "first-frame-ns N" (CLOCK_MONOTONIC) and ends
//   bench_bare_window idle W H    then waits for events, presenting nothing, until closed
//   bench_bare_window drawn W H   the same after drawing one picture (a texture, stretched
//                                 and blended): what any drawing costs the GL driver, whose
//                                 shader compiler is paged in by the first textured draw
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_bare_window first|idle|drawn WIDTH HEIGHT\n");
        return 2;
    }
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
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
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
