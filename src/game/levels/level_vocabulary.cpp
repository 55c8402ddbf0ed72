/*
 * Keeps two fixed word lists, built at first use and returned by const reference, so callers share
 * one copy in an order that does not change.
 */
#include "game/levels/level_vocabulary.h"

namespace game {

const std::vector<std::string>& gateImageNames() {
    static const std::vector<std::string> names = {"level-1-instration.png", "level-3-text.png", "level-5-text.png",
                                                   "level-11-text.png", "level-12-text.png"};
    return names;
}

const std::vector<std::string>& hintSceneNames() {
    static const std::vector<std::string> names = {"level1Hint", "level2Hint", "level5Hint", "level12Hint"};
    return names;
}

}  // namespace game
