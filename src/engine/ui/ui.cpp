/*
 * Builds the alerts on a layer of their own, then the focus navigator and the text fields that
 * both consult them, and answers the engine's step hooks until it is destroyed. A touch reaches
 * the focus before the text fields, and each step ends by restoring the order of layer and ring.
 */
#include "engine/ui/ui.h"

#include "engine/base/json_writer.h"
#include "engine/core/engine.h"
#include "engine/scene/display.h"
#include "engine/ui/alerts.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/text_fields.h"

namespace engine {

Ui::Ui(Engine& engine) : engine_(engine) {
    alertLayer_ = Group::create(&engine_.stage());
    alertLayer_->name = "alerts";
    alerts_ = std::make_unique<Alerts>(engine_, *alertLayer_);
    focus_ = std::make_unique<FocusNavigator>(engine_, *alerts_);
    textFields_ = std::make_unique<TextFields>(engine_, *alerts_);
    engine_.addStepHooks(this);
    engine_.setStateSection("alerts", [this](JsonWriter& section) {
        section.beginArray();
        for (const auto& a : alerts_->open()) {
            section.beginObject().field("buttons", a.buttons).field("message", a.message).field("title", a.title);
            section.endObject();
        }
        section.endArray();
    });
}

Ui::~Ui() {
    // The section's writer and the hooks use the members below, so both are taken back before any
    // member goes.
    engine_.setStateSection("alerts", nullptr);
    engine_.removeStepHooks(this);
    // The text fields hold a reference to the alerts, so they go before them.
    textFields_.reset();
    focus_.reset();
    alerts_.reset();
    alertLayer_->removeSelf();
}

void Ui::pointerUsed(TouchPhase phase, Vec2 at) {
    focus_->pointerUsed();
    textFields_->pointerUsed(phase, at);
}

void Ui::inputDelivered() { focus_->deliverPendingRelease(); }

void Ui::stepEnded() {
    // Whatever the game put on the stage during the step stays under the alerts.
    // (Only the focus ring goes over them.)
    Group& stage = engine_.stage();
    const auto& top = stage.children();
    // How far from the top the alerts' layer belongs: of [scene, alerts, ring] it is 2, which is
    // index 3 - 2 = 1; without the ring it is 1.
    const std::size_t under = !top.empty() && top.back().get() == focus_->ring() ? 2 : 1;
    // The size is tested first, since the unsigned subtraction would wrap on a stage with fewer
    // children.
    if (top.size() < under || top[top.size() - under] != alertLayer_) stage.insert(alertLayer_);
    focus_->update();  // the focus ring goes over even the alerts
}

}  // namespace engine
