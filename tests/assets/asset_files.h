#pragma once
// Helpers of the asset tests: where the generated assets are and how to read their pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace brimble::testing {

inline std::filesystem::path assetDir() {
    if (const char* fromEnvironment = std::getenv("BRIMBLE_ASSETS"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return BRIMBLE_ASSET_DIR;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The image decoded and converted to RGBA8888, or null when it cannot be read.
inline SurfacePtr loadRgba(const std::filesystem::path& file) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!loaded) return SurfacePtr(nullptr, SDL_FreeSurface);
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

struct Rgba {
    double r, g, b, a;  // 0..1
};

inline Rgba pixelAt(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint8* p = row + x * 4;
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

// The mean colour of the pixels that are at least half opaque, weighted by their opacity.
inline Rgba meanOpaqueColor(const SDL_Surface* surface) {
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            const Rgba p = pixelAt(surface, x, y);
            if (p.a < 0.5) continue;
            r += p.r * p.a;
            g += p.g * p.a;
            b += p.b * p.a;
            weight += p.a;
        }
    if (weight == 0) return {0, 0, 0, 0};
    return {r / weight, g / weight, b / weight, 1};
}

}  // namespace brimble::testing
