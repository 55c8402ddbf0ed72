// Dragging the waiting piece (and carried field objects such as the bomb) and dropping it,
// by release or by the auto-drop timer.
#include "game/play/level_scene.h"
#include "engine/ui/ui.h"
#include "engine/ui/focus_navigator.h"

#include <any>

namespace game {

void LevelScene::attachPieceTouch(const PiecePtr& piece) {
    std::weak_ptr<Piece> weak = piece;
    piece->view->onTouch = [this, weak](const engine::TouchEvent& event) {
        PiecePtr p = weak.lock();
        return p ? onTouch(p, event, false, {}) : false;
    };
}

void LevelScene::attachCarriedDragHandler(const PiecePtr& object, std::function<void(const PiecePtr&)> onRelease) {
    keyDraggable_.push_back(object->view);  // the keys drag it as they drag the waiting piece
    std::weak_ptr<Piece> weak = object;
    object->view->onTouch = [this, weak, onRelease = std::move(onRelease)](const engine::TouchEvent& event) {
        PiecePtr p = weak.lock();
        return p ? onTouch(p, event, true, onRelease) : false;
    };
}

void LevelScene::detachTouchHandler(const PiecePtr& object) {
    if (object && object->view) object->view->onTouch = nullptr;
}

bool LevelScene::onTouch(const PiecePtr& piece, const engine::TouchEvent& event, bool carried,
                         const std::function<void(const PiecePtr&)>& onRelease) {
    // The drag works where the piece shows, as the finger does: the field under it may be
    // seen through a camera.
    engine::DisplayObject& view = *piece->view;
    const engine::Vec2 size{view.width, view.height};
    const engine::Vec2 touch{event.x, event.y};
    const engine::Vec2 shown = view.contentPosition();
    switch (event.phase) {
        case engine::TouchPhase::began: {
            if (!carried) {
                // Every touch-down gives the player the whole delay again.
                startAutoDrop(piece);
                if (!row_.keepsNotMadePhysicsUntilDrop) piece->notMadePhysicsFlag = 0;
                piece->myName = "shape";
            }
            engine().input().setFocus(&view);
            // The offset is taken from the jump to the finger, before the piece is held on
            // the screen: a piece grabbed at the edge then follows the finger's x itself.
            piece->isFocus = true;
            piece->x0 = 0;
            piece->y0 = size.y * 0.5f;
            placeShownAt(view, rules::touchDownPosition(touch, size));
            return true;
        }
        case engine::TouchPhase::moved: {
            if (!piece->isFocus) return true;
            rules::DragMove move = rules::dragMove(shown, size, touch, {piece->x0, piece->y0},
                                                   row_.bottomLineY(), row_.dragLift);
            if (move.moved) {
                placeShownAt(view, move.position);
            } else if (move.releaseFocus) {
                releaseFocus();
                piece->isFocus = false;
            }
            return true;
        }
        case engine::TouchPhase::cancelled:
            if (!row_.cancelledTouchDrops) return true;
            [[fallthrough]];
        case engine::TouchPhase::ended:
            if (!piece->isFocus) return true;
            if (carried) {
                releaseFocus();
                piece->isFocus = false;
                if (onRelease) onRelease(piece);
            } else {
                drop(piece);
            }
            return true;
    }
    return true;
}

void LevelScene::placeShownAt(engine::DisplayObject& view, engine::Vec2 shown) {
    const engine::Vec2 at = view.parentPointOf(shown);
    view.x = at.x;
    view.y = at.y;
}

void LevelScene::startAutoDrop(const PiecePtr& piece) {
    cancelTimer(autoDropTimer_);
    autoDropTimer_ = scope().timer(
        dropDelayMs(),
        [this](engine::TimerEvent& event) {
            auto* carried = event.payload ? std::any_cast<std::weak_ptr<Piece>>(event.payload) : nullptr;
            PiecePtr piece = carried ? carried->lock() : nullptr;
            if (event.id == autoDropTimer_) autoDropTimer_ = engine::kNoTimer;
            if (piece) drop(piece);
        },
        1, std::any(std::weak_ptr<Piece>(piece)));
}

// By release, or by the auto-drop timer: a piece the player is still dragging then drops
// where it is held, and one never touched drops from the spawn point with no myName.
void LevelScene::drop(const PiecePtr& piece) {
    if (piece->body != engine::kNoBody) return;  // a piece is dropped once
    cancelTimer(autoDropTimer_);
    // Only the piece's own hold is let go of: a bomb the player drags meanwhile stays held.
    if (engine().input().focus() == piece->view.get()) releaseFocus();
    piece->isFocus = false;
    piece->view->onTouch = nullptr;
    offerNextPiece();
    if (waiting_) ctx_.ui.focus().handOver(piece->view.get(), waiting_->view.get());
    giveBody(piece);
    // A touched piece cleared it at touch-down already, but in the levels that keep it
    // until the drop.
    piece->notMadePhysicsFlag = 0;
}

void LevelScene::giveBody(const PiecePtr& piece) {
    addFieldObject(piece, pieceBodySpec(physicsEntries_, piece->image));
    piece->storingY = piece->view->y;
    piece->collisionFlag = 0;
    piece->countingHeightFlag = 0;
    attachCollisionHandler(piece);
}

}  // namespace game
