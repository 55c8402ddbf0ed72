/*
 * Fills the context's empty advert client on first use; later calls return the same object.
 */
#include "game/promotion/advert_client.h"

#include "game/kit/game_context.h"

namespace game {

AdvertClient& advertClient(GameContext& ctx) {
    if (!ctx.adverts) ctx.adverts = std::make_shared<SubstituteAdvertClient>();
    return *ctx.adverts;
}

}  // namespace game
