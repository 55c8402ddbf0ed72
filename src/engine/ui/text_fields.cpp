/*
 * Keeps a plain pointer to the field being edited and passes typed text and presses to it. An edit
 * sets the pointer and the engine's typing area together when it begins and clears both when it
 * ends; a count of fields decides when the state section is there.
 */
#include "engine/ui/text_fields.h"

#include <string>

#include "engine/base/json_writer.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/input.h"
#include "engine/ui/alerts.h"

namespace engine {

namespace {

constexpr const char* kSection = "textEntry";

}  // namespace

TextFields::TextFields(Engine& engine, Alerts& alerts) : engine_(engine), alerts_(alerts) {
    engine_.setTextListener([this](const std::string& text) {
        if (editing_ && !alerts_.any()) editing_->type(text);
    });
}

TextFields::~TextFields() {
    // The listener and the section's writer capture `this`, so both are taken back before the
    // object goes.
    engine_.setTextListener(nullptr);
    engine_.setStateSection(kSection, nullptr);
    engine_.setTypingArea(std::nullopt);
}

void TextFields::pointerUsed(TouchPhase phase, Vec2 at) {
    if (phase != TouchPhase::began || !editing_ || editing_->contains(at)) return;
    editing_->confirm();
}

TextMeasurer& TextFields::measurer() { return engine_.renderer(); }

void TextFields::added() {
    if (fields_++ > 0) return;
    engine_.setStateSection(kSection, [this](JsonWriter& section) {
        if (!editing_) {
            section.null();
            return;
        }
        section.beginObject().field("editing", true).field("id", editing_->id()).field("text", editing_->text());
        section.endObject();
    });
}

void TextFields::removed(EditingField& field) {
    // A field that goes in mid-edit is let go first; otherwise editing_ would point at a destroyed
    // object.
    ended(field);
    if (fields_ > 0 && --fields_ == 0) engine_.setStateSection(kSection, nullptr);
}

void TextFields::began(EditingField& field) {
    // The other field confirms while editing_ still points at it; the new field and its area are
    // set afterwards, so an ended() for the old one cannot take them away.
    if (editing_ && editing_ != &field) editing_->confirm();
    editing_ = &field;
    engine_.setTypingArea(field.area());
}

void TextFields::ended(EditingField& field) {
    // An idle field's call changes nothing, so removing it leaves another field's edit alone.
    if (editing_ != &field) return;
    editing_ = nullptr;
    engine_.setTypingArea(std::nullopt);
}

}  // namespace engine
