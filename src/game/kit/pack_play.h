#pragma once
// The pack level being played, when it is one: the pack (shared, so a scene keeps it while
// it runs) and the level's place in it. The built-in levels' own scenes leave it unset.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "game/levels/level_pack.h"

namespace game {

inline constexpr const char* kPackLevelScene = "balance_packLevel";

// A try of a level from the editor. Each start of the level (a retry too) draws a fresh
// seed from the game's random numbers and plays from it, as a fresh game started on that
// seed would: a won try's inputs and its seed are then the level's proof.
struct EditorTry {
    std::string returnScene;  // the editor, where leaving the level leads
    std::uint64_t seed = 0;  // of the start being played
    bool unsavedBefore = false;  // the editor had changes not saved when the try began
    // The last won start's inputs, once a fresh game has replayed them to the win (checked
    // beside the results screen in the window): then they are the level's proof. No future
    // (not valid) until a start is won.
    std::shared_future<std::optional<LevelProof>> proof;
};

struct PackPlay {
    std::shared_ptr<const LevelPack> pack;
    int place = 1;  // from 1
    std::optional<EditorTry> editorTry;  // set while the editor's try is played

    const PackLevel& level() const { return pack->levels[static_cast<std::size_t>(place - 1)]; }
    // A try plays its one level: the results offer no next level.
    bool hasNext() const { return !editorTry && static_cast<std::size_t>(place) < pack->levels.size(); }
};

}  // namespace game
