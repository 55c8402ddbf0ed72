/*
 * Turns a text such as "abc:3" into ctx.packPlay by searching the shelf for the id; an empty
 * result means success, a string is the complaint.
 */
#include "game/app/pack_levels.h"

#include "game/kit/pack_shelf_access.h"

namespace game {

std::optional<std::string> choosePackLevel(GameContext& ctx, const std::string& idAndPlace) {
    // Splitting at the last colon lets an id contain colons: "a:b:3" gives id "a:b" and place 3.
    const auto colon = idAndPlace.rfind(':');
    const std::string id = idAndPlace.substr(0, colon);
    const int place = std::stoi(idAndPlace.substr(colon + 1));
    for (const ShelvedPack& entry : packShelf(ctx)) {
        if (!entry.pack || entry.pack->id != id) continue;
        if (static_cast<std::size_t>(place) > entry.pack->levels.size()) {
            return "the level pack \"" + id + "\" has no level " + std::to_string(place) + " (it has " +
                   std::to_string(entry.pack->levels.size()) + ")";
        }
        ctx.packPlay = PackPlay{entry.pack, place};
        return std::nullopt;
    }
    return "no level pack has the id \"" + id + "\"";
}

}  // namespace game
