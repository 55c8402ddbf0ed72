/*
 * Gathers the two length limits, the preset names and the confirm callback into one set of
 * options, then builds the text field from them. The caller owns the result; button, label and
 * callback are moved into it.
 */
#include "game/menus/level_name_field.h"

#include <utility>

#include "engine/ui/ui.h"
#include "game/levels/level_edits.h"
#include "game/levels/level_json.h"

namespace game {

std::unique_ptr<engine::TextField> makeLevelNameField(GameContext& ctx, engine::ButtonPtr button,
                                                      engine::TextPtr label,
                                                      std::function<void(const std::string& name)> onConfirm) {
    engine::TextFieldOptions options{{kLevelNameCharacters, kLongestLevelName}, presetLevelNames(), std::move(onConfirm)};
    return std::make_unique<engine::TextField>(ctx.ui.textFields(), std::move(button), std::move(label),
                                               std::move(options));
}

}  // namespace game
