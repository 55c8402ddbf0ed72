#pragma once
// A field of one line of text that the player types: a button that starts the edit when
// the game's handler calls beginEditing (a click, the focus ring's Enter, the pad's A), and
// a label that shows the text, with a caret while it edits. Typed text reaches it through
// the ui's TextFields while it edits; the keys that confirm, cancel and take off a
// character are the game's to route (Return, Escape, Backspace). A press anywhere else
// confirms the edit. A pad has no letters: the arrows offer the options's texts in turn.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/text_editing.h"
#include "engine/ui/text_fields.h"

namespace engine {

class Button;
class Text;

struct TextFieldOptions {
    TextLimits limits;
    std::vector<std::string> offers;  // what the arrows put in the field, in turn
    // The edit ended with `text` confirmed, changed or not (a cancel calls nothing).
    std::function<void(const std::string& text)> onConfirm;
};

class TextField final : public EditingField {
public:
    // `button` is the field's face (its id names the field) and `label` its text.
    TextField(TextFields& fields, std::shared_ptr<Button> button, std::shared_ptr<Text> label, TextFieldOptions options);
    ~TextField();  // an edit in progress ends as it is, confirmed to nobody
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    // What the label shows: `prefix` then the text (while it edits, the typed text and the
    // caret after the prefix).
    void show(const std::string& prefix, const std::string& text);
    // Starts editing the text shown; nothing when it edits already.
    void beginEditing();

    bool editing() const { return editing_.editing(); }
    const std::string& id() const override;
    const std::string& text() const override { return editing_.text(); }

    void type(std::string_view typed) override;
    void backspace() override;
    // Puts the next (by 1) or the previous (by -1) offered text in the field.
    void offer(int by) override;
    void confirm() override;
    void cancel() override;

    bool contains(Vec2 contentPoint) const override;
    TypingArea area() const override;

private:
    TextFields& fields_;
    std::shared_ptr<Button> button_;
    std::shared_ptr<Text> label_;
    TextFieldOptions options_;
    TextEditing editing_;
    std::string prefix_;
    std::string shownText_;  // the text as shown when it does not edit

    void updateLabel();
};

}  // namespace engine
