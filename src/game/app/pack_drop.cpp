/*
 * Sorts a dropped file into one of four outcomes: refused as faulty, refused as an id the game
 * itself owns, written at once, or written after the player agrees. checkImport supplies the
 * facts, and both writing paths end in writeAndTell, which reports the result in an alert.
 */
#include "game/app/pack_drop.h"

#include "engine/base/diagnostics.h"
#include "engine/platform/storage.h"
#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "game/kit/pack_import.h"

namespace game {
namespace {

// Alert buttons count from 1 in the order listed, so this is tied to "Replace" standing first.
constexpr int kReplaceButton = 1;

void writeAndTell(GameContext& ctx, const std::filesystem::path& file, const LevelPack& pack) {
    const auto target = writeImport(file, pack, ctx.engine.storage().documentsDir());
    if (!target) {
        ctx.ui.alerts().show("Not Imported", "The level pack could not be written.", {"OK"});
        return;
    }
    ctx.ui.alerts().show("Imported", "\"" + pack.name + "\" is in More Levels now.", {"OK"});
}

}  // namespace

void importDroppedPack(GameContext& ctx, const std::filesystem::path& assetDir, const std::filesystem::path& file) {
    ImportCheck check = checkImport(file, ctx.engine.storage().documentsDir(), assetDir);
    for (const std::string& fault : check.faults) engine::Diagnostic() << fault;
    if (!check.pack) {
        ctx.ui.alerts().show("Not Imported", check.faults.empty() ? "It is no level pack." : check.faults.front(), {"OK"});
        return;
    }
    // Tested before the plain write, so reaching the question below means the taken id lies in the
    // player's folder.
    if (check.taken && !check.takenInPlayerFolder) {
        ctx.ui.alerts().show("Not Imported", "A level pack of the id \"" + check.pack->id + "\" comes with the game.",
                             {"OK"});
        return;
    }
    if (!check.taken) {
        writeAndTell(ctx, file, *check.pack);
        return;
    }
    // The answer may come after this function has returned, so file and pack are captured as
    // copies.
    ctx.ui.alerts().show("Replace?", "You have a level pack of the id \"" + check.pack->id + "\". Replace it with \"" +
                                         check.pack->name + "\"?",
                         {"Replace", "Cancel"}, [&ctx, file, pack = *check.pack](int button) {
                             if (button == kReplaceButton) writeAndTell(ctx, file, pack);
                         });
}

void installPackDropHandler(GameContext& ctx, const std::filesystem::path& assetDir) {
    ctx.engine.setFileDropListener(
        [&ctx, assetDir](const std::string& path) { importDroppedPack(ctx, assetDir, path); });
}

}  // namespace game
