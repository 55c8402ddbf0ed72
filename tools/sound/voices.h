#pragma once
// The voices of the game's sounds, shared by the tune and the effects so they belong together.
#include "synth.h"

namespace brimble::sound::voices {

// A soft mallet: the tune's melody and the jingles.
inline Voice mallet() {
    Voice v;
    v.partials = {1.0, 0.35, 0.12, 0.18, 0.05};
    v.envelope = {0.004, 0.25, 0.45, 0.08};
    v.brightnessDecay = 6;
    v.detune = 4;
    return v;
}

// A glassy bell for stars and sparkles.
inline Voice bell() {
    Voice v;
    v.partials = {1.0, 0.0, 0.45, 0.0, 0.25, 0.0, 0.12};
    v.envelope = {0.002, 0.5, 0.0, 0.05};
    v.brightnessDecay = 3;
    return v;
}

// A round bass.
inline Voice bass() {
    Voice v;
    v.partials = {1.0, 0.45, 0.12};
    v.envelope = {0.01, 0.2, 0.6, 0.06};
    v.brightnessDecay = 4;
    return v;
}

// Quiet plucked chord tones under the melody.
inline Voice pluck() {
    Voice v;
    v.partials = {1.0, 0.5, 0.3, 0.15};
    v.envelope = {0.003, 0.18, 0.0, 0.05};
    v.brightnessDecay = 10;
    return v;
}

// A warm brass-like tone for the fanfare and the sad phrase.
inline Voice horn() {
    Voice v;
    v.partials = {1.0, 0.6, 0.42, 0.3, 0.2, 0.12, 0.07};
    v.envelope = {0.03, 0.12, 0.75, 0.12};
    v.brightnessDecay = 0.8;
    v.vibratoDepth = 0.08;
    v.vibratoRate = 5.5;
    v.detune = 6;
    return v;
}

}  // namespace brimble::sound::voices
