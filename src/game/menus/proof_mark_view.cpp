/*
 * Turns the proof checker's results into a row's text or a tile's badge, and polls for news so
 * that a screen can redraw them. Without a checker the text is empty and no badge shows.
 */
#include "game/menus/proof_mark_view.h"

#include <optional>
#include <utility>

#include "engine/core/engine.h"
#include "game/kit/proof_marks.h"

namespace game {
namespace {

constexpr engine::Vec2 kMarkSize{56, 16};
constexpr float kMarkAbove = 22;  // from the tile's centre: the badge sits on the tile's top edge
constexpr double kRedrawPollMs = 100;

}  // namespace

std::string provenLine(GameContext& ctx, const std::shared_ptr<const LevelPack>& pack) {
    if (!ctx.proofMarks || !pack) return {};
    const std::optional<PackProofs> proofs = ctx.proofMarks->marksOf(pack);
    // No result yet for this pack, which is different from a result with zero proven levels.
    if (!proofs) return "checking proofs";
    return std::to_string(proofs->provenCount()) + " / " + std::to_string(pack->levels.size()) + " proven";
}

bool isShownProven(GameContext& ctx, const std::shared_ptr<const LevelPack>& pack, int place) {
    if (!ctx.proofMarks || !pack || place < 1) return false;
    const std::optional<PackProofs> proofs = ctx.proofMarks->marksOf(pack);
    // Places start at 1 and the vector at 0, so place 3 reads proven[2]; a place beyond the
    // results counts as unproven.
    return proofs && static_cast<std::size_t>(place) <= proofs->proven.size() &&
           proofs->proven[static_cast<std::size_t>(place - 1)];
}

void addProvenMark(GameContext& ctx, engine::Group& group, engine::Vec2 tileAt) {
    ctx.engine.newImage(group, kProvenMarkImage, kMarkSize.x, kMarkSize.y, tileAt.x, tileAt.y - kMarkAbove);
}

ProofRedraw::ProofRedraw(GameContext& ctx, std::function<void()> redraw) : ctx_(ctx) {
    // Polling is needed only when proofs are worked out in the background.
    if (!ctx.proofMarks || !ctx.proofMarks->inBackground()) return;
    std::shared_ptr<ProofMarks> marks = ctx.proofMarks;
    timer_ = ctx.engine.timers().start(
        kRedrawPollMs, [marks, redraw = std::move(redraw)](engine::TimerEvent&) {
            if (marks->takeNews()) redraw();
        }, 0);
}

// The redraw callback uses the owning scene, so the timer must not outlive it.
ProofRedraw::~ProofRedraw() {
    if (timer_ != engine::kNoTimer) ctx_.engine.timers().cancel(timer_);
}

}  // namespace game
