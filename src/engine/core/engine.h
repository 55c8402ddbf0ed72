#pragma once
// The engine: owns every platform service and runs the fixed frame of 1/60 s. Each step:
// 1. deliver queued input (touch phases, key presses, application events);
// 2. advance the clock and fire due timers;
// 3. advance transitions, then call their completions; advance the scene fade;
// 4. step the physics world and deliver its contacts;
// 5. deliver finished network requests;
// (6. rendering is the runner's: window mode renders each frame, headless on demand).
// While the application is suspended the clock stands still. The layers above the core
// (the ui) do their part of a step through StepHooks. The services it is made of are
// services.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/geometry.h"
#include "engine/core/dump_options.h"
#include "engine/core/input_observer.h"
#include "engine/core/services.h"
#include "engine/render/draw_list.h"

namespace engine {

class JsonWriter;
class SceneManager;
class StepHooks;

inline constexpr double kStepMs = 1000.0 / 60.0;

// What nothing moving means (Engine::settled): every dynamic body asleep, or slower than these.
inline constexpr float kSettledSpeed = 2.0f;  // content units per second
inline constexpr float kSettledSpin = 5.0f;   // degrees per second

// Where a field takes typed text: its top-left corner and size, content units.
struct TypingArea {
    Vec2 topLeft;
    Size size;
};

class Engine : public Services {
public:
    explicit Engine(EngineOptions options);
    ~Engine();

    SceneManager& scenes() { return *scenes_; }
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
    // Typed text goes to the text listener (the ui hands it to the field that edits).
    void postText(std::string text);
    void setTextListener(std::function<void(const std::string&)> listener) { textListener_ = std::move(listener); }
    // Where text is being typed (content units), while a field edits: the window takes
    // typed text (and shows an input method's box there) only then.
    void setTypingArea(std::optional<TypingArea> area) { typingArea_ = area; }
    const std::optional<TypingArea>& typingArea() const { return typingArea_; }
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
    // A file dropped on the window, by its path; the listener decides what it means.
    void setFileDropListener(std::function<void(const std::string&)> listener) { fileDropListener_ = std::move(listener); }
    void postFileDrop(const std::string& path) {
        if (fileDropListener_) fileDropListener_(path);
    }
    bool suspended() const { return suspended_; }

    // The player ends the game from inside it: the application's exit event reaches the
    // game at once, as the window's close brings it (the game stops its sound and writes
    // the saves that are due), then the trace says `quit`, and the runners stop after this
    // step.
    void quit();
    bool hasQuit() const { return quit_; }

    // The layers above the core do their part of every step through hooks, called in the
    // order they were added. Not owned.
    void addStepHooks(StepHooks* hooks);
    void removeStepHooks(StepHooks* hooks);

    void step();  // one fixed frame
    // Delivers the queued input at once, as the start of the next step, instead of when that
    // step is due: the window shows what a press or a move did in the frame it arrives in,
    // and the input still belongs to that step (a recording names the same step, a replay
    // delivers it there). The step, when run, does the rest of its work (the clock's).
    // Returns whether there was any.
    bool deliverInputNow();

    // The state dump of the automation interface, written as it goes (JsonWriter). The
    // layers above the core add their own sections: a named one ("alerts") through
    // setStateSection, whose writer writes the section's value (an empty writer removes
    // it); the game's ("session") through the provider, which writes its keys into the
    // dump's object last.
    using StateSectionWriter = std::function<void(JsonWriter& section)>;
    void setStateSection(const std::string& name, StateSectionWriter writer);
    void setStateProvider(std::function<void(JsonWriter& state)> provider) { stateProvider_ = std::move(provider); }
    // Writes the whole dump, an object, as the next value of `out`.
    void writeState(JsonWriter& out, DumpOptions options = {});
    // Only the dump's `level` section (null outside a level), with the same options.
    void writeLevelState(JsonWriter& out, DumpOptions options = {});
    // The dump as text: indent 2 as the `state` files and the digest have it, -1 on one line.
    std::string stateText(DumpOptions options = {}, int indent = 2);
    std::string levelStateText(DumpOptions options = {}, int indent = 2);
    // The dump read back as a tree, for the tests and tools that look inside it.
    nlohmann::json dumpState(DumpOptions options = {});
    // Nothing moves: every dynamic body asleep or slower than kSettledSpeed and kSettledSpin.
    bool settled();

    // Draws the stage to the renderer's output; a frame that would show the same picture
    // as the last one is skipped (returns false).
    bool render();

private:
    struct QueuedInput {
        InputValue input;
        std::function<void()> deliver;
    };
    void queue(InputValue input, std::function<void()> deliver);
    void openStep();            // the step's count moves on once, when its input is first delivered
    void deliverQueuedInput();
    void deliverAppEvent(AppEvent event);
    void noteAnswer(const NetworkAnswer& answer);

    std::unique_ptr<SceneManager> scenes_;
    DrawList frame_;  // the stage's primitives, refilled for each frame
    std::function<void(AppEvent)> appListener_;
    std::function<void(WindowEvent)> windowListener_;
    std::function<void(const KeyPress&)> keyListener_;
    std::function<void(const std::string&)> padListener_;
    std::function<void(const std::string&)> textListener_;
    std::optional<TypingArea> typingArea_;
    std::function<void(Vec2)> stickListener_;
    std::vector<StepHooks*> stepHooks_;
    std::map<std::string, StateSectionWriter> stateSections_;
    std::function<void(JsonWriter&)> stateProvider_;
    std::function<void(const std::string&)> fileDropListener_;
    std::vector<QueuedInput> queued_;
    std::vector<QueuedInput> postedWhileDelivering_;  // for the step after the open one
    InputObserver* observer_ = nullptr;
    std::uint64_t steps_ = 0;
    std::uint64_t clockSteps_ = 0;  // steps the clock ran (not while suspended): time stays exact
    bool suspended_ = false;
    bool stepping_ = false;  // inside step(): what reaches the game is part of it
    bool stepOpen_ = false;    // the next step has begun: its input was delivered ahead of it
    bool delivering_ = false;
    bool pointerDown_ = false;
    bool quit_ = false;
};

}  // namespace engine
