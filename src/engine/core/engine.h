#pragma once
// The engine: owns every platform service and runs the fixed frame of 1/60 s. Each step:
// 1. deliver queued input (touch phases, key presses, application events);
// 2. advance the clock and fire due timers;
// 3. advance transitions, then call their completions; advance the scene fade;
// 4. step the physics world and deliver its contacts;
// 5. deliver finished network requests;
// (6. rendering is the runner's: window mode renders each frame, headless on demand).
// While the application is suspended the clock stands still. The layers above the core
// (the ui) do their part of a step through StepHooks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/geometry.h"
#include "engine/core/input_observer.h"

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
class SceneManager;
class StepHooks;
class Storage;
class Text;
class Timers;
class Trace;
class Transitions;

struct EngineOptions {
    bool headless = true;
    std::filesystem::path assetDir;      // empty: Assets::defaultDirectory()
    std::filesystem::path documentsDir;  // empty: Storage::defaultDocumentsDir()
    std::filesystem::path tempDir;       // empty: Storage::defaultTempDir()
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

    Timers& timers() { return *timers_; }
    Transitions& transitions() { return *transitions_; }
    Group& stage() { return *stage_; }
    Input& input() { return *input_; }
    SceneManager& scenes() { return *scenes_; }
    Physics& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Storage& storage() { return *storage_; }
    Http& http() { return *http_; }
    Device& device() { return *device_; }
    Trace& trace() { return *trace_; }
    Random& random() { return *random_; }
    Renderer& renderer() { return *renderer_; }
    Assets& assets() { return *assets_; }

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

    double nowMs() const;
    std::uint64_t stepCount() const { return steps_; }

    // Queued, delivered at the start of the next step.
    void postTouch(TouchPhase phase, float x, float y);
    // An input that acted at once, between steps (a script pressing an alert's button).
    void noteInput(const InputValue& input);
    // Hears every input, and every network answer, as it reaches the game; nullptr: none.
    // Not owned.
    void setInputObserver(InputObserver* observer);
    void postAppEvent(AppEvent event);
    // A key press goes to the key listener (the game routes it to what is on screen).
    void postKey(KeyPress key);
    // A gamepad's button ("a", "b", "start", "dpup", "rt" for the trigger pulled,
    // "rt-off" let go: pad_buttons.h) or its left stick's deflection (-1..1 each way,
    // y down); each goes to its listener.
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

    // The layers above the core do their part of every step through hooks, called in the
    // order they were added. Not owned.
    void addStepHooks(StepHooks* hooks);
    void removeStepHooks(StepHooks* hooks);

    void step();  // one fixed frame

    // The state dump of the automation interface. The layers above the core add their own
    // sections: a named one ("alerts") through setStateSection (an empty writer removes
    // it), the game's ("session") through the provider, which sees the whole dump last.
    using StateSectionWriter = std::function<void(nlohmann::json& section)>;
    void setStateSection(const std::string& name, StateSectionWriter writer);
    void setStateProvider(std::function<void(nlohmann::json&)> provider) { stateProvider_ = std::move(provider); }
    nlohmann::json dumpState();

    // Draws the stage to the renderer's output; a frame that would show the same picture
    // as the last one is skipped (returns false).
    bool render();

private:
    struct QueuedInput {
        InputValue input;
        std::function<void()> deliver;
    };
    void queue(InputValue input, std::function<void()> deliver);
    void deliverAppEvent(AppEvent event);
    void noteAnswer(const NetworkAnswer& answer);

    EngineOptions options_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Transitions> transitions_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<Group> stage_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<SceneManager> scenes_;
    std::function<void(AppEvent)> appListener_;
    std::function<void(WindowEvent)> windowListener_;
    std::function<void(const KeyPress&)> keyListener_;
    std::function<void(const std::string&)> padListener_;
    std::function<void(Vec2)> stickListener_;
    std::vector<StepHooks*> stepHooks_;
    std::map<std::string, StateSectionWriter> stateSections_;
    std::function<void(nlohmann::json&)> stateProvider_;
    std::vector<QueuedInput> queued_;
    InputObserver* observer_ = nullptr;
    std::uint64_t steps_ = 0;
    std::uint64_t clockSteps_ = 0;  // steps the clock ran (not while suspended): time stays exact
    bool suspended_ = false;
    bool stepping_ = false;  // inside step(): what reaches the game is part of it
    bool pointerDown_ = false;
};

}  // namespace engine
