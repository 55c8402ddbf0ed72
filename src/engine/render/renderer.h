#pragma once
// Presents a frame's draw list with SDL's renderer: the window's renderer in window mode, a
// software renderer on a surface headless (for `shot`). Headless, content units are
// stretched to the output on each axis; a window letterboxes the content (see
// letterbox.h) and fills the margins with the backdrop's darkened extension. Images come
// from the smallest set ("@2x", "@3x", "@4x") at or above the output's pixels per unit on
// the smaller axis. Textures and fonts are cached by file.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/render/draw_list.h"
#include "engine/render/text_measurer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Assets;

class Renderer : public TextMeasurer {
public:
    // `content`: the size in content units the game lays its scenes out in.
    // Headless: a software renderer on an off-screen surface of outputWidth x outputHeight.
    Renderer(Assets& assets, Size content, int outputWidth, int outputHeight);
    // Window mode: the window's own renderer.
    Renderer(Assets& assets, Size content, SDL_Window* window);
    ~Renderer();

    Size contentSize() const;

    void resize(int outputWidth, int outputHeight);  // window resized
    float pixelsPerUnitX() const;
    float pixelsPerUnitY() const;
    int artDensity() const;  // the image set in use: 1 (the plain files) to Assets::kDensestArt

    // Clears, draws the frame and presents, unless the frame would draw what the output
    // already shows (an image may have crept by less than a twentieth of a pixel, or
    // turned by less than a fiftieth of a degree); returns whether it drew.
    bool renderFrame(const DrawList& frame);
    // The output lost its picture (exposed, resized, full screen): the next frame draws.
    void invalidate();
    bool savePng(const std::filesystem::path& path);  // the last frame

    Vec2 measureText(const std::string& text, const std::string& font, float size) override;

    // Whether an image file decodes (for downloaded images).
    bool canLoadImage(const std::string& file);
    // The font file that a font name resolves to (through fontconfig, DejaVu Sans Bold
    // when nothing matches).
    static std::string resolveFont(const std::string& name);

private:
    struct Impl;
    bool looksLikeLastFrame(const DrawList& frame) const;
    void replay(const DrawCommand& command);
    // The primitives, in content units.
    void drawImage(const std::string& file, float cx, float cy, float w, float h, float angleDeg, float alpha);
    void drawText(const std::string& text, const std::string& font, float size, Color color, float cx, float cy,
                  float xScale, float yScale, float angleDeg, float alpha);
    void fillRect(float cx, float cy, float w, float h, Color fill, Color stroke, float strokeWidth,
                  float cornerRadius, float alpha);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
