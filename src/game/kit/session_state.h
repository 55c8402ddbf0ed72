#pragma once
// The values that live for the whole run and that several scenes read or write. Nothing
// here is saved by itself; the saved state lives in the data directory.
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/scene/display.h"

namespace game {

// The ten sounds, loaded once per run at the first menu build.
struct SoundHandles {
    engine::SoundId bgBackgroundSound = engine::kNoSound;  // "background.mp3"
    engine::SoundId bgTapSound = engine::kNoSound;         // "button_click.mp3"
    engine::SoundId collisionSound = engine::kNoSound;     // "Box_hit.mp3"
    engine::SoundId levelCompleteSound = engine::kNoSound; // "Level_Complete.mp3"
    engine::SoundId levelFailedSound = engine::kNoSound;   // "level_failed.mp3"
    engine::SoundId highScoreSound = engine::kNoSound;     // "EDhigh-scores.mp3"
    engine::SoundId starSound = engine::kNoSound;          // "star_sound.mp3"
    engine::SoundId timerSound = engine::kNoSound;         // "tic_tic_time_alert.mp3"
    engine::SoundId explosionSound = engine::kNoSound;     // "explosion.mp3"
    engine::SoundId shapeRemoveSound = engine::kNoSound;   // "shape_removed.mp3"
};

// Unset values are empty optionals: a test for 0 or 1 finds neither.
struct SessionState {
    std::string font = "DroidSans-Bold";
    std::optional<int> internet;
    int loadGame = 1;
    int buttonActive = 0;
    int currentLevel = 0;
    std::optional<int> gameMode;
    std::optional<int> mainLevel;
    int seconds = 0;
    int minutes = 1;
    int savedObjects = 0;
    int soundMute = 0;
    int musicMute = 0;
    std::optional<int> backgroundMusicChannel;
    std::optional<int> rateUsSession;
    std::optional<int> continuous3LevelCompletes;
    std::optional<int> popUpFlag;
    int displayBanner = 1;
    int spotadFlag = 1;
    int adgenerated = 0;
    engine::ImagePtr spotImage;            // on the stage, outside every scene
    std::optional<std::string> spotadUrl;
    bool soundsLoaded = false;
    SoundHandles sounds;
    bool appEventHandlerInstalled = false;  // the menu installs the one handler once per run
};

}  // namespace game
