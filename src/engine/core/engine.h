#pragma once
// The engine: owns every platform service and runs the fixed frame of 1/60 s. Each step:
// 1. deliver queued input (touch phases, key presses, application events);
// 2. advance the clock and fire due timers;
// 3. advance transitions, then call their completions; advance the scene fade;
// 4. step the physics world and deliver its contacts;
// 5. deliver finished network requests;
// (6. rendering is the runner's: window mode renders each frame, headless on demand).
// While the application is suspended the clock stands still.
#include <cstdint>
#include <deque>
#include <vector>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/device.h"
#include "engine/ui/alerts.h"
#include "engine/scene/display.h"
#include "engine/ui/focus_navigator.h"
#include "engine/base/geometry.h"
#include "engine/net/http.h"
#include "engine/scene/input.h"
#include "engine/platform/keys.h"
#include "engine/scene/physics.h"
#include "engine/automation/recorder.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/core/scene.h"
#include "engine/platform/storage.h"
#include "engine/base/timers.h"
#include "engine/base/trace.h"
#include "engine/scene/transitions.h"
#include "engine/base/random.h"

struct SDL_Window;

namespace engine {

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
    float scale = 1;                     // headless output pixels per content unit
    SDL_Window* window = nullptr;        // window mode: the window to render into
};

inline constexpr double kStepMs = 1000.0 / 60.0;

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool headless() const { return options_.headless; }
    const EngineOptions& options() const { return options_; }

    Timers& timers() { return timers_; }
    Transitions& transitions() { return transitions_; }
    Group& stage() { return *stage_; }
    // A layer of the stage kept in front of everything else (scenes, and objects the game
    // puts on the stage itself): for the system alerts.
    Group& alertLayer() { return *alertLayer_; }
    Input& input() { return *input_; }
    SceneManager& scenes() { return *scenes_; }
    Physics& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Storage& storage() { return *storage_; }
    Http& http() { return *http_; }
    Device& device() { return *device_; }
    Alerts& alerts() { return *alerts_; }
    Trace& trace() { return trace_; }
    Random& random() { return random_; }
    Renderer& renderer() { return *renderer_; }
    Assets& assets() { return *assets_; }
    FocusNavigator& focus() { return *focus_; }

    // Display factories: the object is inserted at the front of `parent`, centred at (x, y).
    // newImage throws AssetError when the asset is missing.
    ImagePtr newImage(Group& parent, const std::string& file, float width, float height, float x = 0, float y = 0);
    // An image from any file (a download): nullptr when it does not decode.
    ImagePtr newImageFromFile(Group& parent, const std::filesystem::path& file, float width, float height, float x,
                              float y);
    TextPtr newText(Group& parent, const std::string& text, float x, float y, const std::string& font, float size,
                    Color color = {0, 0, 0, 1});
    RectPtr newRect(Group& parent, float x, float y, float width, float height, Color fill);
    GroupPtr newGroup(Group& parent);

    double nowMs() const { return timers_.nowMs(); }
    std::uint64_t stepCount() const { return steps_; }

    // Queued, delivered at the start of the next step.
    void postTouch(TouchPhase phase, float x, float y);
    // Any input: `scriptLine` is how the script language writes it ("down 10 20"), so a
    // recorder hears every kind of input the same way; `deliver` acts on it.
    void postInput(std::string scriptLine, std::function<void()> deliver);
    // An input that acted at once, between steps (a script pressing an alert's button).
    void noteInput(const std::string& scriptLine);
    // Hears every input, and every network answer, as it reaches the game; nullptr: none.
    // Not owned.
    void setInputRecorder(InputRecorder* recorder);
    void postAppEvent(AppEvent event);
    // A key press goes to the key listener (the game routes it to what is on screen).
    void postKey(KeyPress key);
    // A gamepad's button ("a", "b", "start", "dpup", "rt" for the trigger pulled,
    // "rt-off" let go) or its left stick's deflection (-1..1 each way, y down), as the
    // script writes them (`pad a`, `stick 0.5 0`); each goes to its listener.
    void postPad(std::string button);
    void postStick(float x, float y);
    void setPadListener(std::function<void(const std::string&)> listener) { padListener_ = std::move(listener); }
    void setStickListener(std::function<void(Vec2)> listener) { stickListener_ = std::move(listener); }
    // Whether a touch posted from outside (the pointer, the script's touches) is down.
    bool pointerDown() const { return pointerDown_; }
    void setKeyListener(std::function<void(const KeyPress&)> listener) { keyListener_ = std::move(listener); }
    void setAppEventListener(std::function<void(AppEvent)> listener) { appListener_ = std::move(listener); }
    // A window event: a touch in progress ends as cancelled when the window is minimised
    // or loses the focus (its release would never come), then the window listener hears
    // it; minimised then suspends the application, restored resumes it first.
    void postWindowEvent(WindowEvent event);
    void setWindowEventListener(std::function<void(WindowEvent)> listener) { windowListener_ = std::move(listener); }
    bool suspended() const { return suspended_; }

    void step();  // one fixed frame

    // The state dump of the automation interface. The game adds its own sections
    // ("session") through the provider.
    void setStateProvider(std::function<void(nlohmann::json&)> provider) { stateProvider_ = std::move(provider); }
    nlohmann::json dumpState();

    // Draws the stage to the renderer's output; a frame that would show the same picture
    // as the last one is skipped (returns false).
    bool render();

private:
    void deliverAppEvent(AppEvent event);
    EngineOptions options_;
    Trace trace_;
    Timers timers_;
    Transitions transitions_;
    Random random_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Renderer> renderer_;
    DrawList frame_;  // the stage's primitives, refilled for each frame
    GroupPtr stage_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<SceneManager> scenes_;
    std::function<void(AppEvent)> appListener_;
    std::function<void(WindowEvent)> windowListener_;
    std::function<void(const KeyPress&)> keyListener_;
    std::function<void(const std::string&)> padListener_;
    std::function<void(Vec2)> stickListener_;
    std::unique_ptr<FocusNavigator> focus_;
    std::function<void(nlohmann::json&)> stateProvider_;
    struct QueuedInput {
        std::string scriptLine;
        std::function<void()> deliver;
    };
    std::vector<QueuedInput> queued_;
    InputRecorder* recorder_ = nullptr;
    std::uint64_t steps_ = 0;
    std::uint64_t clockSteps_ = 0;  // steps the clock ran (not while suspended): time stays exact
    bool suspended_ = false;
    bool stepping_ = false;  // inside step(): what reaches the game is part of it
    bool pointerDown_ = false;
    GroupPtr alertLayer_;
};

}  // namespace engine
