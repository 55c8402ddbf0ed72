/*
 * Plays a sound unless effects are muted; nothing comes back when muted or when the engine answers
 * 0.
 */
#include "game/shell/sound.h"

namespace game::anim {

std::optional<int> playSound(GameContext& ctx, engine::SoundId sound, int loops, std::optional<int> channel) {
    if (ctx.session.soundMute != 0) return std::nullopt;
    int played = ctx.engine.audio().play(sound, loops, channel.value_or(0));
    if (played == 0) return std::nullopt;
    return played;
}

}  // namespace game::anim
