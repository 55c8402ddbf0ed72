/*
 * Names what took the first touch of the watched phase during one script command. The constructor
 * registers a listener on the engine's input, note() records the first matching delivery, and
 * answer() turns that record into JSON. With no watched phase nothing is registered, so the answer
 * stays a bare ok.
 */
#include "engine/automation/touch_takers.h"

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"

namespace engine {

namespace {

// The button `object` belongs to (a button's own images and labels are its children).
const Button* buttonOf(const DisplayObject* object) {
    for (; object; object = object->parent()) {
        if (const auto* button = dynamic_cast<const Button*>(object)) return button;
    }
    return nullptr;
}

}  // namespace

std::optional<TouchPhase> touchesOf(const ScriptCommand& command) {
    if (command.queued) return std::nullopt;
    const std::string& name = command.name;
    if (name == "tap" || name == "drag" || name == "down") return TouchPhase::began;
    if (name == "move") return TouchPhase::moved;
    if (name == "up") return TouchPhase::ended;
    if (name == "cancel") return TouchPhase::cancelled;
    return std::nullopt;
}

TouchTakers::TouchTakers(Engine& engine, std::optional<TouchPhase> watched) : engine_(engine), watched_(watched) {
    if (!watched_) return;
    engine_.input().setTakerListener([this](TouchPhase phase, DisplayObject* taker) { note(phase, taker); });
}

TouchTakers::~TouchTakers() {
    // The listener captures `this`, so it must be gone before the object is.
    if (watched_) engine_.input().setTakerListener(nullptr);
}

void TouchTakers::note(TouchPhase phase, DisplayObject* taker) {
    // The first delivery wins: a `drag` watches `began`, so its later phases leave the answer
    // alone.
    if (took_ || phase != *watched_) return;
    // Stays the answer when there is no taker or neither scene names a kind for it.
    took_ = "nothing";
    if (!taker) return;
    if (const Button* button = buttonOf(taker)) {
        took_ = "button";
        button_ = button->id();
        return;
    }
    // The popup is asked before the current scene; either may be null.
    for (Scene* scene : {engine_.scenes().popup(), engine_.scenes().current()}) {
        if (!scene) continue;
        std::string kind = scene->touchTakerKind(*taker);
        if (!kind.empty()) {
            took_ = std::move(kind);
            return;
        }
    }
}

std::string TouchTakers::answer() const {
    if (!took_) return R"({"ok":true})";
    std::string text = R"({"ok":true,"took":)" + nlohmann::json(*took_).dump();
    if (*took_ == "button") {
        // With `replace`, an id with malformed UTF-8 does not make dump() throw.
        text += R"(,"button":)" + nlohmann::json(button_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return text + "}";
}

}  // namespace engine
