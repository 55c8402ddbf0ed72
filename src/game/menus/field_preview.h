#pragma once
// The level editor's small picture of a level's field: the field's backdrop in a frame, the
// base at its width and the target and bottom lines at their heights, each line with a grip
// (target at the left end, bottom at the right). A touch that goes down near a line drags
// it; the line follows the finger within where it may lie, the owner told at each move the
// height it would land on, and on release where the finger left it (in field units) to set
// it there. A touch elsewhere is not taken.
// The keys and the focus ring never reach the picture: the -/+ buttons move the lines for them.
#include <functional>
#include <memory>
#include <optional>

#include "engine/scene/display.h"
#include "engine/scene/input.h"
#include "game/kit/game_context.h"
#include "game/levels/level_edits.h"
#include "game/levels/level_row.h"

namespace game {

class FieldPreview {
public:
    using LineHandler = std::function<void(LevelLine line, float fieldY)>;
    struct Handlers {
        LineHandler moved;    // the allowed whole-unit height the dragged line would land on
        LineHandler dropped;  // where the finger let the line go
    };
    // The picture's frame centred at (x, y); the field drawn at `scale` of its size.
    FieldPreview(GameContext& ctx, engine::Group& parent, float x, float y, float scale, Handlers handlers);

    // Draws `row`'s base and lines; a drag in progress is given up (the touch let go).
    void show(const LevelRow& row);

    // Where a field height shows on the screen, and back (content units).
    float screenY(float fieldY) const;
    float fieldY(float screenY) const;

private:
    GameContext& ctx_;
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Image> base_, targetLine_, bottomLine_, targetHandle_, bottomHandle_;
    float left_ = 0, top_ = 0, scale_ = 1;
    Handlers handlers_;
    LevelRow row_;
    struct Drag {
        LevelLine line;
        float grabOffset;  // the finger's distance below the line when it went down
    };
    std::optional<Drag> drag_;

    bool handleTouch(const engine::TouchEvent& event);
    std::optional<LevelLine> lineNear(float x, float y) const;
    void endDrag();
    float draggedFieldY(float touchY) const;
    void placeLine(LevelLine line, float fieldY);
};

}  // namespace game
