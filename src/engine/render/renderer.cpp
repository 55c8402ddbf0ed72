#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/platform/assets.h"
#include "engine/render/letterbox.h"
#include "engine/render/still_layer.h"
#include "engine/render/turned_images.h"

namespace engine {

namespace {

constexpr std::size_t kTextCacheLimit = 512;
constexpr int kCornerSegments = 8;
// Text is measured with a font this many times larger than its size, for sub-unit precision.
constexpr int kMeasureOversample = 4;
// The window's margins: the backdrop's blurred, darkened extension, stretched to cover the
// whole window behind the content, and a soft shadow along the content's edges.
// A text's measured size depends only on its text, font name and size (a font name resolves
// to one file for the whole process), so measurements are shared by every renderer and kept
// for the whole run: the level clock's "0:59" is measured once, not every time it shows.
// Bounded: when full it starts over.
struct Measurements {
    std::mutex lock;
    std::map<std::string, Vec2> sizes;
};
Measurements& measurements() {
    static Measurements shared;
    return shared;
}

constexpr const char* kMarginImage = "desktop/margin.png";
constexpr SDL_Color kMarginColor{150, 104, 70, 255};  // when the image cannot be had
constexpr float kEdgeShadowUnits = 8;
constexpr Uint8 kEdgeShadowAlpha = 90;

Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::string normalizedFamily(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

// The file of the best fontconfig match; with `requireFamily`, only when the match really
// is that family (fontconfig otherwise answers with any font at all).
std::string matchFont(const std::string& family, const std::string& style, bool requireFamily) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    std::string file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    bool familyOk = !requireFamily;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily) {
        familyOk = familyOk || normalizedFamily(reinterpret_cast<const char*>(matchedFamily)) == normalizedFamily(family);
    }
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch && matchedFile) {
        file = reinterpret_cast<const char*>(matchedFile);
    }
    FcPatternDestroy(match);
    return file;
}

// Whether every pixel of a decoded image is opaque: such an image needs no blending.
bool isOpaque(SDL_Surface* s) {
    if (!s->format->Amask && !s->format->palette) return true;
    if (s->format->palette || s->format->BytesPerPixel != 4) return false;  // rare: blend, to be safe
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const Uint32 amask = s->format->Amask;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// Linear filtering only where the picture is scaled or turned: drawn at its own size it
// is copied pixel for pixel.
SDL_ScaleMode scaleModeFor(int textureW, int textureH, const SDL_FRect& dst, float angleDeg) {
    constexpr float kSameSize = 0.01f;
    bool upright = std::fmod(angleDeg, 360.0f) == 0.0f;
    bool atSize = std::abs(dst.w - static_cast<float>(textureW)) < kSameSize &&
                  std::abs(dst.h - static_cast<float>(textureH)) < kSameSize;
    return upright && atSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    return lines;
}

}  // namespace

namespace {

// A resting stack creeps by far less than a pixel a step (the solver's corrections), which
// would redraw a still picture every frame. An image that moved or turned by less than can
// be seen since the frame last drawn does not make a frame of its own; everything else
// must be equal.
constexpr float kUnseenShiftPixels = 0.05f;
constexpr float kUnseenTurnDegrees = 0.02f;

bool looksTheSame(const DrawCommand& drawn, const DrawCommand& now, float unseenShiftUnits) {
    if (now.kind != DrawCommand::Kind::image) return drawn == now;
    if (drawn.kind != now.kind || drawn.file != now.file) return false;
    const auto& a = drawn.values;
    const auto& b = now.values;
    constexpr std::size_t kX = 0, kY = 1, kAngle = 4;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i == kX || i == kY || i == kAngle) continue;
        if (a[i] != b[i]) return false;
    }
    return std::abs(a[kX] - b[kX]) <= unseenShiftUnits && std::abs(a[kY] - b[kY]) <= unseenShiftUnits &&
           std::abs(a[kAngle] - b[kAngle]) <= kUnseenTurnDegrees;
}

}  // namespace

struct Renderer::Impl {
    Assets& assets;
    Size content;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* renderer = nullptr;
    int outW = 0, outH = 0;
    // Headless, the output is the content stretched on each axis, exactly as it always
    // was; a window letterboxes it (one scale, centred, margins drawn around it).
    float scaleX = 1, scaleY = 1;
    Letterbox box;
    bool marginImageMissing = false;
    // A loaded image: whether every pixel is opaque (decided once, when it is loaded) and its size.
    struct ImageTexture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        int w = 0, h = 0;
    };
    std::map<std::string, ImageTexture> textures;  // by resolved path
    // By asset name and image set: the file is looked up once, not on every draw.
    std::map<std::pair<std::string, int>, ImageTexture> byName;
    // What the last frame drew: an equal list means an equal picture.
    DrawList lastFrame;
    bool frameValid = false;  // lastFrame is what the output shows
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::map<std::string, TextTexture> texts;
    std::unique_ptr<TurnedImages> turned;  // on a software renderer only
    std::unique_ptr<StillLayer> still;     // in a window whose renderer can draw into a picture

    Impl(Assets& a, Size c) : assets(a), content(c) {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font library: ") + TTF_GetError());
    }

    ~Impl() {
        dropTextures();
        still.reset();
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();  // counted: only the last renderer really shuts the library down
    }

    void dropTextures() {
        if (still) still->drop();     // drawn from the textures below
        if (turned) turned->clear();  // made from the textures below
        for (auto& [key, t] : textures) SDL_DestroyTexture(t.texture);
        textures.clear();
        byName.clear();
        dropTexts();
    }

    void dropTexts() {
        for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
        texts.clear();
    }

    void makeHeadless(int w, int h) {
        dropTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        outW = std::max(1, w);
        outH = std::max(1, h);
        frameValid = false;
        surface = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) throw std::runtime_error(std::string("cannot make the off-screen frame: ") + SDL_GetError());
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
        turned = std::make_unique<TurnedImages>(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        scaleX = static_cast<float>(outW) / content.width;
        scaleY = static_cast<float>(outH) / content.height;
    }

    void fitWindow() {
        box = letterboxFor(content, outW, outH);
        scaleX = scaleY = box.scale;
    }

    float ppuX() const { return scaleX; }
    float ppuY() const { return scaleY; }

    void drawMargins() {
        if (box.x == 0 && box.y == 0 && box.width == outW && box.height == outH) return;
        SDL_Texture* image = marginImageMissing ? nullptr : marginTexture();
        if (image) SDL_SetTextureBlendMode(image, SDL_BLENDMODE_NONE);
        if (image) {
            const float cover = std::max(static_cast<float>(outW) / content.width, static_cast<float>(outH) / content.height);
            const float w = content.width * cover, h = content.height * cover;
            SDL_FRect dst{(static_cast<float>(outW) - w) / 2, (static_cast<float>(outH) - h) / 2, w, h};
            SDL_SetTextureAlphaMod(image, 255);
            SDL_SetTextureScaleMode(image, SDL_ScaleModeLinear);
            SDL_RenderCopyF(renderer, image, nullptr, &dst);
        } else {
            SDL_SetRenderDrawColor(renderer, kMarginColor.r, kMarginColor.g, kMarginColor.b, kMarginColor.a);
            SDL_RenderClear(renderer);
        }
        drawEdgeShadows();
    }

    SDL_Texture* marginTexture() {
        try {
            return texture(kMarginImage, std::min(ppuX(), ppuY()) >= 2.0f).texture;
        } catch (const AssetError&) {
            marginImageMissing = true;  // a plain colour from now on, without asking again
            return nullptr;
        }
    }

    // A shadow falling outward from each side of the content that borders a margin.
    void drawEdgeShadows() {
        const float depth = kEdgeShadowUnits * box.scale;
        const float left = static_cast<float>(box.x), top = static_cast<float>(box.y);
        const float right = left + static_cast<float>(box.width), bottom = top + static_cast<float>(box.height);
        if (box.x > 0) {
            shadeStrip({left, top}, {left, bottom}, {-std::min(depth, left), 0});
            shadeStrip({right, top}, {right, bottom}, {std::min(depth, static_cast<float>(outW) - right), 0});
        }
        if (box.y > 0) {
            shadeStrip({left, top}, {right, top}, {0, -std::min(depth, top)});
            shadeStrip({left, bottom}, {right, bottom}, {0, std::min(depth, static_cast<float>(outH) - bottom)});
        }
    }

    // A quad from the edge a-b, dark on the edge, fading to nothing `away` from it.
    void shadeStrip(SDL_FPoint a, SDL_FPoint b, SDL_FPoint away) {
        const SDL_Color dark{0, 0, 0, kEdgeShadowAlpha}, clear{0, 0, 0, 0};
        SDL_Vertex vertices[4] = {{a, dark, {0, 0}},
                                  {b, dark, {0, 0}},
                                  {{b.x + away.x, b.y + away.y}, clear, {0, 0}},
                                  {{a.x + away.x, a.y + away.y}, clear, {0, 0}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, nullptr, vertices, 4, indices, 6);
    }

    void setContentViewport() {
        const SDL_Rect rect{box.x, box.y, box.width, box.height};
        SDL_RenderSetViewport(renderer, &rect);
    }

    TTF_Font* font(const std::string& name, int pixelSize) {
        pixelSize = std::clamp(pixelSize, 1, 2000);
        std::string file = Renderer::resolveFont(name);
        auto key = std::make_pair(file, pixelSize);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
        if (!f) throw AssetError("cannot open font \"" + name + "\" (file " + file + "): " + TTF_GetError());
        fonts[key] = f;
        return f;
    }

    const ImageTexture& texture(const std::string& file, int density) {
        auto key = std::make_pair(file, density);
        if (auto it = byName.find(key); it != byName.end()) return it->second;
        std::string path = assets.resolve(file, density).string();
        auto it = textures.find(path);
        if (it == textures.end()) {
            SDL_Surface* s = IMG_Load(path.c_str());
            if (!s) throw AssetError("cannot decode image \"" + file + "\" (" + path + "): " + IMG_GetError());
            ImageTexture loaded{SDL_CreateTextureFromSurface(renderer, s), isOpaque(s), s->w, s->h};
            SDL_FreeSurface(s);
            if (!loaded.texture) {
                throw AssetError("cannot decode image \"" + file + "\" (" + path + "): " + SDL_GetError());
            }
            it = textures.emplace(path, loaded).first;
        }
        return byName.emplace(key, it->second).first->second;
    }

    Vec2 measure(const std::string& text, const std::string& fontName, float size) {
        std::string key = fontName + '\x1f' + std::to_string(size) + '\x1f' + text;
        Measurements& known = measurements();
        {
            std::lock_guard<std::mutex> hold(known.lock);
            if (auto it = known.sizes.find(key); it != known.sizes.end()) return it->second;
        }
        int px = std::max(1, static_cast<int>(std::lround(size * kMeasureOversample)));
        TTF_Font* f = font(fontName, px);
        auto lines = splitLines(text);
        int widest = 0;
        for (const auto& line : lines) {
            int w = 0, h = 0;
            if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        }
        int height = lines.size() == 1 ? TTF_FontHeight(f) : TTF_FontLineSkip(f) * static_cast<int>(lines.size());
        Vec2 result{static_cast<float>(widest) / kMeasureOversample, static_cast<float>(height) / kMeasureOversample};
        std::lock_guard<std::mutex> hold(known.lock);
        if (known.sizes.size() >= kTextCacheLimit) known.sizes.clear();
        known.sizes[key] = result;
        return result;
    }

    // A rounded rectangle's outline in output pixels, the same number of points for any radius.
    std::vector<SDL_FPoint> outline(float cx, float cy, float w, float h, float radius) const {
        std::vector<SDL_FPoint> points;
        float hw = std::abs(w) / 2, hh = std::abs(h) / 2;
        float r = std::clamp(radius, 0.0f, std::min(hw, hh));
        const float corners[4][3] = {{hw - r, -hh + r, -90}, {hw - r, hh - r, 0}, {-hw + r, hh - r, 90},
                                     {-hw + r, -hh + r, 180}};
        for (const auto& c : corners) {
            for (int i = 0; i <= kCornerSegments; ++i) {
                float a = (c[2] + 90.0f * i / kCornerSegments) * static_cast<float>(M_PI) / 180.0f;
                points.push_back({(cx + c[0] + r * std::cos(a)) * ppuX(), (cy + c[1] + r * std::sin(a)) * ppuY()});
            }
        }
        return points;
    }

    void fillRing(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>* inner, SDL_FPoint centre,
                  SDL_Color color) {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        int n = static_cast<int>(outer.size());
        for (const auto& p : outer) vertices.push_back({p, color, {0, 0}});
        if (inner) {
            for (const auto& p : *inner) vertices.push_back({p, color, {0, 0}});
            for (int i = 0; i < n; ++i) {
                int j = (i + 1) % n;
                indices.insert(indices.end(), {i, j, n + i, j, n + j, n + i});
            }
        } else {
            vertices.push_back({centre, color, {0, 0}});
            for (int i = 0; i < n; ++i) indices.insert(indices.end(), {n, i, (i + 1) % n});
        }
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
};

Renderer::Renderer(Assets& assets, Size content, int outputWidth, int outputHeight)
    : impl_(std::make_unique<Impl>(assets, content)) {
    impl_->makeHeadless(outputWidth, outputHeight);
}

Renderer::Renderer(Assets& assets, Size content, SDL_Window* window)
    : impl_(std::make_unique<Impl>(assets, content)) {
    impl_->window = window;
    impl_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) throw std::runtime_error(std::string("cannot make the window's renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        impl_->turned = std::make_unique<TurnedImages>(impl_->renderer);
    }
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) impl_->still = std::make_unique<StillLayer>(impl_->renderer);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(impl_->renderer, &impl_->outW, &impl_->outH);
    impl_->fitWindow();
}

Renderer::~Renderer() = default;

Size Renderer::contentSize() const { return impl_->content; }

void Renderer::resize(int outputWidth, int outputHeight) {
    if (impl_->window) {
        SDL_GetRendererOutputSize(impl_->renderer, &impl_->outW, &impl_->outH);
        if (impl_->outW <= 0 || impl_->outH <= 0) {
            impl_->outW = std::max(1, outputWidth);
            impl_->outH = std::max(1, outputHeight);
        }
        impl_->fitWindow();
        impl_->dropTexts();  // text is rasterised for the output size
        if (impl_->still) impl_->still->drop();
        impl_->frameValid = false;
    } else {
        impl_->makeHeadless(outputWidth, outputHeight);
    }
}

float Renderer::pixelsPerUnitX() const { return impl_->ppuX(); }
float Renderer::pixelsPerUnitY() const { return impl_->ppuY(); }

// The smaller factor decides: a denser set is used only when both axes need it, so a window
// stretched along one axis never downsamples big art along the other.
int Renderer::artDensity() const { return Assets::artDensity(std::min(impl_->ppuX(), impl_->ppuY())); }

bool Renderer::looksLikeLastFrame(const DrawList& now) const {
    const auto& drawn = impl_->lastFrame;
    if (now.size() != drawn.size()) return false;
    const float unseenShiftUnits = kUnseenShiftPixels / std::max(impl_->ppuX(), impl_->ppuY());
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!looksTheSame(drawn[i], now[i], unseenShiftUnits)) return false;
    }
    return true;
}

bool Renderer::renderFrame(const DrawList& frame) {
    // A window's drawable can change its pixels without a change of the window's size in
    // points (a surface that learns its output's scale, or moves to an output of another
    // scale): the frame follows it.
    if (impl_->window) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) == 0 && w > 0 && h > 0 &&
            (w != impl_->outW || h != impl_->outH)) {
            resize(w, h);
        }
    }
    // Only a list that differs from the last drawn one (or an output that lost its picture)
    // is drawn and presented.
    if (impl_->frameValid && looksLikeLastFrame(frame)) return false;
    // The whole output with the first `count` commands of the frame.
    auto drawOutput = [this, &frame](std::size_t count) {
        if (impl_->window) SDL_RenderSetViewport(impl_->renderer, nullptr);
        SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
        SDL_RenderClear(impl_->renderer);
        if (impl_->window) {
            impl_->drawMargins();
            impl_->setContentViewport();  // the content draws in its own rectangle, clipped to it
        }
        for (std::size_t i = 0; i < count; ++i) replay(frame[i]);
    };
    // Marked first: a draw that throws (a missing asset) leaves a picture to redo.
    impl_->frameValid = false;
    // The first commands may be on the still picture already, or worth putting there.
    std::size_t kept = 0;
    if (StillLayer* still = impl_->still.get()) {
        const StillLayer::Plan plan = still->plan(frame, impl_->lastFrame);
        if (!plan.redraw || still->keep(frame, plan.count, impl_->outW, impl_->outH, drawOutput)) kept = plan.count;
    }
    if (kept > 0) {
        impl_->still->show();
        impl_->setContentViewport();
        for (std::size_t i = kept; i < frame.size(); ++i) replay(frame[i]);
    } else {
        drawOutput(frame.size());
    }
    if (impl_->turned) impl_->turned->endFrame();
    SDL_RenderPresent(impl_->renderer);
    impl_->lastFrame.assign(frame);
    impl_->frameValid = true;
    return true;
}

void Renderer::invalidate() { impl_->frameValid = false; }

bool Renderer::savePng(const std::filesystem::path& path) {
    if (impl_->surface) {
        SDL_RenderFlush(impl_->renderer);
        return IMG_SavePNG(impl_->surface, path.c_str()) == 0;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, impl_->outW, impl_->outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    SDL_RenderSetViewport(impl_->renderer, nullptr);  // the whole window, margins included
    bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

void Renderer::replay(const DrawCommand& c) {
    const auto& v = c.values;
    switch (c.kind) {
        case DrawCommand::Kind::image:
            drawImage(c.file, v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case DrawCommand::Kind::text:
            drawText(c.file, c.font, v[0], {v[1], v[2], v[3], v[4]}, v[5], v[6], v[7], v[8], v[9], v[10]);
            break;
        case DrawCommand::Kind::rect:
            fillRect(v[0], v[1], v[2], v[3], {v[4], v[5], v[6], v[7]}, {v[8], v[9], v[10], v[11]}, v[12], v[13], v[14]);
            break;
    }
}

void Renderer::drawImage(const std::string& file, float cx, float cy, float w, float h, float angleDeg, float alpha) {
    const Impl::ImageTexture& image = impl_->texture(file, artDensity());
    SDL_Texture* t = image.texture;
    Uint8 alphaByte = toByte(alpha);
    SDL_SetTextureAlphaMod(t, alphaByte);
    SDL_SetTextureBlendMode(t, image.opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    int flip = SDL_FLIP_NONE;
    if (w < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (h < 0) flip |= SDL_FLIP_VERTICAL;
    w = std::abs(w);
    h = std::abs(h);
    SDL_FRect dst{(cx - w / 2) * impl_->ppuX(), (cy - h / 2) * impl_->ppuY(), w * impl_->ppuX(), h * impl_->ppuY()};
    const bool turnedAtAll = std::fmod(angleDeg, 360.0f) != 0.0f;
    if (turnedAtAll && impl_->turned &&
        impl_->turned->draw(t, dst, angleDeg, static_cast<SDL_RendererFlip>(flip), alphaByte)) {
        return;
    }
    SDL_SetTextureScaleMode(t, scaleModeFor(image.w, image.h, dst, angleDeg));
    SDL_RenderCopyExF(impl_->renderer, t, nullptr, &dst, angleDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::drawText(const std::string& text, const std::string& font, float size, Color color, float cx, float cy,
                        float xScale, float yScale, float angleDeg, float alpha) {
    if (text.empty() || size <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(size * std::abs(yScale) * impl_->ppuY())));
    std::string key = font + '\x1f' + std::to_string(px) + '\x1f' + text;
    auto it = impl_->texts.find(key);
    if (it == impl_->texts.end()) {
        if (impl_->texts.size() >= kTextCacheLimit) impl_->dropTexts();
        TTF_Font* f = impl_->font(font, px);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = text.find('\n') == std::string::npos ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                                                              : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
        if (!s) return;  // nothing drawable (e.g. only spaces)
        SDL_Texture* t = SDL_CreateTextureFromSurface(impl_->renderer, s);
        Impl::TextTexture entry{t, s->w, s->h};
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = impl_->texts.emplace(key, entry).first;
    }
    Vec2 units = impl_->measure(text, font, size);
    float w = units.x * std::abs(xScale), h = units.y * std::abs(yScale);
    SDL_Texture* t = it->second.texture;
    SDL_SetTextureColorMod(t, toByte(color.r), toByte(color.g), toByte(color.b));
    SDL_SetTextureAlphaMod(t, toByte(color.a * alpha));
    SDL_FRect dst{(cx - w / 2) * impl_->ppuX(), (cy - h / 2) * impl_->ppuY(), w * impl_->ppuX(), h * impl_->ppuY()};
    SDL_SetTextureScaleMode(t, scaleModeFor(it->second.w, it->second.h, dst, angleDeg));
    SDL_RenderCopyExF(impl_->renderer, t, nullptr, &dst, angleDeg, nullptr, SDL_FLIP_NONE);
}

void Renderer::fillRect(float cx, float cy, float w, float h, Color fill, Color stroke, float strokeWidth,
                        float cornerRadius, float alpha) {
    auto outer = impl_->outline(cx, cy, w, h, cornerRadius);
    SDL_FPoint centre{cx * impl_->ppuX(), cy * impl_->ppuY()};
    if (fill.a > 0) {
        impl_->fillRing(outer, nullptr, centre,
                        {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a * alpha)});
    }
    if (stroke.a > 0 && strokeWidth > 0) {
        float sw = std::min(strokeWidth, std::min(std::abs(w), std::abs(h)) / 2);
        auto inner = impl_->outline(cx, cy, std::abs(w) - 2 * sw, std::abs(h) - 2 * sw, std::max(0.0f, cornerRadius - sw));
        impl_->fillRing(outer, &inner, centre,
                        {toByte(stroke.r), toByte(stroke.g), toByte(stroke.b), toByte(stroke.a * alpha)});
    }
}

Vec2 Renderer::measureText(const std::string& text, const std::string& font, float size) {
    if (size <= 0) return {0, 0};
    return impl_->measure(text, font, size);
}

bool Renderer::canLoadImage(const std::string& file) {
    std::filesystem::path path;
    try {
        path = impl_->assets.resolve(file);
    } catch (const AssetError&) {
        return false;
    }
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

std::string Renderer::resolveFont(const std::string& name) {
    // Shared by every renderer of the process, a proof's headless game on a worker too.
    static std::mutex cacheLock;
    static std::map<std::string, std::string> cache;
    const std::lock_guard hold(cacheLock);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string file = matchFont(name, "", true);
    if (file.empty()) {  // "Family-Style", the way the game names its font
        auto dash = name.rfind('-');
        if (dash != std::string::npos && dash > 0) file = matchFont(name.substr(0, dash), name.substr(dash + 1), true);
    }
    if (file.empty()) file = matchFont("DejaVu Sans", "Bold", true);
    if (file.empty()) {
        const char* known = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        if (std::filesystem::exists(known)) file = known;
    }
    if (file.empty()) file = matchFont("sans", "Bold", false);
    cache[name] = file;
    return file;
}

}  // namespace engine
