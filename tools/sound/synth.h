#pragma once
// A small synthesiser: mono float buffers at 44.1 kHz, a few voices and drums, and the
// level matching that keeps every effect about as loud as the others.
#include <cstdint>
#include <vector>

namespace brimble::sound {

inline constexpr int kRate = 44100;
using Buffer = std::vector<float>;

inline int samples(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }
double midiToHz(double note);

// Seeded noise, so every build writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next();  // uniform in [-1, 1)

private:
    std::uint32_t state_;
};

// Attack, decay to a sustain level, hold, release; `length` includes the release.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;
    double at(double t, double length) const;
};

// A voice made of harmonics: amplitudes of partials 1, 2, 3, ...; each partial above the
// first fades `brightnessDecay` times faster, as plucked and struck things do.
struct Voice {
    std::vector<double> partials{1.0};
    Envelope envelope;
    double brightnessDecay = 0;  // per second, on the upper partials
    double vibratoDepth = 0;     // in semitones
    double vibratoRate = 5;
    double detune = 0;           // cents of a second copy, 0 for none
};

// Adds a note of `voice` into `out` at `start` seconds. With `wrap`, anything past the end
// of the buffer continues at its beginning, which makes a seamless loop of it.
void addNote(Buffer& out, double start, double length, double frequency, const Voice& voice, double gain,
             bool wrap = false, double glideTo = 0);

// Drum sounds and noise bursts, with the same `wrap` rule.
void addKick(Buffer& out, double start, double gain, bool wrap = false);
void addSnare(Buffer& out, double start, double gain, Noise& noise, bool wrap = false);
void addHat(Buffer& out, double start, double gain, Noise& noise, bool wrap = false);
// Noise through a low-pass whose corner falls from `fromHz` to `toHz`, decaying with `decay` per second.
void addNoiseBurst(Buffer& out, double start, double length, double fromHz, double toHz, double decay, double gain,
                   Noise& noise, bool wrap = false);
// A sine sweeping exponentially from `fromHz` to `toHz`, decaying with `decay` per second.
void addSweep(Buffer& out, double start, double length, double fromHz, double toHz, double decay, double gain,
              bool wrap = false);

// Level matching: scales so the loudest 50 ms window has the given RMS, then rounds off any
// peak above 0.95 gently instead of clipping.
void matchLoudness(Buffer& buffer, double targetRms);
// Short fades at both ends, so a file starts and ends at a zero crossing.
void fadeEnds(Buffer& buffer, double seconds);
double loudestWindowRms(const Buffer& buffer);

}  // namespace brimble::sound
