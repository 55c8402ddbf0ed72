#include "game/menus/field_preview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/content_size.h"
#include "game/levels/base_placement.h"

namespace game {
namespace {

constexpr float kFrameEdge = 4;                  // the frame's width round the field
constexpr float kHandleWidth = 24, kHandleHeight = 16;
constexpr float kLineThickness = 2;
constexpr float kHeldGripScale = 1.25f;  // a grip held by the finger shows a little larger
// How far from a line (screen units, above or below) a touch still takes it: more than the
// grip's half height, less than the closest the two lines come (30 field units apart).
constexpr float kHitBand = 10;

}  // namespace

FieldPreview::FieldPreview(GameContext& ctx, engine::Group& parent, float x, float y, float scale, Handlers handlers)
    : ctx_(ctx), scale_(scale), handlers_(std::move(handlers)) {
    auto& e = ctx_.engine;
    const float width = kContentWidth * scale, height = kContentHeight * scale;
    left_ = x - width / 2;
    top_ = y - height / 2;
    group_ = e.newGroup(parent);
    group_->name = "fieldPreview";
    e.newImage(*group_, "editor-field.png", width + 2 * kFrameEdge, height + 2 * kFrameEdge, x, y);
    e.newImage(*group_, "back.png", width, height, x, y);
    base_ = e.newImage(*group_, "base-box.png", 0, kBaseHeight * scale, x, screenY(kContentHeight - kBaseOffsetFromBottom));
    targetLine_ = e.newImage(*group_, "line.png", width, kLineThickness, x, 0);
    bottomLine_ = e.newImage(*group_, "line.png", width, kLineThickness, x, 0);
    targetHandle_ = e.newImage(*group_, "target-handle.png", kHandleWidth, kHandleHeight, left_ + kHandleWidth / 2 + 2, 0);
    bottomHandle_ = e.newImage(*group_, "bottom-handle.png", kHandleWidth, kHandleHeight, left_ + width - kHandleWidth / 2 - 2, 0);
    targetHandle_->name = "targetLineHandle";
    bottomHandle_->name = "bottomLineHandle";
    // On the group, not on an image: the focus ring passes a group's listener by, and a
    // group hears a touch only where one of its pictures lies.
    group_->onTouch = [this](const engine::TouchEvent& event) { return handleTouch(event); };
}

float FieldPreview::screenY(float fieldY) const { return top_ + fieldY * scale_; }
float FieldPreview::fieldY(float screenY) const { return (screenY - top_) / scale_; }

void FieldPreview::show(const LevelRow& row) {
    row_ = row;
    endDrag();
    base_->width = row.baseWidth * scale_;
    placeLine(LevelLine::target, row.targetLineY());
    placeLine(LevelLine::bottom, row.bottomLineY());
}

void FieldPreview::placeLine(LevelLine line, float fieldY) {
    const float y = screenY(fieldY);
    (line == LevelLine::target ? targetLine_ : bottomLine_)->y = y;
    (line == LevelLine::target ? targetHandle_ : bottomHandle_)->y = y;
}

std::optional<LevelLine> FieldPreview::lineNear(float x, float y) const {
    const float right = left_ + kContentWidth * scale_;
    if (x < left_ - kFrameEdge || x > right + kFrameEdge) return std::nullopt;
    const float toTarget = std::abs(y - screenY(row_.targetLineY()));
    const float toBottom = std::abs(y - screenY(row_.bottomLineY()));
    if (std::min(toTarget, toBottom) > kHitBand) return std::nullopt;
    if (toTarget != toBottom) return toTarget < toBottom ? LevelLine::target : LevelLine::bottom;
    // Just between the two: the grip on the finger's side (target left, bottom right).
    return x < (left_ + right) / 2 ? LevelLine::target : LevelLine::bottom;
}

void FieldPreview::endDrag() {
    engine::Input& input = ctx_.engine.input();
    if (drag_ && input.focus() == group_.get()) input.setFocus(nullptr);
    drag_.reset();
    for (const auto& grip : {targetHandle_, bottomHandle_}) grip->xScale = grip->yScale = 1;
}

float FieldPreview::draggedFieldY(float touchY) const { return fieldY(touchY - drag_->grabOffset); }

bool FieldPreview::handleTouch(const engine::TouchEvent& event) {
    switch (event.phase) {
        case engine::TouchPhase::began: {
            const std::optional<LevelLine> line = lineNear(event.x, event.y);
            if (!line) return false;
            drag_ = Drag{*line, event.y - screenY(lineY(row_, *line))};
            const auto& grip = *line == LevelLine::target ? targetHandle_ : bottomHandle_;
            grip->xScale = grip->yScale = kHeldGripScale;
            ctx_.engine.input().setFocus(group_.get());
            return true;
        }
        case engine::TouchPhase::moved: {
            if (!drag_) return false;
            const LineBounds bounds = lineBounds(row_, drag_->line);
            const float shown = std::clamp(draggedFieldY(event.y), bounds.top, std::max(bounds.top, bounds.bottom));
            placeLine(drag_->line, shown);
            if (handlers_.moved) handlers_.moved(drag_->line, landingY(row_, drag_->line, shown));
            return true;
        }
        case engine::TouchPhase::ended: {
            if (!drag_) return false;
            const Drag done = *drag_;
            const float landedAt = draggedFieldY(event.y);
            show(row_);  // the owner shows the level as it stands after the drop
            if (handlers_.dropped) handlers_.dropped(done.line, landedAt);
            return true;
        }
        case engine::TouchPhase::cancelled:
            if (!drag_) return false;
            show(row_);  // the line back where it was
            return true;
    }
    return false;
}

}  // namespace game
