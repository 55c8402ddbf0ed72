#pragma once
// The pack level being played, when it is one: the pack (shared, so a scene keeps it while
// it runs) and the level's place in it. The built-in levels' own scenes leave it unset.
#include <memory>
#include <string>

#include "game/levels/level_pack.h"

namespace game {

inline constexpr const char* kPackLevelScene = "balance_packLevel";

struct PackPlay {
    std::shared_ptr<const LevelPack> pack;
    int place = 1;  // from 1
    std::string returnScene;  // where leaving the level leads (the editor after a try); empty: the menus

    const PackLevel& level() const { return pack->levels[static_cast<std::size_t>(place - 1)]; }
    bool hasNext() const { return static_cast<std::size_t>(place) < pack->levels.size(); }
};

}  // namespace game
