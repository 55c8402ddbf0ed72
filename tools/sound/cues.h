#pragma once
#include "../catalogue/asset_catalogue.h"
#include "synth.h"

namespace brimble::sound {

// The finished sound of a cue, level-matched: effects at one loudness, the music under them.
Buffer renderCue(assets::Cue cue);

}  // namespace brimble::sound
