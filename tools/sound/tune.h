#pragma once
#include "synth.h"

namespace brimble::sound {

// The background tune: a whole number of bars that loops without a seam.
Buffer renderTune();

}  // namespace brimble::sound
