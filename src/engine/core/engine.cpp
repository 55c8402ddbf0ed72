#include "engine/core/engine.h"

#include <chrono>
#include <random>
#include <stdexcept>
#include <utility>

#include "engine/ui/button.h"
#include "engine/net/http_answers.h"

namespace engine {

namespace {

std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(std::random_device{}()) << 32);
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    trace_.setClock([this] { return timers_.nowMs(); });
    if (options_.tracePath && !trace_.openFile(*options_.tracePath)) {
        throw std::runtime_error("cannot write the trace file " + options_.tracePath->string());
    }
    if (!options_.seed) options_.seed = seedFromClock();  // kept, so a recording can name it
    random_.seed(*options_.seed);

    if (options_.assetDir.empty()) options_.assetDir = Assets::defaultDirectory(options_.appName);
    assets_ = std::make_unique<Assets>(options_.assetDir);
    if (options_.headless || !options_.window) {
        float scale = options_.scale > 0 ? options_.scale : 1.0f;
        renderer_ = std::make_unique<Renderer>(*assets_, Size{kContentWidth, kContentHeight},
                                               static_cast<int>(std::lround(kContentWidth * scale)),
                                               static_cast<int>(std::lround(kContentHeight * scale)));
    } else {
        renderer_ = std::make_unique<Renderer>(*assets_, Size{kContentWidth, kContentHeight}, options_.window);
    }
    stage_ = Group::createStage();
    input_ = std::make_unique<Input>(*stage_);
    physics_ = std::make_unique<Physics>();
    audio_ = makeAudio(options_.headless, *assets_, trace_);

    // Storage picks the default directories for empty ones and creates them.
    storage_ = std::make_unique<Storage>(options_.documentsDir, options_.tempDir, options_.appName);
    options_.documentsDir = storage_->documentsDir();
    options_.tempDir = storage_->tempDir();

    http_ = std::make_unique<Http>(options_.headless, trace_, options_.userAgent);
    device_ = std::make_unique<Device>(options_.headless, trace_);
    scenes_ = std::make_unique<SceneManager>(*this);
    stage_->insert(scenes_->view().shared_from_this());
    alertLayer_ = Group::create(stage_.get());
    alertLayer_->name = "alerts";
    alerts_ = std::make_unique<Alerts>(*this);
    focus_ = std::make_unique<FocusNavigator>(*this);
}

Engine::~Engine() {
    // Scenes first: their scopes cancel timers and remove bodies in services still alive.
    scenes_.reset();
    alerts_.reset();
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

ImagePtr Engine::newImage(Group& parent, const std::string& file, float width, float height, float x, float y) {
    assets_->resolve(file, renderer_->dense());  // throws AssetError naming the file
    return placeImage(parent, file, width, height, x, y);
}

ImagePtr Engine::newImageFromFile(Group& parent, const std::filesystem::path& file, float width, float height, float x,
                                  float y) {
    if (file.empty()) return nullptr;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec || !renderer_->canLoadImage(absolute.string())) return nullptr;
    return placeImage(parent, absolute.string(), width, height, x, y);
}

TextPtr Engine::newText(Group& parent, const std::string& text, float x, float y, const std::string& font, float size,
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

RectPtr Engine::newRect(Group& parent, float x, float y, float width, float height, Color fill) {
    auto r = std::make_shared<Rect>();
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    r->fill = fill;
    parent.insert(r);
    return r;
}

GroupPtr Engine::newGroup(Group& parent) { return Group::create(&parent); }

void Engine::postInput(std::string scriptLine, std::function<void()> deliver) {
    queued_.push_back({std::move(scriptLine), std::move(deliver)});
}

void Engine::noteInput(const std::string& scriptLine) {
    if (recorder_) recorder_->actedBetweenSteps(steps_, scriptLine);
}

void Engine::postTouch(TouchPhase phase, float x, float y) {
    postInput(touchScriptLine(phase, x, y), [this, phase, x, y] {
        focus_->pointerUsed();
        pointerDown_ = phase == TouchPhase::began || phase == TouchPhase::moved;
        // The scenes hear of the pointer first: what the keys hold is let go of.
        for (Scene* scene : {scenes_->current(), scenes_->popup()}) {
            if (scene) scene->onPointer(phase);
        }
        input_->dispatch(phase, x, y);
    });
}

void Engine::postAppEvent(AppEvent event) {
    postInput(toString(event), [this, event] { deliverAppEvent(event); });
}

void Engine::deliverAppEvent(AppEvent event) {
    if (event == AppEvent::suspend) suspended_ = true;
    if (event == AppEvent::resume) suspended_ = false;
    notify(appListener_, event);
}

void Engine::postWindowEvent(WindowEvent event) {
    postInput(windowEventScriptLine(event), [this, event] {
        if (event == WindowEvent::minimized || event == WindowEvent::focusLost) input_->cancelTouchInProgress();
        if (event == WindowEvent::restored) deliverAppEvent(AppEvent::resume);
        notify(windowListener_, event);
        if (event == WindowEvent::minimized) deliverAppEvent(AppEvent::suspend);
    });
}

void Engine::postKey(KeyPress key) {
    std::string line = "key " + key.describe();
    postInput(std::move(line), [this, key = std::move(key)] {
        notify(keyListener_, key);
    });
}

void Engine::postPad(std::string button) {
    std::string line = "pad " + button;
    postInput(std::move(line), [this, button = std::move(button)] {
        notify(padListener_, button);
    });
}

void Engine::postStick(float x, float y) {
    postInput(stickScriptLine(x, y), [this, x, y] {
        notify(stickListener_, Vec2{x, y});
    });
}

void Engine::setInputRecorder(InputRecorder* recorder) {
    recorder_ = recorder;
    if (!recorder_) {
        http_->setAnswerListener(nullptr);
        return;
    }
    http_->setAnswerListener([this](const NetworkAnswer& answer) {
        if (!recorder_) return;
        const std::string line = answerScriptLine(answer);
        if (stepping_) {
            recorder_->answered(steps_, line);
        } else {
            recorder_->actedBetweenSteps(steps_, line);
        }
    });
}

void Engine::step() {
    ++steps_;
    stepping_ = true;
    // Input posted while this step delivers goes to the next one.
    // A step without input allocates nothing.
    if (!queued_.empty()) {
        std::vector<QueuedInput> pending;
        pending.swap(queued_);
        for (auto& input : pending) {
            if (recorder_ && !input.scriptLine.empty()) recorder_->delivered(steps_, input.scriptLine);
            input.deliver();
        }
    }
    focus_->deliverPendingRelease();

    if (!suspended_) {
        ++clockSteps_;
        // Multiply before dividing: whole seconds come out exact (60 steps = 1000 ms).
        double now = static_cast<double>(clockSteps_) * 1000.0 / 60.0;
        timers_.advanceTo(now);
        transitions_.advanceTo(now);
        scenes_->update(now);
        physics_->step(kStepMs / 1000.0);
        http_->deliverFinished();
    }
    // Whatever the game put on the stage during the step stays under the alerts.
    // (Only the focus ring goes over them.)
    const auto& top = stage_->children();
    const std::size_t under = !top.empty() && top.back().get() == focus_->ring() ? 2 : 1;
    if (top.size() < under || top[top.size() - under] != alertLayer_) stage_->insert(alertLayer_);
    focus_->update();  // the focus ring goes over even the alerts
    stepping_ = false;
}

nlohmann::json Engine::dumpState() {
    nlohmann::json j;
    j["timeMs"] = nowMs();
    std::string scene = scenes_->currentName();
    j["scene"] = scene.empty() ? nlohmann::json(nullptr) : nlohmann::json(scene);
    std::string popup = scenes_->popupName();
    j["popup"] = popup.empty() ? nlohmann::json(nullptr) : nlohmann::json(popup);
    j["session"] = nullptr;
    nlohmann::json alerts = nlohmann::json::array();
    for (const auto& a : alerts_->open()) {
        alerts.push_back({{"title", a.title}, {"message", a.message}, {"buttons", a.buttons}});
    }
    j["alerts"] = std::move(alerts);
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
    frame_.clear();
    stage_->draw(frame_, DrawContext{});
    return renderer_->renderFrame(frame_);
}

}  // namespace engine
