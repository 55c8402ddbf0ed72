#pragma once
// The level packs' two screens: the list of packs ("More levels", from the main menu) and
// a pack's level grid, fifteen levels a page. Each builds its page in place, so paging keeps
// the scene.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/kit/game_context.h"
#include "game/kit/key_targets.h"
#include "game/levels/pack_shelf.h"
#include "game/menus/proof_mark_view.h"

namespace game {

inline constexpr const char* kPackListScene = "balance_packs";
inline constexpr const char* kPackGridScene = "balance_packLevels";
inline constexpr int kPacksPerPage = 5;
inline constexpr int kLevelsPerPage = 15;

class PackListScene : public engine::Scene, public KeyTargets {
public:
    explicit PackListScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    engine::Button* buttonFor(KeyRole role) const override;

private:
    struct RowLine {
        std::shared_ptr<engine::Text> text;  // the row's proofs: "N / M proven"
        std::shared_ptr<const LevelPack> pack;
    };

    GameContext& ctx_;
    std::vector<ShelvedPack> shelf_;
    std::shared_ptr<engine::Group> page_;
    int pageIndex_ = 0;
    std::vector<RowLine> rowLines_;
    std::unique_ptr<ProofRedraw> proofRedraw_;

    void showProofs();

    void showPage(int index);
    void showPack(const ShelvedPack& entry, int slot, int index);
    void open(const ShelvedPack& entry);
};

class PackGridScene : public engine::Scene, public KeyTargets {
public:
    explicit PackGridScene(GameContext& ctx) : ctx_(ctx) {}
    void create() override;
    engine::Button* buttonFor(KeyRole role) const override;

private:
    GameContext& ctx_;
    std::shared_ptr<engine::Group> page_;
    std::shared_ptr<engine::Group> marks_;
    int pageIndex_ = 0;
    std::unique_ptr<ProofRedraw> proofRedraw_;

    void showPage(int index);
    void showProofs();
};

void registerPackScenes(GameContext& ctx);

}  // namespace game
