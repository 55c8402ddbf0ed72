// The background tune: 24 bars in C major at 112 beats a minute, melody, bass, plucked
// chords and light drums. Everything is rendered with wrap-around into a buffer of exactly
// 24 bars, so tails that ring past the last bar sound at the top of the loop.
#include "tune.h"

#include <cstddef>
#include <vector>

#include "voices.h"

namespace brimble::sound {
namespace {

constexpr double kBeatsPerMinute = 112;
constexpr double kBeat = 60.0 / kBeatsPerMinute;
constexpr int kBeatsPerBar = 4;

struct Note {
    double beat;    // from the start of its phrase
    double length;  // in beats
    int pitch;      // MIDI note
};

struct Phrase {
    std::vector<int> chordRoots;  // one chord a bar, MIDI note of the root in octave 3
    std::vector<bool> minor;
    std::vector<Note> melody;
};

// Four-bar phrases. A: C Am F G; B: F G Em Am (and a turnaround that ends on G).
const Phrase kA1 = {{48, 45, 41, 43}, {false, true, false, false},
                    {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 74},
                     {4, 1.5, 76}, {5.5, 0.5, 74}, {6, 1, 72}, {7, 1, 69},
                     {8, 1, 69}, {9, 0.5, 72}, {9.5, 0.5, 77}, {10, 1.5, 77}, {11.5, 0.5, 76},
                     {12, 1, 74}, {13, 1, 71}, {14, 2, 74}}};
const Phrase kA2 = {{48, 45, 41, 43}, {false, true, false, false},
                    {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 74},
                     {4, 1.5, 76}, {5.5, 0.5, 79}, {6, 1, 81}, {7, 1, 76},
                     {8, 1, 77}, {9, 0.5, 76}, {9.5, 0.5, 74}, {10, 1, 72}, {11, 1, 69},
                     {12, 1, 74}, {13, 0.5, 76}, {13.5, 0.5, 74}, {14, 2, 72}}};
const Phrase kB1 = {{41, 43, 40, 45}, {false, false, true, true},
                    {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 76},
                     {4, 1, 74}, {5, 0.5, 76}, {5.5, 0.5, 77}, {6, 2, 79},
                     {8, 1, 79}, {9, 0.5, 76}, {9.5, 0.5, 79}, {10, 1, 83}, {11, 1, 79},
                     {12, 1, 81}, {13, 1, 76}, {14, 2, 72}}};
const Phrase kB2 = {{41, 43, 40, 43}, {false, false, true, false},
                    {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 81},
                     {4, 1, 79}, {5, 0.5, 77}, {5.5, 0.5, 76}, {6, 2, 74},
                     {8, 1, 76}, {9, 0.5, 79}, {9.5, 0.5, 83}, {10, 1.5, 84}, {11.5, 0.5, 83},
                     {12, 1, 79}, {13, 1, 77}, {14, 2, 74}}};

void renderPhrase(Buffer& out, const Phrase& phrase, double start, bool drumsFull, Noise& noise) {
    const Voice mallet = voices::mallet(), bass = voices::bass(), pluck = voices::pluck();
    const double bar = kBeat * kBeatsPerBar;
    for (const Note& note : phrase.melody)
        addNote(out, start + note.beat * kBeat, note.length * kBeat + 0.25, midiToHz(note.pitch), mallet, 0.32, true);
    for (std::size_t b = 0; b < phrase.chordRoots.size(); ++b) {
        const double barStart = start + b * bar;
        const int root = phrase.chordRoots[b];
        const int third = root + (phrase.minor[b] ? 3 : 4), fifth = root + 7;
        // Bass: root, fifth, octave, fifth.
        const int bassLine[] = {root - 12, fifth - 12, root, fifth - 12};
        const double bassLengths[] = {1.5, 0.5, 1.0, 1.0};
        double beat = 0;
        for (int i = 0; i < 4; ++i) {
            addNote(out, barStart + beat * kBeat, bassLengths[i] * kBeat, midiToHz(bassLine[i]), bass, 0.34, true);
            beat += bassLengths[i];
        }
        // Plucked chord tones on the eighths, an octave above the bass.
        const int arpeggio[] = {root + 12, third + 12, fifth + 12, third + 12, root + 24, fifth + 12, third + 12, fifth + 12};
        for (int i = 0; i < 8; ++i)
            addNote(out, barStart + i * kBeat / 2, kBeat * 0.9, midiToHz(arpeggio[i]), pluck, 0.1, true);
        // Drums: kick on one and three, a soft snare on two and four, hats on the eighths.
        for (int i = 0; i < kBeatsPerBar; ++i) {
            const double at = barStart + i * kBeat;
            if (i % 2 == 0) addKick(out, at, 0.45, true);
            else if (drumsFull) addSnare(out, at, 0.22, noise, true);
            addHat(out, at, 0.08, noise, true);
            addHat(out, at + kBeat / 2, drumsFull ? 0.06 : 0.04, noise, true);
        }
    }
}

}  // namespace

Buffer renderTune() {
    const Phrase* order[] = {&kA1, &kA2, &kB1, &kB2, &kA1, &kA2};
    const double phraseLength = 4 * kBeatsPerBar * kBeat;
    Buffer out(samples(phraseLength * 6), 0.0f);
    Noise noise(20240611);
    for (int i = 0; i < 6; ++i) renderPhrase(out, *order[i], i * phraseLength, i != 0, noise);
    return out;
}

}  // namespace brimble::sound
