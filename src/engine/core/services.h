#pragma once
// The engine's services: the trace, the virtual clock's timers and transitions, the random
// numbers, the assets, the renderer and its stage, the touch input, the physics world, the
// audio, the storage, the network and the device, with the factories of display objects.
// The engine (engine.h) is made of them and adds the step loop, the input it delivers, the
// scenes and the state dump; a scope and the scene manager need only these.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/clock_ticks.h"
#include "engine/base/geometry.h"

struct SDL_Window;

namespace engine {

class Assets;
class Audio;
class Device;
class Group;
class Http;
class Image;
class Input;
class Physics;
class Random;
class Rect;
class Renderer;
class Storage;
class Text;
class Timers;
class Trace;
class Transitions;

struct EngineOptions {
    bool headless = true;
    std::string appName;                 // names the default directories (see Assets, Storage)
    std::string userAgent;               // what web requests go by; empty: none said
    std::filesystem::path assetDir;      // empty: Assets::defaultDirectory(appName)
    std::filesystem::path documentsDir;  // empty: Storage::defaultDocumentsDir(appName)
    std::filesystem::path tempDir;       // empty: Storage::defaultTempDir(appName)
    std::optional<std::uint64_t> seed;   // unset: from the wall clock (any number, 0 too, replays);
                                         // options().seed gives the one in use
    std::optional<std::filesystem::path> tracePath;
    // The content space every scene is laid out in (x to the right, y downward, (0, 0) top
    // left), in units: the game's to give; none given is an error.
    Size contentSize;
    float scale = 1;                     // headless output pixels per content unit
    SDL_Window* window = nullptr;        // window mode: the window to render into
    // Window mode: draw with this renderer, another engine's on the same window (a game
    // shown for a while inside another one), instead of one of its own.
    Renderer* sharedRenderer = nullptr;
};

class Services {
public:
    explicit Services(EngineOptions options);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    bool headless() const { return options_.headless; }
    const EngineOptions& options() const { return options_; }
    Size contentSize() const { return options_.contentSize; }

    Timers& timers() { return *timers_; }
    Transitions& transitions() { return *transitions_; }
    Group& stage() { return *stage_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Storage& storage() { return *storage_; }
    Http& http() { return *http_; }
    Device& device() { return *device_; }
    Trace& trace() { return *trace_; }
    Random& random() { return *random_; }
    Renderer& renderer() { return *rendererInUse_; }
    Assets& assets() { return *assets_; }

    double nowMs() const;  // the virtual clock
    Ticks nowTicks() const;  // the same, in whole ticks

    // Display factories: the object is inserted at the front of `parent`, centred at (x, y).
    // newImage throws AssetError when the asset is missing.
    std::shared_ptr<Image> newImage(Group& parent, const std::string& file, float width, float height, float x = 0,
                                    float y = 0);
    // An image from any file (a download): nullptr when it does not decode.
    std::shared_ptr<Image> newImageFromFile(Group& parent, const std::filesystem::path& file, float width,
                                            float height, float x, float y);
    std::shared_ptr<Text> newText(Group& parent, const std::string& text, float x, float y, const std::string& font,
                                  float size, Color color = {0, 0, 0, 1});
    std::shared_ptr<Rect> newRect(Group& parent, float x, float y, float width, float height, Color fill);
    std::shared_ptr<Group> newGroup(Group& parent);

private:
    EngineOptions options_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Transitions> transitions_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Renderer> renderer_;  // its own; none with a shared one
    Renderer* rendererInUse_ = nullptr;
    std::shared_ptr<Group> stage_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Device> device_;
};

}  // namespace engine
