#pragma once
// The proof marks on the pack screens: the list row's "N / M proven", the grid's mark on
// each proven level (both in the dump's objects), and a redraw when a check finishes.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/timers.h"
#include "engine/scene/display.h"
#include "game/kit/game_context.h"
#include "game/levels/level_pack.h"

namespace game {

// "N / M proven", "checking proofs" while the pack's check runs, or empty in a game
// without marks.
std::string provenLine(GameContext& ctx, const std::shared_ptr<const LevelPack>& pack);
// Whether level `place` of the pack is known to be proven.
bool isShownProven(GameContext& ctx, const std::shared_ptr<const LevelPack>& pack, int place);
inline constexpr const char* kProvenMarkImage = "proven-mark.png";
// The mark over a proven level's tile at `tileAt`.
void addProvenMark(GameContext& ctx, engine::Group& group, engine::Vec2 tileAt);

// While it lives, calls `redraw` in the frame after a check running in the background ends.
class ProofRedraw {
public:
    ProofRedraw(GameContext& ctx, std::function<void()> redraw);
    ~ProofRedraw();
    ProofRedraw(const ProofRedraw&) = delete;
    ProofRedraw& operator=(const ProofRedraw&) = delete;

private:
    GameContext& ctx_;
    engine::TimerId timer_ = engine::kNoTimer;
};

}  // namespace game
