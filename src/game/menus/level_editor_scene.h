#pragma once
// The level editor: the player's own pack ("My levels") one level at a time. A row picks
// the level (previous, next) and adds, deletes (after asking), and moves it; below it a
// picture of the level's field, whose lines a finger drags, and the controls that change
// the chosen level within the checks a pack is read with. SAVE writes the pack atomically;
// leaving with changes not saved asks first, and until then each change is kept in a draft
// that the next opening takes back if the game ended. The dump's `editor` section shows the
// level.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text_field.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"
#include "game/levels/level_edits.h"
#include "game/levels/level_pack.h"
#include "game/menus/field_preview.h"
#include "game/menus/my_levels_entry.h"

namespace game {

// Whether the chosen level holds a proof, which a won try gives it and any edit takes away.
inline constexpr const char* kDraftBackMessage =
    "Your changes not saved when the game last ended are back: SAVE keeps them.";
inline constexpr const char* kDamagedDraftMessage =
    "Your changes not saved when the game last ended could not be read; they are kept in "
    "my-levels-draft.json.damaged beside the saves.";
inline constexpr const char* kProvenLevelLabel = "Proven: a won try is kept with it";
inline constexpr const char* kUnprovenLevelLabel = "Not proven yet: win a try to prove it";

class LevelEditorScene : public engine::Scene, public KeyTargets {
public:
    explicit LevelEditorScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    void unloadMe() override;
    engine::Button* buttonFor(KeyRole role) const override;

private:
    GameContext& ctx_;
    LevelPack pack_;
    std::optional<std::string> fileFault_;
    std::size_t chosen_ = 0;
    bool unsaved_ = false;
    bool draftFailureTold_ = false;
    std::unique_ptr<FieldPreview> preview_;
    std::shared_ptr<bool> dumpToken_;  // the dump's section writes the editor only while it lives
    std::map<std::string, std::shared_ptr<engine::Text>> labels_;
    std::map<std::string, engine::ButtonPtr> shapeButtons_;
    std::unique_ptr<engine::TextField> nameField_;

    std::filesystem::path dataDir() const;
    PackLevel& level() { return pack_.levels[chosen_]; }
    engine::ButtonPtr addControl(const std::string& id, const std::string& label, float x, float y, float width,
                    std::function<void()> action);
    void addEditButtons();
    void addShapeButtons();
    void addFieldPreview();
    void showInDump();
    void showLineLabel(LevelLine line, float fieldY);
    void dropLine(LevelLine line, float fieldY);
    void refresh();
    void edit(LevelEdit change);
    void rename(const std::string& name);
    void choose(int by);
    void addLevel();
    void askDelete();
    void move(int by);
    void save();
    void tryLevel();
    void changed();
    void takeBackDraft();
    bool takeBackTriedPack();
    void leave();
};

void registerLevelEditorScene(GameContext& ctx);

}  // namespace game
