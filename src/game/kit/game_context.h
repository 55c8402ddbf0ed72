#pragma once
// The one context through which game code reaches the engine, the session values, the
// link settings and the game's own service clients. Owned by the application; scenes
// get a reference when they are built. No hidden globals.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "game/kit/best_run_hooks.h"
#include "game/kit/link_settings.h"
#include "game/kit/pack_play.h"
#include "game/kit/session_state.h"
#include "game/storage/save_ledger.h"

namespace engine {
class Ui;  // ui/ui.h: the alerts and the focus ring
}

namespace game {

class LevelRecords;      // storage/level_records.h
class HighScores;        // storage/high_scores.h
class AdvertClient;      // promotion/advert_client.h
class SocialClient;      // promotion/social_client.h
class ProofMarks;        // kit/proof_marks.h

struct GameContext {
    engine::Engine& engine;
    engine::Ui& ui;
    SessionState session;
    LinkSettings links;
    std::shared_ptr<LevelRecords> records;    // the connection `anim` keeps to "data.db"
    std::shared_ptr<HighScores> highScores;   // the endless run's table in "data.db"
    // The daily challenge's UTC date ("2026-12-25") for the whole run: the start's, or a
    // replay's recorded one. Unset: the day is worked out when asked.
    std::optional<std::string> dailyDay;
    // What this run has done to its saves: copies of damaged files kept, failures told.
    std::shared_ptr<SaveLedger> saveLedger = std::make_shared<SaveLedger>();
    std::shared_ptr<AdvertClient> adverts;
    std::shared_ptr<SocialClient> social;
    // Where user secrets live (the social network's access token): the user's own settings
    // file, outside the repository. Empty: none.
    std::filesystem::path userSecretsFile;
    // Whether the connectivity check waits for its answer (headless) or runs beside play
    // (the window); a replay checks the way its recording did.
    bool connectivityCheckWaits;
    // The best runs: recorded from a level's start, kept when won, watched from the grid.
    BestRunHooks bestRuns;
    // The pack level that kPackLevelScene plays; unset while a built-in level is played.
    std::optional<PackPlay> packPlay;
    // The failed pack files already said on stderr in this run.
    std::set<std::string> toldPackFaults;
    // Which pack levels are proven; unset (no marks shown) in a game that replays a proof.
    std::shared_ptr<ProofMarks> proofMarks;

    GameContext(engine::Engine& e, engine::Ui& u) : engine(e), ui(u), connectivityCheckWaits(e.headless()) {}
};

}  // namespace game
