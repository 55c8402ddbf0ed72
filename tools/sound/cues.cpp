// The sound effects. Each is a short score of synthesiser events; all share the voices of
// the tune, and all are matched to one loudness.
#include "cues.h"

#include "tune.h"
#include "voices.h"

namespace brimble::sound {
namespace {

constexpr double kEffectRms = 0.2;   // about -14 dBFS over the loudest 50 ms
constexpr double kMusicRms = 0.09;   // about 7 dB under the effects

Buffer click() {
    Buffer out(samples(0.09));
    Noise noise(11);
    addNoiseBurst(out, 0, 0.02, 9000, 4000, 200, 0.5, noise);
    addSweep(out, 0, 0.06, 1900, 1300, 70, 0.8);
    return out;
}

Buffer boxHit() {
    Buffer out(samples(0.32));
    Noise noise(23);
    addSweep(out, 0, 0.3, 170, 70, 14, 1.0);
    addNoiseBurst(out, 0, 0.05, 3000, 600, 60, 0.6, noise);
    addSweep(out, 0, 0.12, 620, 560, 40, 0.35);  // the knock of a wooden box
    return out;
}

Buffer levelComplete() {
    Buffer out(samples(2.3));
    const Voice mallet = voices::mallet(), bell = voices::bell();
    const int rising[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) addNote(out, i * 0.12, 0.35, midiToHz(rising[i]), mallet, 0.5);
    for (int pitch : {72, 76, 79, 84}) addNote(out, 0.5, 1.7, midiToHz(pitch), mallet, 0.28);
    for (int i = 0; i < 5; ++i) addNote(out, 0.55 + i * 0.09, 0.9, midiToHz(96 + (i % 3) * 4), bell, 0.12);
    return out;
}

Buffer levelFailed() {
    Buffer out(samples(2.2));
    Voice horn = voices::horn();
    const int falling[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) addNote(out, i * 0.38, 0.36, midiToHz(falling[i]), horn, 0.5);
    horn.vibratoDepth = 0.35;
    horn.envelope.release = 0.5;
    addNote(out, 1.14, 1.0, midiToHz(64), horn, 0.55, false, midiToHz(62));
    return out;
}

Buffer highScore() {
    Buffer out(samples(2.5));
    const Voice horn = voices::horn(), bell = voices::bell();
    const double starts[] = {0, 0.14, 0.28, 0.42};
    const int pitches[] = {67, 67, 67, 72};
    const double lengths[] = {0.12, 0.12, 0.12, 0.3};
    for (int i = 0; i < 4; ++i) addNote(out, starts[i], lengths[i], midiToHz(pitches[i]), horn, 0.45);
    addNote(out, 0.76, 0.14, midiToHz(76), horn, 0.45);
    for (int pitch : {72, 76, 79, 84}) addNote(out, 0.92, 1.5, midiToHz(pitch), horn, 0.22);
    for (int i = 0; i < 6; ++i) addNote(out, 0.95 + i * 0.1, 0.8, midiToHz(91 + (i % 2) * 5), bell, 0.1);
    return out;
}

Buffer star() {
    Buffer out(samples(0.9));
    const Voice bell = voices::bell();
    addNote(out, 0, 0.8, midiToHz(88), bell, 0.5);
    addNote(out, 0.07, 0.8, midiToHz(95), bell, 0.45);
    addNote(out, 0.14, 0.7, midiToHz(100), bell, 0.25);
    return out;
}

// Two ticks a second; each has died away before the next, so the loop has no seam.
Buffer tick() {
    Buffer out(samples(1.0));
    Noise noise(37);
    for (int i = 0; i < 2; ++i) {
        const double at = i * 0.5;
        addSweep(out, at, 0.05, i == 0 ? 1800 : 1450, i == 0 ? 1700 : 1350, 90, 0.8);
        addNoiseBurst(out, at, 0.015, 8000, 5000, 300, 0.4, noise);
    }
    return out;
}

Buffer explosion() {
    Buffer out(samples(1.6));
    Noise noise(41);
    addNoiseBurst(out, 0, 1.6, 5000, 150, 2.6, 1.0, noise);
    addNoiseBurst(out, 0.02, 0.4, 1500, 300, 6, 0.6, noise);
    addSweep(out, 0, 1.2, 90, 32, 3.5, 0.9);
    return out;
}

Buffer pop() {
    Buffer out(samples(0.4));
    const Voice bell = voices::bell();
    addSweep(out, 0, 0.08, 380, 1250, 25, 0.9);
    addSweep(out, 0.09, 0.08, 480, 1500, 25, 0.8);
    addNote(out, 0.16, 0.22, midiToHz(96), bell, 0.22);
    return out;
}

}  // namespace

Buffer renderCue(assets::Cue cue) {
    using assets::Cue;
    Buffer out;
    switch (cue) {
        case Cue::music: out = renderTune(); break;
        case Cue::click: out = click(); break;
        case Cue::hit: out = boxHit(); break;
        case Cue::complete: out = levelComplete(); break;
        case Cue::failed: out = levelFailed(); break;
        case Cue::highScore: out = highScore(); break;
        case Cue::star: out = star(); break;
        case Cue::tick: out = tick(); break;
        case Cue::explosion: out = explosion(); break;
        case Cue::pop: out = pop(); break;
    }
    matchLoudness(out, cue == Cue::music ? kMusicRms : kEffectRms);
    // The tune is rendered round its loop, so its last sample runs straight on into its
    // first; fading its ends would put a dip into every seam. Effects start and end silent.
    if (cue != Cue::music) fadeEnds(out, 0.002);
    return out;
}

}  // namespace brimble::sound
