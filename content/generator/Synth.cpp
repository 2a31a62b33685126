/*
 * Builds sounds by adding instrument events into one mono float buffer, sample by sample. Each
 * instrument turns its start time and length into sample positions, adds to what is already there
 * and stops at the buffer's end, so events may overlap. Noise, pluck and voice draw from one
 * shared generator, so the order of those calls affects the result. Levels may pass 1 while
 * layering; finish therefore belongs after the last event, and so does wrapTail, which changes the
 * buffer's length.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {
// Phase counts cycles, not radians, and only its fraction is used, so callers can let it grow. The
// triangle starts at its top: 1 at p = 0, -1 at p = 0.5. The default case is the sawtooth.
double osc(Synth::Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Synth::kSine:
            return std::sin(2 * M_PI * p);
        case Synth::kTriangle:
            return 4 * std::fabs(p - 0.5) - 1;
        case Synth::kSquare:
            return p < 0.5 ? 0.7 : -0.7;
        default:
            return 2 * p - 1;
    }
}

// The attack ramps linearly, then the level falls by a factor e per decay seconds, counted from
// the attack's end. With attack 0.1 and decay 0.5, t = 0.6 gives exp(-1), about 0.37. A zero
// attack or decay skips that stage instead of dividing by zero.
double envelope(double t, double dur, double attack, double decay) {
    if (t < 0 || t > dur) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double d = decay > 0 ? std::exp(-(t - std::min(t, attack)) / decay) : 1.0;
    double release = std::min(1.0, (dur - t) / 0.01);  // no click at the end
    return a * d * release;
}
}  // namespace

Synth::Synth(double seconds, uint64_t seed)
    : data_(static_cast<size_t>(seconds * kRate) + 1, 0.0f), rng_(seed) {}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880.
double Synth::midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void Synth::tone(double at, double dur, double f0, double f1, Wave wave, double amp, double attack,
                 double decay) {
    size_t start = index(at), n = index(dur);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < data_.size(); ++i) {
        double t = double(i) / kRate;
        // Equal times give equal ratios: from 200 to 800 Hz the halfway point is 400. Both ends
        // must be above zero.
        double f = f0 * std::pow(f1 / f0, t / dur);
        // Summing the phase keeps the wave continuous while f changes; f * t would bend the pitch
        // away from f.
        phase += f / kRate;
        data_[start + i] += static_cast<float>(amp * envelope(t, dur, attack, decay) * osc(wave, phase));
    }
}

void Synth::noise(double at, double dur, double c0, double c1, double amp, double attack, double decay,
                  double bandQ) {
    size_t start = index(at), n = index(dur);
    double low = 0, band = 0;  // state-variable filter
    for (size_t i = 0; i < n && start + i < data_.size(); ++i) {
        double t = double(i) / kRate;
        double cutoff = c0 * std::pow(c1 / c0, t / dur);
        // The cutoff is held to 7350 Hz, which caps this coefficient at 2 * sin(pi / 6) = 1;
        // larger values push the feedback loop towards instability.
        double f = 2 * std::sin(M_PI * std::min(cutoff, kRate / 6.0) / kRate);
        // q is damping, the inverse of resonance: bandQ 5 gives 0.2, a narrow band.
        double q = bandQ > 0 ? 1.0 / bandQ : 1.2;
        double in = rng_.range(-1, 1);
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        double out = bandQ > 0 ? band : low;
        data_[start + i] += static_cast<float>(amp * envelope(t, dur, attack, decay) * out);
    }
}

void Synth::metal(double at, double f, double amp, double decay) {
    const double ratio[5] = {1.0, 2.76, 5.40, 8.93, 13.34};
    const double gain[5] = {1.0, 0.6, 0.35, 0.2, 0.1};
    // Higher partials are quieter and die sooner: the fifth has a tenth of the gain and a third of
    // the decay time.
    for (int k = 0; k < 5; ++k)
        tone(at, decay * 5, f * ratio[k], f * ratio[k] * 0.998, kSine, amp * gain[k], 0.001,
             decay / (1 + k * 0.5));
}

void Synth::bell(double at, double f, double amp, double dur) {
    size_t start = index(at), n = index(dur);
    for (size_t i = 0; i < n && start + i < data_.size(); ++i) {
        double t = double(i) / kRate;
        double env = envelope(t, dur, 0.002, dur / 3);
        // The modulation depth follows the envelope, so the bell loses brightness as it loses
        // loudness.
        double mod = 2.0 * env * std::sin(2 * M_PI * f * 3.5 * t);
        data_[start + i] += static_cast<float>(amp * env * std::sin(2 * M_PI * f * t + mod));
    }
}

void Synth::pluck(double at, double f, double amp, double dur) {
    // The ring holds one period of noise, whose length sets the pitch: 440 Hz gives 100 samples.
    // At least 2 are needed so that a sample has a different neighbour to average with.
    size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / f));
    std::vector<double> ring(period);
    for (auto& s : ring) s = rng_.range(-1, 1);
    size_t start = index(at), n = index(dur);
    double prev = 0;
    for (size_t i = 0; i < n && start + i < data_.size(); ++i) {
        size_t k = i % period;
        double cur = ring[k];
        // Averaging neighbours on every pass removes high frequencies first, and 0.996 makes the
        // rest die away.
        ring[k] = 0.996 * 0.5 * (cur + ring[(k + 1) % period]);
        double out = 0.5 * (cur + prev);  // a touch of smoothing takes the edge off
        prev = cur;
        double t = double(i) / kRate;
        data_[start + i] += static_cast<float>(amp * out * std::min(1.0, (dur - t) / 0.02));
    }
}

void Synth::voice(double at, double dur, double f0, double f1, const double formants[3], double amp,
                  double vibrato) {
    size_t start = index(at), n = index(dur);
    double phase = 0;
    double state[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    const double gain[3] = {1.0, 0.6, 0.25};
    for (size_t i = 0; i < n && start + i < data_.size(); ++i) {
        double t = double(i) / kRate;
        // Vibrato is a fraction of the pitch: 0.02 swings it 2 percent either way, six times a
        // second.
        double f = f0 * std::pow(f1 / f0, t / dur) * (1 + vibrato * std::sin(2 * M_PI * 6 * t));
        phase += f / kRate;
        double src = osc(kSaw, phase) + 0.15 * rng_.range(-1, 1);
        double out = 0;
        for (int k = 0; k < 3; ++k) {
            double ff = 2 * std::sin(M_PI * formants[k] / kRate);
            // Each formant keeps its own low and band state between samples; sharing them would
            // mix the resonances.
            state[k][0] += ff * state[k][1];
            double high = src - state[k][0] - 0.12 * state[k][1];
            state[k][1] += ff * high;
            out += gain[k] * state[k][1];
        }
        data_[start + i] += static_cast<float>(amp * 0.25 * envelope(t, dur, 0.02, dur * 0.8) * out);
    }
}

void Synth::finish(double peak, bool fadeTail) {
    // The tiny floor avoids dividing by zero when the buffer is silent.
    double m = 1e-9;
    for (float s : data_) m = std::max(m, double(std::fabs(s)));
    double g = peak / m;
    // Dividing by tanh(1.1) makes an input of 1 come out as 1, while the curve flattens loud
    // samples more than quiet ones.
    for (auto& s : data_) s = static_cast<float>(std::tanh(s * g * 1.1) / std::tanh(1.1));
    if (fadeTail) {
        size_t f = std::min(data_.size(), static_cast<size_t>(0.01 * kRate));
        // Counts back from the end, so the last sample is multiplied by 0 and the gain rises over
        // 441 samples.
        for (size_t i = 0; i < f; ++i) data_[data_.size() - 1 - i] *= static_cast<float>(double(i) / f);
    }
}

void Synth::wrapTail(size_t loop) {
    // The tail must be added in before resize drops it. A loop longer than the buffer folds
    // nothing and is padded with silence.
    for (size_t i = loop; i < data_.size(); ++i) data_[i - loop] += data_[i];
    data_.resize(loop);
}
