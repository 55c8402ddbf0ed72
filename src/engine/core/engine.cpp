/*
 * Queues posted input, hands it to listeners in numbered steps, and runs the fixed step that moves
 * time, scenes, physics and network answers on. Each post stores a value for the observer and a
 * closure that acts on the game, and the observer hears the value just before the closure runs.
 * Input may be delivered ahead of its step, so the step's number and its clock work are kept
 * apart. Dumps and frames are both taken from the stage after changed texts are measured.
 */
#include "engine/core/engine.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/clock_ticks.h"
#include "engine/base/json_writer.h"
#include "engine/base/timers.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"
#include "engine/core/step_hooks.h"
#include "engine/net/http.h"
#include "engine/render/renderer.h"
#include "engine/scene/display.h"
#include "engine/scene/input.h"
#include "engine/scene/physics.h"
#include "engine/scene/transitions.h"

namespace engine {

// The Services base is complete before scenes_ is built, which matters because the scene manager
// reads the content size in its constructor.
Engine::Engine(EngineOptions options)
    : Services(std::move(options)), scenes_(std::make_unique<SceneManager>(*this, *this)) {
    stage().insert(scenes_->view().shared_from_this());
}

// Left to member order, scenes_, declared first, would be destroyed last, after the listeners,
// hooks and queues.
Engine::~Engine() {
    // Scenes first: their scopes cancel timers and remove bodies in services still alive.
    scenes_.reset();
}

namespace {

// Hands `args` to a listener, if there is one. The listener is called through a copy: it
// may replace itself (a scene change sets a new one) while it runs.
template <typename Listener, typename... Args>
void notify(const Listener& listener, Args&&... args) {
    if (!listener) return;
    auto copy = listener;
    copy(std::forward<Args>(args)...);
}

}  // namespace

void Engine::queue(InputValue input, std::function<void()> deliver) {
    // Input posted while input is delivered goes to the next step, however early this one's
    // was delivered.
    (delivering_ ? postedWhileDelivering_ : queued_).push_back({std::move(input), std::move(deliver)});
}

void Engine::noteInput(const InputValue& input) {
    if (observer_) observer_->onInputBetweenSteps(steps_, input);
}

void Engine::postTouch(TouchPhase phase, float x, float y) {
    queue(TouchInput{phase, x, y}, [this, phase, x, y] {
        // By index, because a hook that adds another may reallocate the vector during the loop.
        for (std::size_t i = 0; i < stepHooks_.size(); ++i) stepHooks_[i]->pointerUsed(phase, Vec2{x, y});
        pointerDown_ = phase == TouchPhase::began || phase == TouchPhase::moved;
        // The scenes hear of the pointer first: what the keys hold is let go of.
        for (Scene* scene : {scenes_->current(), scenes_->popup()}) {
            // Both pointers were taken before the loop. A scene change made in onPointer leaves
            // them valid, since a replaced scene is deleted only at the next update.
            if (scene) scene->onPointer(phase);
        }
        input().dispatch(phase, x, y);
    });
}

void Engine::postAppEvent(AppEvent event) {
    queue(event, [this, event] { deliverAppEvent(event); });
}

// The flag changes before the listener runs, so suspended() already gives the new state there. An
// exit event leaves it as it was.
void Engine::deliverAppEvent(AppEvent event) {
    if (event == AppEvent::suspend) suspended_ = true;
    if (event == AppEvent::resume) suspended_ = false;
    notify(appListener_, event);
}

void Engine::quit() {
    if (quit_) return;
    // Set before the event goes out, so a listener that calls quit() again returns at once and the
    // exit is delivered once.
    quit_ = true;
    deliverAppEvent(AppEvent::exit);
    trace().emit("quit");  // the last the game does
}

void Engine::postWindowEvent(WindowEvent event) {
    queue(event, [this, event] {
        // Losing the focus only cancels the touch; the clock runs on, unlike when minimized.
        if (event == WindowEvent::minimized || event == WindowEvent::focusLost) input().cancelTouchInProgress();
        if (event == WindowEvent::restored) deliverAppEvent(AppEvent::resume);
        notify(windowListener_, event);
        if (event == WindowEvent::minimized) deliverAppEvent(AppEvent::suspend);
    });
}

void Engine::postKey(KeyPress key) {
    // The observer's copy is made first, because the closure then takes key by move.
    InputValue input = key;
    queue(std::move(input), [this, key = std::move(key)] {
        notify(keyListener_, key);
    });
}

void Engine::postPad(std::string button) {
    InputValue input = PadInput{button};
    queue(std::move(input), [this, button = std::move(button)] {
        notify(padListener_, button);
    });
}

void Engine::postText(std::string text) {
    InputValue input = TextInput{text};
    queue(std::move(input), [this, text = std::move(text)] {
        notify(textListener_, text);
    });
}

void Engine::postStick(float x, float y) {
    queue(StickInput{x, y}, [this, x, y] {
        notify(stickListener_, Vec2{x, y});
    });
}

void Engine::setInputObserver(InputObserver* observer) {
    observer_ = observer;
    // Without an observer the network listener is removed too, so answers no longer come through
    // noteAnswer.
    if (!observer_) {
        http().setAnswerListener(nullptr);
        return;
    }
    http().setAnswerListener([this](const NetworkAnswer& answer) { noteAnswer(answer); });
}

void Engine::noteAnswer(const NetworkAnswer& answer) {
    if (!observer_) return;
    // stepping_ decides, not stepOpen_: a step opened early for its input is not running in the
    // time before step() is called.
    if (stepping_) {
        observer_->onAnswer(steps_, answer);
    } else {
        observer_->onAnswerBetweenSteps(steps_, answer);
    }
}

void Engine::addStepHooks(StepHooks* hooks) { stepHooks_.push_back(hooks); }

void Engine::removeStepHooks(StepHooks* hooks) { std::erase(stepHooks_, hooks); }

void Engine::openStep() {
    // Keeps the count from rising twice for one step, whether deliverInputNow() or step() opens
    // it.
    if (stepOpen_) return;
    ++steps_;
    stepOpen_ = true;
}

void Engine::deliverQueuedInput() {
    if (queued_.empty()) return;  // a step without input allocates nothing
    std::vector<QueuedInput> pending;
    // The batch is swapped out so that the loop walks a vector no closure can grow.
    pending.swap(queued_);
    delivering_ = true;
    for (auto& input : pending) {
        if (observer_) observer_->onInput(steps_, input.input);
        input.deliver();
    }
    delivering_ = false;
}

bool Engine::deliverInputNow() {
    if (queued_.empty()) return false;
    // With 41 steps done, a key delivered here is reported as step 42; the later step() finds the
    // step open, stays at 42 and delivers whatever was queued since.
    openStep();
    stepping_ = true;  // what reaches the game now is part of the open step
    deliverQueuedInput();
    stepping_ = false;
    return true;
}

void Engine::step() {
    openStep();
    stepping_ = true;
    deliverQueuedInput();
    // Runs in suspended steps too, as does stepEnded below.
    for (std::size_t i = 0; i < stepHooks_.size(); ++i) stepHooks_[i]->inputDelivered();

    // Checked after the input, so a resume delivered above lets the clock run in this same step.
    // While suspended, steps_ still counts, but timers, fades, physics and finished requests wait.
    if (!suspended_) {
        ++clockSteps_;
        // Whole ticks, never a sum of fractions: a time due at this step's end is inside it.
        const Ticks now = static_cast<Ticks>(clockSteps_) * kTicksPerStep;
        timers().advanceToTicks(now);
        transitions().advanceToTicks(now);
        scenes_->update(now);
        physics().step(kStepMs / 1000.0);
        http().deliverFinished();
    }
    for (std::size_t i = 0; i < stepHooks_.size(); ++i) stepHooks_[i]->stepEnded();
    stepping_ = false;
    stepOpen_ = false;
    // Moved over only once the step is closed: input posted while step 7 delivers, even through
    // deliverInputNow(), is held until step 7 ends and reported as part of step 8.
    if (!postedWhileDelivering_.empty()) {
        for (auto& input : postedWhileDelivering_) queued_.push_back(std::move(input));
        postedWhileDelivering_.clear();
    }
}

void Engine::setStateSection(const std::string& name, StateSectionWriter writer) {
    if (writer) {
        stateSections_[name] = std::move(writer);
    } else {
        stateSections_.erase(name);
    }
}

bool Engine::settled() { return physics().atRest(kSettledSpeed, kSettledSpin); }

void Engine::writeLevelState(JsonWriter& out, DumpOptions options) {
    Scene* current = scenes_->current();
    if (!current) {
        out.null();
        return;
    }
    current->levelState(out, options);
}

// The keys in the order the dump sorts them; the provider's come last, in order or not.
void Engine::writeState(JsonWriter& out, DumpOptions options) {
    out.beginObject();
    for (const auto& [name, write] : stateSections_) {
        // The map yields names in order, all ahead of "level", so a section name that sorts after
        // "level" would break the sorted order.
        out.key(name);
        write(out);
    }
    writeLevelState(out.key("level"), options);
    measureChangedTexts(stage(), renderer());
    out.key("objects").beginArray();
    stage().describe(out, DrawContext{});
    out.endArray();
    const std::string popup = scenes_->popupName();
    popup.empty() ? out.nullField("popup") : out.field("popup", popup);
    const std::string scene = scenes_->currentName();
    scene.empty() ? out.nullField("scene") : out.field("scene", scene);
    if (stateProvider_) {
        stateProvider_(out);
    } else {
        // Keeps the key in the dump when no provider is set. A provider writes its own keys into
        // the object still open here.
        out.nullField("session");
    }
    out.field("timeMs", nowMs());
    out.endObject();
}

std::string Engine::stateText(DumpOptions options, int indent) {
    JsonWriter out(indent);
    writeState(out, options);
    return out.take();
}

std::string Engine::levelStateText(DumpOptions options, int indent) {
    JsonWriter out(indent);
    writeLevelState(out, options);
    return out.take();
}

// Goes through the text form and parses it, so the tree holds what the written dump holds, at the
// cost of a full write and read.
nlohmann::json Engine::dumpState(DumpOptions options) { return nlohmann::json::parse(stateText(options, -1)); }

bool Engine::render() {
    measureChangedTexts(stage(), renderer());
    // The list outlives the frame, so the last frame's primitives go before the stage draws again.
    frame_.clear();
    stage().draw(frame_, DrawContext{});
    return renderer().renderFrame(frame_);
}

}  // namespace engine
