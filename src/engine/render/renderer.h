#pragma once
// Draws the display tree with SDL's renderer: the window's renderer in window mode, a
// software renderer on a surface headless (for `shot`). Headless, content units are
// stretched to the output on each axis; a window letterboxes the content (see
// letterbox.h) and fills the margins with the backdrop's darkened extension. "@2x" images
// are used when the output has two or more pixels per unit on the smaller axis. Textures
// and fonts are cached by file.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/display.h"
#include "engine/base/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Assets;

class Renderer {
public:
    // Headless: a software renderer on an off-screen surface of outputWidth x outputHeight.
    Renderer(Assets& assets, int outputWidth, int outputHeight);
    // Window mode: the window's own renderer.
    Renderer(Assets& assets, SDL_Window* window);
    ~Renderer();

    void resize(int outputWidth, int outputHeight);  // window resized
    float pixelsPerUnitX() const;
    float pixelsPerUnitY() const;
    bool dense() const;  // "@2x" images in use

    // Clears, draws the stage and presents, unless the stage would draw what the output
    // already shows (an image may have crept by less than a twentieth of a pixel, or
    // turned by less than a fiftieth of a degree); returns whether it drew.
    bool renderFrame(const Group& stage);
    // The output lost its picture (exposed, resized, full screen): the next frame draws.
    void invalidate();
    bool savePng(const std::filesystem::path& path);  // the last frame

    // Primitives used by the display objects, in content units.
    void drawImage(const std::string& file, float cx, float cy, float w, float h, float angleDeg, float alpha);
    void drawText(const std::string& text, const std::string& font, float size, Color color, float cx, float cy,
                  float xScale, float yScale, float angleDeg, float alpha);
    void fillRect(float cx, float cy, float w, float h, Color fill, Color stroke, float strokeWidth,
                  float cornerRadius, float alpha);
    Vec2 measureText(const std::string& text, const std::string& font, float size);

    // Whether an image file decodes (for downloaded images).
    bool canLoadImage(const std::string& file);
    // The font file that a font name resolves to (through fontconfig, DejaVu Sans Bold
    // when nothing matches).
    static std::string resolveFont(const std::string& name);

    struct DrawCommand;  // one primitive of a frame, with everything that decides its pixels

private:
    struct Impl;
    bool looksLikeLastFrame() const;
    void record(int kind, const std::string& file, const std::string& font, std::initializer_list<float> values);
    void replay(const DrawCommand& command);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
