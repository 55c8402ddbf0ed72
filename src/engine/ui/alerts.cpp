// System alerts drawn by the engine: a dimming rectangle over the whole content area that
// swallows every touch, and a rounded panel with the title, the wrapped message and one
// button per label. Only the front alert is drawn; the ones behind it wait their turn.
#include "engine/ui/alerts.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/geometry.h"
#include "engine/base/trace.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/display.h"
#include "engine/scene/input.h"

namespace engine {

namespace {

constexpr float kPanelWidth = 270;
constexpr float kPadding = 16;
constexpr float kTitleSize = 17;
constexpr float kMessageSize = 14;
constexpr float kLineGap = 4;
constexpr float kButtonHeight = 40;
constexpr float kButtonGap = 8;
constexpr const char* kTitleFont = "DroidSans-Bold";
constexpr const char* kMessageFont = "DroidSans";
constexpr Color kDim{0, 0, 0, 0.45f};
constexpr Color kPanel{0.97f, 0.97f, 0.97f, 1};
constexpr Color kPanelEdge{0.55f, 0.55f, 0.6f, 1};
constexpr Color kButton{0.86f, 0.89f, 0.95f, 1};
constexpr Color kButtonText{0.1f, 0.35f, 0.85f, 1};
constexpr Color kText{0.1f, 0.1f, 0.1f, 1};

// Greedy word wrap to `maxWidth`, keeping the message's own line breaks.
std::vector<std::string> wrap(Renderer& renderer, const std::string& text, const std::string& font, float size,
                              float maxWidth) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && renderer.measureText(candidate, font, size).x > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool swallow(const TouchEvent&) { return true; }

}  // namespace

struct Alerts::Entry {
    AlertInfo info;
    AlertListener listener;
};

Alerts::Alerts(Engine& engine, Group& layer) : engine_(engine), layer_(layer) {}

int AlertInfo::cancelIndex() const {
    const int count = static_cast<int>(buttons.size());
    return cancelButton >= 1 && cancelButton <= count ? cancelButton : count;
}

int AlertInfo::defaultIndex() const {
    const int cancel = cancelIndex();
    return cancel == 1 && buttons.size() > 1 ? 2 : 1;
}

AlertId Alerts::show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                     AlertListener listener, int cancelButton) {
    // An alert the player cannot answer would hold the game for ever.
    if (buttons.empty()) buttons.push_back("OK");
    auto entry = std::make_shared<Entry>();
    entry->info = {nextId_++, title, message, std::move(buttons), cancelButton};
    entry->listener = std::move(listener);
    entries_.push_back(entry);
    engine_.trace().emit("alert", {{"title", title}, {"message", message}, {"buttons", entry->info.buttons}});
    // A drag in progress ends here, as a phone's dialog cancels the touch under it; from
    // now on the alert takes every touch.
    engine_.input().cancelTouchInProgress();
    rebuild();
    return entry->info.id;
}

bool Alerts::press(int index) {
    if (entries_.empty()) return false;
    std::shared_ptr<Entry> front = entries_.back();
    if (index < 1 || index > static_cast<int>(front->info.buttons.size())) return false;
    entries_.pop_back();
    rebuild();
    engine_.trace().emit("alertAnswer", {{"index", index}});
    // Closed before the listener runs, so that it may show the next alert.
    if (front->listener) front->listener(index);
    return true;
}

void Alerts::cancel(AlertId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->info.id == id; });
    if (it == entries_.end()) return;
    entries_.erase(it);
    rebuild();
}

std::vector<AlertInfo> Alerts::open() const {
    std::vector<AlertInfo> infos;
    for (const auto& entry : entries_) infos.push_back(entry->info);
    return infos;
}

bool Alerts::any() const { return !entries_.empty(); }

void Alerts::rebuild() {
    Group& layer = layer_;
    layer.removeAll();
    if (entries_.empty()) return;
    engine_.stage().moveToFront(&layer);
    const AlertInfo& info = entries_.back()->info;
    Renderer& renderer = engine_.renderer();
    const Size content = engine_.contentSize();

    auto dim = engine_.newRect(layer, content.width / 2, content.height / 2, content.width, content.height, kDim);
    dim->name = "alertDim";
    dim->onTouch = swallow;
    dim->onTap = [](const TapEvent&) { return true; };

    const float textWidth = kPanelWidth - 2 * kPadding;
    const auto titleLines = wrap(renderer, info.title, kTitleFont, kTitleSize, textWidth);
    const auto messageLines = wrap(renderer, info.message, kMessageFont, kMessageSize, textWidth);
    const std::size_t buttonCount = info.buttons.size();
    // Two buttons share a row; more stand one above the other.
    const bool sideBySide = buttonCount <= 2;
    const std::size_t buttonRows = sideBySide ? 1 : buttonCount;

    const float titleHeight = titleLines.size() * (kTitleSize + kLineGap);
    const float messageHeight = messageLines.size() * (kMessageSize + kLineGap);
    const float buttonsHeight = buttonRows * kButtonHeight + (buttonRows - 1) * kButtonGap;
    const float panelHeight = kPadding + titleHeight + kLineGap + messageHeight + kPadding + buttonsHeight + kPadding;
    const float top = content.height / 2 - panelHeight / 2;

    auto panel = engine_.newRect(layer, content.width / 2, content.height / 2, kPanelWidth, panelHeight, kPanel);
    panel->name = "alertPanel";
    panel->cornerRadius = 12;
    panel->stroke = kPanelEdge;
    panel->strokeWidth = 1;

    float y = top + kPadding;
    for (const std::string& line : titleLines) {
        engine_.newText(layer, line, content.width / 2, y + kTitleSize / 2, kTitleFont, kTitleSize, kText);
        y += kTitleSize + kLineGap;
    }
    y += kLineGap;
    for (const std::string& line : messageLines) {
        engine_.newText(layer, line, content.width / 2, y + kMessageSize / 2, kMessageFont, kMessageSize, kText);
        y += kMessageSize + kLineGap;
    }
    y += kPadding;

    const float rowWidth = kPanelWidth - 2 * kPadding;
    const float buttonWidth = sideBySide ? (rowWidth - (buttonCount - 1) * kButtonGap) / buttonCount : rowWidth;
    for (std::size_t i = 0; i < buttonCount; ++i) {
        const float bx = sideBySide ? content.width / 2 - rowWidth / 2 + buttonWidth / 2 + i * (buttonWidth + kButtonGap)
                                    : content.width / 2;
        const float by = y + kButtonHeight / 2 + (sideBySide ? 0 : i * (kButtonHeight + kButtonGap));
        auto button = engine_.newRect(layer, bx, by, buttonWidth, kButtonHeight, kButton);
        button->cornerRadius = 8;
        button->name = "alertButton" + std::to_string(i + 1);
        const int index = static_cast<int>(i) + 1;
        // Answers on the tap, which comes after the touch has ended: answering on the
        // ended phase would close the alert and let that tap fall through to the scene.
        button->onTouch = swallow;
        button->onTap = [this, index](const TapEvent&) {
            press(index);
            return true;
        };
        engine_.newText(layer, info.buttons[i], bx, by, kTitleFont, kMessageSize, kButtonText);
    }
}

}  // namespace engine
