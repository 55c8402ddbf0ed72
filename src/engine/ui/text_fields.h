#pragma once
// The text fields on screen, and the one that edits (at most one at a time): typed text
// goes to it while no alert is open, the window takes typed text only while it edits
// (Engine::setTypingArea), and a press outside it confirms its edit. While any field is
// on screen the state dump has a "textEntry" section: the editing field's id, its text and
// `editing`, or null when none edits. Owned by the Ui.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/core/engine.h"

namespace engine {

class Alerts;
class TextMeasurer;
enum class TouchPhase;

// A field that edits, as its owner and the keys reach it (TextField is one).
class EditingField {
public:
    virtual const std::string& id() const = 0;
    virtual const std::string& text() const = 0;
    virtual void type(std::string_view typed) = 0;
    virtual void backspace() = 0;
    virtual void offer(int by) = 0;
    virtual void confirm() = 0;
    virtual void cancel() = 0;
    virtual bool contains(Vec2 contentPoint) const = 0;
    virtual TypingArea area() const = 0;

protected:
    ~EditingField() = default;
};

class TextFields {
public:
    TextFields(Engine& engine, Alerts& alerts);
    ~TextFields();
    TextFields(const TextFields&) = delete;
    TextFields& operator=(const TextFields&) = delete;

    // The field that edits now; nullptr when none does.
    EditingField* editing() const { return editing_; }

    // A touch from outside is about to be delivered: a press outside the editing field
    // confirms its edit first.
    void pointerUsed(TouchPhase phase, Vec2 at);

    // What a field measures its label with, to fit it in the field.
    TextMeasurer& measurer();

    // For a field: made and gone, an edit begun and ended.
    void added();
    void removed(EditingField& field);
    void began(EditingField& field);
    void ended(EditingField& field);

private:
    Engine& engine_;
    Alerts& alerts_;
    EditingField* editing_ = nullptr;
    std::size_t fields_ = 0;
};

}  // namespace engine
