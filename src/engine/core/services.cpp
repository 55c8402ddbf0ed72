/*
 * Builds the engine's parts in dependency order and makes display objects ready for use. The
 * constructor settles each open option (seed, asset directory, storage directories) and writes the
 * result back into options_, so options() reports what is in use. The trace comes first because
 * audio, network and device take it, and the assets come before the renderer and audio that read
 * them. The factories then fill in an object completely before inserting it into its parent, using
 * the renderer in use for art density, decoding and text measuring.
 */
#include "engine/core/services.h"

#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/base/timers.h"
#include "engine/base/trace.h"
#include "engine/base/random.h"
#include "engine/net/http.h"
#include "engine/platform/assets.h"
#include "engine/platform/device.h"
#include "engine/platform/storage.h"
#include "engine/render/renderer.h"
#include "engine/scene/display.h"
#include "engine/scene/input.h"
#include "engine/scene/physics.h"
#include "engine/scene/transitions.h"

namespace engine {

namespace {

// The random value fills the upper 32 bits and is mixed with the clock count, so two starts at the
// same tick still differ. It is widened before the shift, since shifting a 32-bit value by 32 is
// undefined.
std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(std::random_device{}()) << 32);
}

std::shared_ptr<Image> placeImage(Group& parent, const std::string& file, float width, float height, float x, float y) {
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

Services::Services(EngineOptions options)
    : options_(std::move(options)),
      trace_(std::make_unique<Trace>()),
      timers_(std::make_unique<Timers>()),
      transitions_(std::make_unique<Transitions>()),
      random_(std::make_unique<Random>()) {
    // Trace times follow the virtual clock. The lambda holds this, which stays valid because
    // Services can be neither copied nor moved.
    trace_->setClock([this] { return timers_->nowMs(); });
    if (options_.tracePath && !trace_->openFile(*options_.tracePath)) {
        throw std::runtime_error("cannot write the trace file " + options_.tracePath->string());
    }
    if (!options_.seed) options_.seed = seedFromClock();  // kept, so a recording can name it
    random_->seed(*options_.seed);

    // Written as a negated test so that a NaN width or height is rejected too, along with zero and
    // negative ones.
    if (!(options_.contentSize.width > 0 && options_.contentSize.height > 0)) {
        throw std::invalid_argument("the engine needs the content size");
    }
    if (options_.assetDir.empty()) options_.assetDir = Assets::defaultDirectory(options_.appName);
    assets_ = std::make_unique<Assets>(options_.assetDir);
    // Without a window the output size is computed here: content of 320 x 480 at scale 2 gives 640
    // x 960 pixels. A scale of zero or below counts as 1. This branch comes first, so a headless
    // engine has its own renderer even when a shared one is given.
    if (options_.headless || !options_.window) {
        float scale = options_.scale > 0 ? options_.scale : 1.0f;
        renderer_ = std::make_unique<Renderer>(*assets_, options_.contentSize,
                                               static_cast<int>(std::lround(options_.contentSize.width * scale)),
                                               static_cast<int>(std::lround(options_.contentSize.height * scale)));
    } else if (!options_.sharedRenderer) {
        renderer_ = std::make_unique<Renderer>(*assets_, options_.contentSize, options_.window);
    }
    // With a shared renderer renderer_ stays null, so all other code must go through
    // rendererInUse_. The shared one is not owned and has to outlive this object.
    rendererInUse_ = renderer_ ? renderer_.get() : options_.sharedRenderer;
    stage_ = Group::createStage();
    input_ = std::make_unique<Input>(*stage_);
    physics_ = std::make_unique<Physics>();
    audio_ = makeAudio(options_.headless, *assets_, *trace_);

    // Storage picks the default directories for empty ones and creates them.
    storage_ = std::make_unique<Storage>(options_.documentsDir, options_.tempDir, options_.appName);
    options_.documentsDir = storage_->documentsDir();
    options_.tempDir = storage_->tempDir();

    http_ = std::make_unique<Http>(options_.headless, *trace_, options_.userAgent);
    device_ = std::make_unique<Device>(options_.headless, *trace_);
}

// Defined here because the header only forward-declares the member types, and unique_ptr needs
// them complete to delete them. Members go in reverse order of declaration, so the input goes
// before the stage, and audio, network and device before the trace.
Services::~Services() = default;

double Services::nowMs() const { return timers_->nowMs(); }

Ticks Services::nowTicks() const { return timers_->nowTicks(); }

std::shared_ptr<Image> Services::newImage(Group& parent, const std::string& file, float width, float height, float x, float y) {
    // The result is unused: the call is made for its check, before anything is inserted into the
    // parent.
    assets_->resolve(file, rendererInUse_->artDensity());  // throws AssetError naming the file
    return placeImage(parent, file, width, height, x, y);
}

std::shared_ptr<Image> Services::newImageFromFile(Group& parent, const std::filesystem::path& file, float width, float height, float x,
                                  float y) {
    if (file.empty()) return nullptr;
    std::error_code ec;
    // The image keeps an absolute path, so a later change of working directory does not affect it.
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec || !rendererInUse_->canLoadImage(absolute.string())) return nullptr;
    return placeImage(parent, absolute.string(), width, height, x, y);
}

std::shared_ptr<Text> Services::newText(Group& parent, const std::string& text, float x, float y, const std::string& font, float size,
                        Color color) {
    auto t = std::make_shared<Text>();
    t->text = text;
    t->font = font;
    t->size = size;
    t->color = color;
    t->x = x;
    t->y = y;
    // Measuring needs the text, font and size, so it follows them.
    t->measure(*rendererInUse_);
    parent.insert(t);
    return t;
}

std::shared_ptr<Rect> Services::newRect(Group& parent, float x, float y, float width, float height, Color fill) {
    auto r = std::make_shared<Rect>();
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    r->fill = fill;
    parent.insert(r);
    return r;
}

std::shared_ptr<Group> Services::newGroup(Group& parent) { return Group::create(&parent); }

}  // namespace engine
