#include "game/kit/sound.h"

#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/diagnostics.h"
#include "engine/platform/assets.h"
#include "game/kit/saved_game.h"

namespace game::anim {

std::optional<int> playSound(GameContext& ctx, engine::SoundId sound, int loops, std::optional<int> channel) {
    if (ctx.session.soundMute != 0) return std::nullopt;
    int played = ctx.engine.audio().play(sound, loops, channel.value_or(0));
    if (played == 0) return std::nullopt;
    return played;
}

}  // namespace game::anim

namespace game {
namespace {

struct SoundFile {
    engine::SoundId SoundHandles::*handle;
    const char* file;
};

constexpr std::array<SoundFile, 10> kSoundFiles{{
    {&SoundHandles::bgBackgroundSound, "background.mp3"},
    {&SoundHandles::bgTapSound, "button_click.mp3"},
    {&SoundHandles::collisionSound, "Box_hit.mp3"},
    {&SoundHandles::levelCompleteSound, "Level_Complete.mp3"},
    {&SoundHandles::levelFailedSound, "level_failed.mp3"},
    {&SoundHandles::highScoreSound, "EDhigh-scores.mp3"},
    {&SoundHandles::starSound, "star_sound.mp3"},
    {&SoundHandles::timerSound, "tic_tic_time_alert.mp3"},
    {&SoundHandles::explosionSound, "explosion.mp3"},
    {&SoundHandles::shapeRemoveSound, "shape_removed.mp3"},
}};

constexpr int kReservedChannels = 2;  // 1: music, 2: count-down tick

void storeSetting(GameContext& ctx, const char* member, int value) {
    updateGameData(ctx, [&](nlohmann::json& record) { record[member] = value; });
}

void startMusic(GameContext& ctx) {
    ctx.engine.audio().play(ctx.session.sounds.bgBackgroundSound, -1, anim::kMusicChannel);
    ctx.session.backgroundMusicChannel = anim::kMusicChannel;
}

}  // namespace

void ensureSoundsLoaded(GameContext& ctx) {
    if (ctx.session.soundsLoaded) return;
    auto& audio = ctx.engine.audio();
    audio.reserveChannels(kReservedChannels);
    for (const auto& entry : kSoundFiles) {
        // A sound that cannot be loaded is reported once, naming the file and the asset
        // directory; the game plays on without it rather than stopping the player.
        try {
            ctx.session.sounds.*entry.handle = audio.loadSound(entry.file);
        } catch (const engine::AssetError& error) {
            engine::Diagnostic() << error.what();
            ctx.session.sounds.*entry.handle = engine::kNoSound;
        }
    }
    ctx.session.soundsLoaded = true;
}

bool isMusicOn(const SessionState& session) { return session.musicMute == 0 || session.musicMute == 2; }
bool isSoundOn(const SessionState& session) { return session.soundMute == 0; }

void startMusicIfOn(GameContext& ctx) {
    if (isMusicOn(ctx.session) && !ctx.session.backgroundMusicChannel) startMusic(ctx);
}

void switchMusic(GameContext& ctx) {
    anim::playSound(ctx, ctx.session.sounds.bgTapSound, 0);
    if (isMusicOn(ctx.session)) {
        ctx.session.musicMute = 1;
        ctx.engine.audio().stop(anim::kMusicChannel);
        ctx.session.backgroundMusicChannel.reset();
    } else {
        ctx.session.musicMute = 2;
        startMusic(ctx);
    }
    storeSetting(ctx, "musicMute", ctx.session.musicMute);
}

void switchSound(GameContext& ctx) {
    // The click comes before the change: switching effects off clicks, switching them on is silent.
    anim::playSound(ctx, ctx.session.sounds.bgTapSound, 0);
    ctx.session.soundMute = ctx.session.soundMute == 0 ? 1 : 0;
    // Effects off also silences the count-down tick, the one effect that loops: else a
    // level paused during its count-down would resume the tick after the switch.
    if (ctx.session.soundMute != 0) ctx.engine.audio().stop(anim::kTickChannel);
    storeSetting(ctx, "soundMute", ctx.session.soundMute);
}

}  // namespace game
