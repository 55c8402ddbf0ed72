#include "engine/core/engine.h"

#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/core/step_hooks.h"
#include "engine/net/http.h"
#include "engine/net/http_answers.h"
#include "engine/platform/assets.h"
#include "engine/platform/device.h"
#include "engine/platform/storage.h"
#include "engine/render/renderer.h"
#include "engine/scene/display.h"
#include "engine/scene/input.h"
#include "engine/scene/physics.h"
#include "engine/scene/transitions.h"
#include "engine/base/timers.h"
#include "engine/base/trace.h"
#include "engine/base/util.h"

namespace engine {

namespace {

std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(std::random_device{}()) << 32);
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      trace_(std::make_unique<Trace>()),
      timers_(std::make_unique<Timers>()),
      transitions_(std::make_unique<Transitions>()),
      random_(std::make_unique<Random>()) {
    trace_->setClock([this] { return timers_->nowMs(); });
    if (options_.tracePath && !trace_->openFile(*options_.tracePath)) {
        throw std::runtime_error("cannot write the trace file " + options_.tracePath->string());
    }
    if (!options_.seed) options_.seed = seedFromClock();  // kept, so a recording can name it
    random_->seed(*options_.seed);

    if (options_.assetDir.empty()) options_.assetDir = Assets::defaultDirectory();
    assets_ = std::make_unique<Assets>(options_.assetDir);
    if (options_.headless || !options_.window) {
        float scale = options_.scale > 0 ? options_.scale : 1.0f;
        renderer_ = std::make_unique<Renderer>(*assets_, static_cast<int>(std::lround(kContentWidth * scale)),
                                               static_cast<int>(std::lround(kContentHeight * scale)));
    } else {
        renderer_ = std::make_unique<Renderer>(*assets_, options_.window);
    }
    stage_ = Group::createStage();
    input_ = std::make_unique<Input>(*stage_);
    physics_ = std::make_unique<Physics>();
    audio_ = makeAudio(options_.headless, *assets_, *trace_);

    // Storage picks the default directories for empty ones and creates them.
    storage_ = std::make_unique<Storage>(options_.documentsDir, options_.tempDir);
    options_.documentsDir = storage_->documentsDir();
    options_.tempDir = storage_->tempDir();

    http_ = std::make_unique<Http>(options_.headless, *trace_);
    device_ = std::make_unique<Device>(options_.headless, *trace_);
    scenes_ = std::make_unique<SceneManager>(*this);
    stage_->insert(scenes_->view().shared_from_this());
}

Engine::~Engine() {
    // Scenes first: their scopes cancel timers and remove bodies in services still alive.
    scenes_.reset();
}

double Engine::nowMs() const { return timers_->nowMs(); }

namespace {

// Hands `args` to a listener, if there is one. The listener is called through a copy: it
// may replace itself (a scene change sets a new one) while it runs.
template <typename Listener, typename... Args>
void notify(const Listener& listener, Args&&... args) {
    if (!listener) return;
    auto copy = listener;
    copy(std::forward<Args>(args)...);
}

ImagePtr placeImage(Group& parent, const std::string& file, float width, float height, float x, float y) {
    auto image = std::make_shared<Image>();
    image->file = file;
    image->width = width;
    image->height = height;
    image->x = x;
    image->y = y;
    parent.insert(image);
    return image;
}

}  // namespace

std::shared_ptr<Image> Engine::newImage(Group& parent, const std::string& file, float width, float height, float x, float y) {
    assets_->resolve(file, renderer_->dense());  // throws AssetError naming the file
    return placeImage(parent, file, width, height, x, y);
}

std::shared_ptr<Image> Engine::newImageFromFile(Group& parent, const std::filesystem::path& file, float width, float height, float x,
                                  float y) {
    if (file.empty()) return nullptr;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec || !renderer_->canLoadImage(absolute.string())) return nullptr;
    return placeImage(parent, absolute.string(), width, height, x, y);
}

std::shared_ptr<Text> Engine::newText(Group& parent, const std::string& text, float x, float y, const std::string& font, float size,
                        Color color) {
    auto t = std::make_shared<Text>();
    t->text = text;
    t->font = font;
    t->size = size;
    t->color = color;
    t->x = x;
    t->y = y;
    t->measure(*renderer_);
    parent.insert(t);
    return t;
}

std::shared_ptr<Rect> Engine::newRect(Group& parent, float x, float y, float width, float height, Color fill) {
    auto r = std::make_shared<Rect>();
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    r->fill = fill;
    parent.insert(r);
    return r;
}

std::shared_ptr<Group> Engine::newGroup(Group& parent) { return Group::create(&parent); }

void Engine::queue(InputValue input, std::function<void()> deliver) {
    queued_.push_back({std::move(input), std::move(deliver)});
}

void Engine::noteInput(const InputValue& input) {
    if (observer_) observer_->onInputBetweenSteps(steps_, input);
}

void Engine::postTouch(TouchPhase phase, float x, float y) {
    queue(TouchInput{phase, x, y}, [this, phase, x, y] {
        for (std::size_t i = 0; i < stepHooks_.size(); ++i) stepHooks_[i]->pointerUsed();
        pointerDown_ = phase == TouchPhase::began || phase == TouchPhase::moved;
        // The scenes hear of the pointer first: what the keys hold is let go of.
        for (Scene* scene : {scenes_->current(), scenes_->popup()}) {
            if (scene) scene->onPointer(phase);
        }
        input_->dispatch(phase, x, y);
    });
}

void Engine::postAppEvent(AppEvent event) {
    queue(event, [this, event] { deliverAppEvent(event); });
}

void Engine::deliverAppEvent(AppEvent event) {
    if (event == AppEvent::suspend) suspended_ = true;
    if (event == AppEvent::resume) suspended_ = false;
    notify(appListener_, event);
}

void Engine::postWindowEvent(WindowEvent event) {
    queue(event, [this, event] {
        if (event == WindowEvent::minimized || event == WindowEvent::focusLost) input_->cancelTouchInProgress();
        if (event == WindowEvent::restored) deliverAppEvent(AppEvent::resume);
        notify(windowListener_, event);
        if (event == WindowEvent::minimized) deliverAppEvent(AppEvent::suspend);
    });
}

void Engine::postKey(KeyPress key) {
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

void Engine::postStick(float x, float y) {
    queue(StickInput{x, y}, [this, x, y] {
        notify(stickListener_, Vec2{x, y});
    });
}

void Engine::setInputObserver(InputObserver* observer) {
    observer_ = observer;
    if (!observer_) {
        http_->setAnswerListener(nullptr);
        return;
    }
    http_->setAnswerListener([this](const NetworkAnswer& answer) { noteAnswer(answer); });
}

void Engine::noteAnswer(const NetworkAnswer& answer) {
    if (!observer_) return;
    if (stepping_) {
        observer_->onAnswer(steps_, answer);
    } else {
        observer_->onAnswerBetweenSteps(steps_, answer);
    }
}

void Engine::addStepHooks(StepHooks* hooks) { stepHooks_.push_back(hooks); }

void Engine::removeStepHooks(StepHooks* hooks) { std::erase(stepHooks_, hooks); }

void Engine::step() {
    ++steps_;
    stepping_ = true;
    // Input posted while this step delivers goes to the next one.
    // A step without input allocates nothing.
    if (!queued_.empty()) {
        std::vector<QueuedInput> pending;
        pending.swap(queued_);
        for (auto& input : pending) {
            if (observer_) observer_->onInput(steps_, input.input);
            input.deliver();
        }
    }
    for (std::size_t i = 0; i < stepHooks_.size(); ++i) stepHooks_[i]->inputDelivered();

    if (!suspended_) {
        ++clockSteps_;
        // Multiply before dividing: whole seconds come out exact (60 steps = 1000 ms).
        double now = static_cast<double>(clockSteps_) * 1000.0 / 60.0;
        timers_->advanceTo(now);
        transitions_->advanceTo(now);
        scenes_->update(now);
        physics_->step(kStepMs / 1000.0);
        http_->deliverFinished();
    }
    for (std::size_t i = 0; i < stepHooks_.size(); ++i) stepHooks_[i]->stepEnded();
    stepping_ = false;
}

void Engine::setStateSection(const std::string& name, StateSectionWriter writer) {
    if (writer) {
        stateSections_[name] = std::move(writer);
    } else {
        stateSections_.erase(name);
    }
}

nlohmann::json Engine::dumpState() {
    nlohmann::json j;
    j["timeMs"] = nowMs();
    std::string scene = scenes_->currentName();
    j["scene"] = scene.empty() ? nlohmann::json(nullptr) : nlohmann::json(scene);
    std::string popup = scenes_->popupName();
    j["popup"] = popup.empty() ? nlohmann::json(nullptr) : nlohmann::json(popup);
    j["session"] = nullptr;
    for (const auto& [name, write] : stateSections_) write(j[name]);
    nlohmann::json objects = nlohmann::json::array();
    measureChangedTexts(*stage_, *renderer_);
    stage_->describe(objects, DrawContext{});
    j["objects"] = std::move(objects);
    Scene* current = scenes_->current();
    j["level"] = current ? current->levelState() : nlohmann::json(nullptr);
    if (stateProvider_) stateProvider_(j);
    return j;
}

bool Engine::render() {
    measureChangedTexts(*stage_, *renderer_);
    return renderer_->renderFrame(*stage_);
}

}  // namespace engine
