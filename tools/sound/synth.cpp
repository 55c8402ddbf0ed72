/*
 * Renders sounds by adding them into a buffer the caller has already sized. Notes, sweeps, noise
 * bursts and hats are computed sample by sample and go through addSample, which wraps or drops
 * each one by position; kick and snare are combinations of sweeps and bursts. Layers simply sum,
 * so a mix may pass 1 until matchLoudness rescales the finished buffer, after which fadeEnds can
 * silence its edges.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace brimble::sound {
namespace {

constexpr double kTwoPi = 2 * M_PI;

// Where sample `index` of a sound starting at `first` lands, or -1 when it falls outside.
long place(const Buffer& out, long index, bool wrap) {
    const long size = static_cast<long>(out.size());
    if (size == 0) return -1;
    // The % operator keeps the dividend's sign, so size is added to bring a negative index into
    // range: -1 in a buffer of 10 becomes 9.
    if (wrap) return ((index % size) + size) % size;
    return (index >= 0 && index < size) ? index : -1;
}

void addSample(Buffer& out, long index, double value, bool wrap) {
    const long at = place(out, index, wrap);
    if (at >= 0) out[at] += static_cast<float>(value);
}

}  // namespace

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Zero would stay zero under these shifts, hence the constructor's replacement of a zero seed.
// Every call advances the state, so reordering sounds that share a Noise changes their samples.
float Noise::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

// A stage of zero time is skipped along with its division. The release scales the level already
// reached: a 0.35 s mallet note (sustain 0.45, release 0.08) starts falling at 0.27 s and is at
// 0.225 by 0.31 s.
double Envelope::at(double t, double length) const {
    if (t < 0 || t >= length) return 0;
    double level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1 - (1 - sustain) * (t - attack) / decay;
    else level = sustain;
    const double releaseStart = length - release;
    if (t > releaseStart) level *= std::max(0.0, (length - t) / release);
    return level;
}

void addNote(Buffer& out, double start, double length, double frequency, const Voice& voice, double gain, bool wrap,
             double glideTo) {
    const long first = samples(start);
    const int count = samples(length);
    const int copies = voice.detune != 0 ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        // Detune is in cents, 1200 to the octave: 4 cents puts the second copy of a 440 Hz note
        // about 1 Hz higher, a slow beat.
        const double ratio = copy == 0 ? 1.0 : std::pow(2.0, voice.detune / 1200.0);
        const double copyGain = gain / copies;
        std::vector<double> phases(voice.partials.size(), 0.0);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = voice.envelope.at(t, length);
            // Skips the silent rest of a voice without sustain. The attack test lets the zero at t
            // = 0 through, so the phases advance from the first sample.
            if (env <= 0 && t > voice.envelope.attack) continue;
            double f = frequency * ratio;
            if (glideTo > 0) f *= std::pow(glideTo / frequency, t / length);
            if (voice.vibratoDepth > 0)
                f *= std::pow(2.0, voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t) / 12.0);
            double value = 0;
            for (size_t p = 0; p < voice.partials.size(); ++p) {
                const double partialF = f * (p + 1);
                // Stops at 19845 Hz, short of the 22050 Hz limit where partials would alias.
                // Partials only rise, so break is enough: at 3322 Hz the sixth, 19934 Hz, ends the
                // loop.
                if (partialF > kRate * 0.45) break;
                // Phase is accumulated because glide and vibrato change f on the way; computing it
                // as f * t would bend the pitch wrongly.
                phases[p] += kTwoPi * partialF / kRate;
                // p counts from 0, so with a decay of 6 the second partial fades as exp(-6t) and
                // the third as exp(-12t).
                const double fade = p == 0 ? 1.0 : std::exp(-voice.brightnessDecay * p * t);
                value += voice.partials[p] * fade * std::sin(phases[p]);
            }
            addSample(out, first + i, value * env * copyGain, wrap);
        }
    }
}

void addSweep(Buffer& out, double start, double length, double fromHz, double toHz, double decay, double gain,
              bool wrap) {
    const long first = samples(start);
    const int count = samples(length);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Equal times cover equal musical intervals, so both frequencies must be positive: 170 to
        // 70 Hz passes 109 Hz halfway.
        const double f = fromHz * std::pow(toHz / fromHz, t / length);
        phase += kTwoPi * f / kRate;
        // The 2 ms rise and 10 ms fall prevent clicks where the decay alone would start or stop
        // abruptly.
        const double attack = std::min(1.0, t / 0.002);
        const double tail = std::min(1.0, (length - t) / 0.01);
        addSample(out, first + i, std::sin(phase) * std::exp(-decay * t) * attack * tail * gain, wrap);
    }
}

void addNoiseBurst(Buffer& out, double start, double length, double fromHz, double toHz, double decay, double gain,
                   Noise& noise, bool wrap) {
    const long first = samples(start);
    const int count = samples(length);
    double low1 = 0, low2 = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double corner = fromHz * std::pow(toHz / fromHz, t / length);
        // Share of the gap to the input closed per sample, about 0.57 for a 6000 Hz corner and
        // 0.02 for 150 Hz. Two such stages in series steepen the cut.
        const double k = 1 - std::exp(-kTwoPi * corner / kRate);
        low1 += k * (noise.next() - low1);
        low2 += k * (low1 - low2);
        const double attack = std::min(1.0, t / 0.002);
        const double tail = std::min(1.0, (length - t) / 0.01);
        addSample(out, first + i, low2 * std::exp(-decay * t) * attack * tail * gain * 2.5, wrap);
    }
}

void addKick(Buffer& out, double start, double gain, bool wrap) {
    addSweep(out, start, 0.28, 150, 48, 13, gain, wrap);
}

void addSnare(Buffer& out, double start, double gain, Noise& noise, bool wrap) {
    addNoiseBurst(out, start, 0.18, 7000, 3000, 22, gain * 0.8, noise, wrap);
    addSweep(out, start, 0.1, 240, 180, 30, gain * 0.5, wrap);
}

void addHat(Buffer& out, double start, double gain, Noise& noise, bool wrap) {
    // High-passed noise: the noise less its own low-passed copy.
    const long first = samples(start);
    const int count = samples(0.05);
    double low = 0;
    const double k = 1 - std::exp(-kTwoPi * 6000.0 / kRate);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.next();
        low += k * (n - low);
        addSample(out, first + i, (n - low) * std::exp(-70 * t) * gain, wrap);
    }
}

double loudestWindowRms(const Buffer& buffer) {
    const size_t window = samples(0.05);
    double best = 0, sum = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        // Keeps a running sum of squares, adding the newest sample and dropping the one that
        // leaves the window. A buffer shorter than the window is averaged over its own size, and
        // an empty one gives 0.
        sum += buffer[i] * buffer[i];
        if (i >= window) sum -= buffer[i - window] * buffer[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(std::max(0.0, best) / std::min(window, std::max<size_t>(buffer.size(), 1)));
}

void matchLoudness(Buffer& buffer, double targetRms) {
    const double rms = loudestWindowRms(buffer);
    if (rms <= 0) return;
    const double gain = targetRms / rms;
    constexpr double knee = 0.8, ceiling = 0.97;
    for (float& sample : buffer) {
        double value = sample * gain;
        const double magnitude = std::abs(value);
        // Bends only what exceeds 0.8, joining smoothly there and never passing 0.97: a magnitude
        // of 0.97 comes out near 0.93.
        if (magnitude > knee) {
            const double over = magnitude - knee;
            value = std::copysign(knee + (ceiling - knee) * std::tanh(over / (ceiling - knee)), value);
        }
        sample = static_cast<float>(value);
    }
}

void fadeEnds(Buffer& buffer, double seconds) {
    // Half the buffer at most, so the two ramps cannot overlap.
    const size_t count = std::min(buffer.size() / 2, static_cast<size_t>(samples(seconds)));
    for (size_t i = 0; i < count; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(count);
        buffer[i] *= gain;
        buffer[buffer.size() - 1 - i] *= gain;
    }
    // Covers the case where count is 0 and the loop never runs.
    if (!buffer.empty()) buffer.front() = buffer.back() = 0;
}

}  // namespace brimble::sound
