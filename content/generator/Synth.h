#pragma once

#include <vector>

#include "Rng.h"

// A mono sample buffer with the few instruments the game's sounds are made of. Everything is
// added at a start time, so effects and tunes are built as layered events.
class Synth {
public:
    static constexpr int kRate = 44100;
    enum Wave { kSine, kTriangle, kSquare, kSaw };

    explicit Synth(double seconds, uint64_t seed = 1);

    // A tone gliding exponentially from f0 to f1 with attack and exponential decay (time constant).
    void tone(double at, double dur, double f0, double f1, Wave wave, double amp, double attack,
              double decay);
    // Filtered noise: cutoff glides from c0 to c1 (a two-pole low-pass; band-pass when bandQ > 0).
    void noise(double at, double dur, double c0, double c1, double amp, double attack, double decay,
               double bandQ = 0);
    // A struck metal object: inharmonic partials ringing down.
    void metal(double at, double f, double amp, double decay);
    // A bell from two-operator FM.
    void bell(double at, double f, double amp, double dur);
    // A plucked string (Karplus-Strong).
    void pluck(double at, double f, double amp, double dur);
    // A voice: a buzzing source through formant resonators; pitch glides f0 -> f1 with vibrato.
    void voice(double at, double dur, double f0, double f1, const double formants[3], double amp,
               double vibrato);

    // Scales to the peak, with a soft limiter; fades the last milliseconds so nothing clicks.
    void finish(double peak = 0.85, bool fadeTail = true);
    // Folds what rang past the end back onto the start, so a looped tune joins seamlessly.
    void wrapTail(size_t loopSamples);

    std::vector<float>& samples() { return data_; }
    const std::vector<float>& samples() const { return data_; }

    static double midi(double note);

private:
    size_t index(double t) const { return static_cast<size_t>(t * kRate); }
    std::vector<float> data_;
    Rng rng_;
};
