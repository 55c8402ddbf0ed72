/*
 * Stores, reads back and removes a single draft file, whose path comes from editorDraftFile
 * throughout, and tells a missing draft from a damaged one.
 */
#include "game/menus/editor_draft.h"

#include <string>
#include <system_error>

#include "game/levels/pack_file.h"
#include "game/menus/my_levels_file.h"
#include "game/storage/game_data.h"

namespace game {

std::filesystem::path editorDraftFile(const std::filesystem::path& dataDir) { return dataDir / kEditorDraftFile; }

bool keepEditorDraft(const std::filesystem::path& dataDir, const LevelPack& pack) {
    return writeNumberedPack(editorDraftFile(dataDir), pack);
}

EditorDraftRead readEditorDraft(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = editorDraftFile(dataDir);
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as present;
    // readPackFile then refuses it and it is moved aside.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return {};
    PackRead read = readPackFile(file);
    if (read.pack) return {std::move(read.pack), false};
    // Moved aside, not removed: the next change would write over the player's bytes.
    std::filesystem::path aside = file;
    aside += kDamagedSuffix;
    // The result is damaged even if the rename fails.
    std::filesystem::rename(file, aside, error);
    return {std::nullopt, true};
}

void dropEditorDraft(const std::filesystem::path& dataDir) {
    std::error_code error;
    // A draft that is already gone is no error.
    std::filesystem::remove(editorDraftFile(dataDir), error);
}

}  // namespace game
