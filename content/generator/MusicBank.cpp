#include "MusicBank.h"

#include <cmath>

#include "SoundBank.h"

namespace {
void lead(Synth& s, double at, double dur, int note, double amp) {
    double f = Synth::midi(note);
    s.tone(at, dur, f, f, Synth::kSquare, amp * 0.35, 0.01, dur * 0.9);
    s.tone(at, dur, f, f, Synth::kTriangle, amp * 0.5, 0.01, dur * 1.2);
}

void chord(Synth& s, double at, double dur, std::initializer_list<int> notes, double amp) {
    for (int n : notes) s.tone(at, dur, Synth::midi(n), Synth::midi(n), Synth::kTriangle, amp, 0.04, dur);
}

// 120 beats a minute: half a second a beat, eight bars of four beats make a 16-second loop.
void lobbyTune(Synth& s) {
    const double beat = 0.5;
    const int roots[8] = {48, 45, 41, 43, 48, 45, 41, 43};  // C Am F G, twice
    const int thirds[8] = {4, 3, 4, 4, 4, 3, 4, 4};
    // Melody: (beat offset within the 32 beats, length in beats, midi note).
    const double melody[][3] = {{0, 1, 72},    {1, 0.5, 74},    {1.5, 0.5, 76}, {2, 1.5, 79}, {4, 1, 76},
                                {5, 1, 72},    {6, 2, 69},      {8, 1, 69},     {9, 0.5, 72}, {9.5, 0.5, 74},
                                {10, 1.5, 77}, {12, 1, 74},     {13, 1, 72},    {14, 2, 71},  {16, 1, 72},
                                {17, 0.5, 76}, {17.5, 0.5, 79}, {18, 1.5, 84},  {20, 1, 81},  {21, 1, 79},
                                {22, 2, 76},   {24, 1, 77},     {25, 1, 76},    {26, 1, 74},  {27, 1, 72},
                                {28, 1.5, 74}, {29.5, 0.5, 71}, {30, 2, 72}};
    for (int bar = 0; bar < 8; ++bar) {
        double t0 = bar * 4 * beat;
        int r = roots[bar];
        // Bass on every beat, an octave hop on the off-beats.
        for (int b = 0; b < 4; ++b) {
            double f = Synth::midi(r - 12 + ((b % 2) ? 12 : 0));
            s.tone(t0 + b * beat, beat * 0.9, f, f, Synth::kTriangle, 0.5, 0.005, 0.25);
        }
        // Plucked arpeggio in eighths.
        const int arp[8] = {0, 7, 12, thirds[bar] + 12, 19, thirds[bar] + 12, 12, 7};
        for (int e = 0; e < 8; ++e)
            s.pluck(t0 + e * beat / 2, Synth::midi(r + 12 + arp[e]), 0.22, beat * 1.5);
        // Soft kick and hat.
        for (int b = 0; b < 4; ++b) {
            if (b % 2 == 0) s.tone(t0 + b * beat, 0.15, 120, 50, Synth::kSine, 0.5, 0.001, 0.05);
            s.noise(t0 + b * beat + beat / 2, 0.05, 9000, 7000, 0.12, 0.0, 0.015, 2);
        }
    }
    for (const auto& m : melody) lead(s, m[0] * beat, m[1] * beat * 0.95, static_cast<int>(m[2]), 0.5);
}
}  // namespace

void MusicBank::registerAll(AssetList& l) {
    SoundBank::add(l, "bg_home.mp3", 16.0, lobbyTune, true);
    // Level start: a rising call to arms.
    SoundBank::add(l, "level_start.mp3", 1.6, [](Synth& s) {
        const int notes[4] = {67, 72, 76, 79};
        for (int i = 0; i < 4; ++i) lead(s, i * 0.12, 0.14, notes[i], 0.6);
        lead(s, 0.48, 0.9, 84, 0.7);
        chord(s, 0.48, 1.0, {60, 64, 67}, 0.25);
        s.noise(0.48, 0.3, 8000, 5000, 0.15, 0.0, 0.1, 2);
    });
    // Victory: a bright run and a held major chord with bells.
    SoundBank::add(l, "bg_win1.mp3", 2.4, [](Synth& s) {
        const int notes[6] = {72, 76, 79, 84, 79, 84};
        const double at[6] = {0, 0.12, 0.24, 0.36, 0.6, 0.72};
        for (int i = 0; i < 6; ++i) lead(s, at[i], i == 5 ? 1.4 : 0.14, notes[i], 0.6);
        chord(s, 0.72, 1.5, {60, 64, 67, 72}, 0.22);
        for (int i = 0; i < 3; ++i) s.bell(0.72 + i * 0.15, Synth::midi(88 + i * 3), 0.25, 0.8);
    });
    SoundBank::add(l, "bg_win2.mp3", 2.0, [](Synth& s) {
        const int notes[5] = {65, 69, 72, 77, 81};
        for (int i = 0; i < 5; ++i) s.bell(i * 0.1, Synth::midi(notes[i] + 12), 0.4, 0.6);
        lead(s, 0.5, 1.2, 77, 0.5);
        chord(s, 0.5, 1.3, {53, 57, 60, 65}, 0.22);
    });
    // Defeat: a slow sinking phrase in a minor key.
    SoundBank::add(l, "bg_lose.mp3", 2.6, [](Synth& s) {
        const int notes[4] = {76, 74, 72, 71};
        for (int i = 0; i < 4; ++i) lead(s, i * 0.32, 0.3, notes[i], 0.5);
        s.tone(1.28, 1.2, Synth::midi(69), Synth::midi(68), Synth::kTriangle, 0.5, 0.02, 0.8);
        chord(s, 1.28, 1.2, {45, 52, 57}, 0.25);
    });
}
