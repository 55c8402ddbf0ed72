/*
 * Feeds editing keys to the text field being edited, and stands aside when there is none or an
 * alert is open.
 */
#include "game/keys/text_field_keys.h"

#include "engine/ui/alerts.h"
#include "engine/ui/text_fields.h"
#include "engine/ui/ui.h"

namespace game {

bool keyIntoEditingField(GameContext& ctx, const engine::KeyPress& key) {
    engine::EditingField* field = ctx.ui.textFields().editing();
    if (!field || ctx.ui.alerts().any()) return false;
    if (key.is("Backspace")) {
        field->backspace();
    } else if (key.repeat || key.ctrl || key.alt) {
        // a held key's repeat means nothing but to Backspace
    } else if (key.is("Return") || key.is("Keypad Enter")) {
        field->confirm();
    } else if (key.is("Escape")) {
        field->cancel();
    } else if (key.is("Right") || key.is("Left")) {
        field->offer(key.is("Right") ? 1 : -1);
    }
    // Keys without a use here are taken too, so typing a P does not also pause.
    return true;
}

}  // namespace game
