#pragma once
// The three demonstrations of the help pages, shared with the hint scenes before levels 1
// and 2: their actors, built into a page group at page coordinates (x 0 to 320), and
// their timelines.
//
//   drag and stack: the hand drags a piece down to the floor, then a second one onto it;
//   automatic drop: a count-down from 5, then the waiting piece drops by itself;
//   blue removal:   two blue squares are stacked, then removed with a sound.
#include "game/demos/timeline.h"

namespace game::demos {

Actors addDragAndStackActors(GameContext& ctx, engine::Group& page);
Actors addAutoDropActors(GameContext& ctx, engine::Group& page);
Actors addBlueRemovalActors(GameContext& ctx, engine::Group& page);

// Cycle lengths, from the start of one cycle to the start of the next.
inline constexpr double kDragAndStackCycleMs = 9050;
inline constexpr double kAutoDropCycleMs = 8000;
inline constexpr double kBlueRemovalCycleMs = 9550;

Timeline dragAndStackTimeline();
Timeline autoDropTimeline();
Timeline blueRemovalTimeline();

// The hand that demonstrates every gesture.
engine::ImagePtr addHand(GameContext& ctx, engine::Group& page, float x, float y);

}  // namespace game::demos
