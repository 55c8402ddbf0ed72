#pragma once
// The level editor's changes not saved yet, kept in DATA-DIR/my-levels-draft.json after
// each change, so that a quit, a closed window or a crash loses none of them: the editor
// opens on the draft the next time, and SAVE or leaving without saving removes it. The
// draft lies outside the levels folder, so it is never taken for a pack.
#include <filesystem>
#include <optional>

#include "game/levels/level_pack.h"

namespace game {

inline constexpr const char* kEditorDraftFile = "my-levels-draft.json";

std::filesystem::path editorDraftFile(const std::filesystem::path& dataDir);

// Writes the pack as the draft, atomically; false when it cannot.
bool keepEditorDraft(const std::filesystem::path& dataDir, const LevelPack& pack);

struct EditorDraftRead {
    std::optional<LevelPack> pack;  // the draft, when there is a sound one
    bool damaged = false;           // there was one that does not read: it is kept as ".damaged"
};

EditorDraftRead readEditorDraft(const std::filesystem::path& dataDir);
void dropEditorDraft(const std::filesystem::path& dataDir);

}  // namespace game
