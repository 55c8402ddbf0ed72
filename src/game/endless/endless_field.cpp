#include "game/endless/endless_field.h"

namespace game::endless {
namespace {

LevelRow buildField() {
    LevelRow field;
    field.number = 0;
    field.pool = {"2", "3", "4", "5", "6", "7", "n1", "n2", "n3", "n4", "n5", "1"};
    field.bottomLineOffset = 210;  // the drop line at screen y 270, above the stack's top
    field.targetLineOffset = 0;    // the goal line is the run's own
    field.baseWidth = 210;
    field.baseOutline = baseOutlineForWidth(field.baseWidth);
    return field;
}

}  // namespace

const LevelRow& endlessField() {
    static const LevelRow field = buildField();
    return field;
}

const LevelRow& endlessFieldWithBlueSquares() {
    static const LevelRow field = [] {
        LevelRow withBlue = buildField();
        withBlue.blueSquares = BlueSquareForm::marking;
        return withBlue;
    }();
    return field;
}

}  // namespace game::endless
