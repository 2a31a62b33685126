/*
 * Pairs file names with small synthesis recipes and registers each pair as a job that renders and
 * writes the sound. add wraps a recipe in one fixed path: make a Synth, run the recipe, fold the
 * tail if looping, set the level, then encode by extension. registerAll supplies the recipes,
 * built from tones, noise, bells, metal and voices, with explosion and whoosh as shared building
 * blocks. Recipes run inside the job, so they capture loop counters by value.
 */
#include "SoundBank.h"

#include <cmath>

#include "AudioFile.h"

namespace {
const double kAah[3] = {750, 1200, 2600};
const double kOoh[3] = {420, 850, 2400};
const double kEee[3] = {900, 2100, 3100};

// Three layers last for all or most of length, and a 0.05 s burst marks the hit. depth scales only
// the sine sweep: 0.8 takes it from 72 down to 28.
void explosion(Synth& s, double length, double depth) {
    s.noise(0, length, 4000, 150, 1.0, 0.002, length * 0.3);
    s.noise(0, length * 0.6, 900, 90, 0.9, 0.001, length * 0.25);
    s.tone(0, length, 90 * depth, 35 * depth, Synth::kSine, 1.0, 0.003, length * 0.35);
    s.noise(0, 0.05, 6000, 3000, 0.5, 0.0, 0.02, 2);
}

void whoosh(Synth& s, double at, double dur, double f0, double f1, double amp) {
    s.noise(at, dur, f0, f1, amp, dur * 0.35, dur * 0.5, 3);
}
}  // namespace

void SoundBank::add(AssetList& l, const std::string& name, double seconds, std::function<void(Synth&)> recipe,
                    bool loop) {
    l.file(name, [name, seconds, recipe, loop](const std::string& path, std::string* error) {
        // The seed comes from the file name, so renaming a sound changes its seed. A loop is
        // rendered a quarter longer than asked: 2 s gives 2.5 s, and wrapTail then gets the length
        // of 2 s in samples.
        Synth s(loop ? seconds * 1.25 : seconds, Rng(name).next());
        recipe(s);
        if (loop) s.wrapTail(static_cast<size_t>(seconds * Synth::kRate));
        // Effects leave headroom for the several that can sound at once; music sits a little higher.
        s.finish(name.compare(0, 3, "bg_") == 0 || name == "level_start.mp3" ? 0.75 : 0.6, !loop);
        // The size check keeps size() - 4 from wrapping below zero on short names. The match is
        // case-sensitive, and anything but .mp3 goes out as WAV.
        bool mp3 = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
        return mp3 ? AudioFile::writeMp3(path, s.samples(), Synth::kRate, loop ? 128 : 96, error)
                   : AudioFile::writeWav(path, s.samples(), Synth::kRate, error);
    });
}

void SoundBank::registerAll(AssetList& l) {
    // Menu button: a short rising pop.
    add(l, "anniujihuo2.wav", 0.12, [](Synth& s) {
        s.tone(0, 0.09, 650, 1300, Synth::kSine, 0.8, 0.002, 0.03);
        s.tone(0, 0.06, 1300, 2600, Synth::kTriangle, 0.25, 0.001, 0.02);
    });
    // Protection bubble bursting: a wet pop and sparkles.
    add(l, "baohuzhaoposui.wav", 0.5, [](Synth& s) {
        s.tone(0, 0.18, 900, 250, Synth::kSine, 0.9, 0.002, 0.06);
        s.noise(0, 0.06, 8000, 3000, 0.5, 0.0, 0.02, 1.5);
        // Six sparkles climb 310 at a time; the last starts at 0.29 and ends at 0.44, inside the
        // 0.5 s.
        for (int i = 0; i < 6; ++i)
            s.tone(0.04 + i * 0.05, 0.15, 2400 + i * 310, 2600 + i * 310, Synth::kSine, 0.25, 0.002, 0.05);
    });
    // Dart rebounds: three pitches of a bright metal ting.
    for (int i = 1; i <= 3; ++i)
        add(l, "feibiaofantan" + std::to_string(i) + ".wav", 0.35, [i](Synth& s) {
            s.metal(0, 1350 + i * 230, 0.6, 0.06);
            s.noise(0, 0.02, 7000, 5000, 0.3, 0, 0.008, 2);
        });
    // Wooden crate breaking: cracks and a hollow knock.
    add(l, "muxiangposui.wav", 0.5, [](Synth& s) {
        for (double t : {0.0, 0.035, 0.08, 0.13}) s.noise(t, 0.08, 1800, 700, 0.8, 0.001, 0.025, 4);
        s.tone(0, 0.25, 190, 120, Synth::kTriangle, 0.7, 0.002, 0.07);
    });
    add(l, "shouleibaozha.wav", 0.8, [](Synth& s) { explosion(s, 0.8, 1.0); });
    // The cage breaking open: a clang, a rattle, and a happy chime.
    add(l, "tielongjisui.wav", 0.9, [](Synth& s) {
        s.metal(0, 420, 0.7, 0.12);
        s.noise(0, 0.25, 5000, 1500, 0.35, 0.001, 0.08, 3);
        // MIDI notes E, G, C and E: a rising C major chord.
        const double notes[4] = {76, 79, 84, 88};
        for (int i = 0; i < 4; ++i) s.bell(0.18 + i * 0.08, Synth::midi(notes[i]), 0.35, 0.5);
    });
    add(l, "jizhongtiexiang.wav", 0.45, [](Synth& s) {
        s.metal(0, 300, 0.7, 0.08);
        s.noise(0, 0.03, 3000, 1500, 0.5, 0.0, 0.01, 2);
    });
    // Result star landing: a bell pair.
    add(l, "xingjitishi.wav", 0.8, [](Synth& s) {
        s.bell(0, Synth::midi(84), 0.6, 0.7);
        s.bell(0.07, Synth::midi(91), 0.45, 0.7);
    });
    add(l, "yanwudanbaozha2.wav", 0.6, [](Synth& s) {
        s.noise(0, 0.6, 1500, 300, 0.9, 0.03, 0.18);
        s.tone(0, 0.3, 160, 80, Synth::kSine, 0.4, 0.01, 0.1);
    });

    // Rolling wheel: a low rumble with the knock of each turn.
    add(l, "rolling.mp3", 1.0, [](Synth& s) {
        s.noise(0, 1.0, 220, 160, 0.8, 0.05, 0);
        // Eight knocks 0.125 s apart fill the second evenly, so a ninth would fall right at 1.0
        // and repeats would keep the beat.
        for (int i = 0; i < 8; ++i) s.tone(i * 0.125, 0.06, 110, 80, Synth::kTriangle, 0.5, 0.002, 0.02);
    });
    // Enemy cries: three goblin yelps.
    add(l, "direncanjiao1.mp3", 0.45, [](Synth& s) { s.voice(0, 0.42, 430, 250, kAah, 1.0, 0.03); });
    add(l, "direncanjiao2.mp3", 0.4, [](Synth& s) { s.voice(0, 0.38, 560, 320, kEee, 1.0, 0.04); });
    add(l, "direncanjiao3.mp3", 0.5, [](Synth& s) { s.voice(0, 0.48, 330, 170, kOoh, 1.0, 0.02); });
    add(l, "zhadanfantan1.mp3", 0.3, [](Synth& s) {
        s.tone(0, 0.22, 240, 110, Synth::kSine, 0.9, 0.002, 0.07);
        s.noise(0, 0.03, 2500, 1000, 0.4, 0, 0.01, 2);
    });
    add(l, "zhayaotongbaozha.mp3", 1.3, [](Synth& s) {
        explosion(s, 1.3, 0.8);
        for (int i = 0; i < 12; ++i) s.noise(0.15 + i * 0.07, 0.03, 5000, 2000, 0.15, 0, 0.01, 3);
    });
    // Glass shattering: a bright burst and a shower of tinkles.
    add(l, "jisuiboli.mp3", 0.8, [](Synth& s) {
        s.noise(0, 0.12, 9000, 4000, 0.7, 0.0, 0.04, 1.2);
        for (int i = 0; i < 18; ++i) {
            // fmod scatters the pitches without a random draw: i of 1, 2 and 3 gives 4233, 5966
            // and 4199, always from 2500 to below 6000. The last tinkle starts at 0.605 and ends
            // at 0.725.
            double t = 0.01 + i * 0.035, f = 2500 + std::fmod(i * 1733.0, 3500.0);
            s.tone(t, 0.12, f, f * 1.01, Synth::kSine, 0.25, 0.001, 0.03);
        }
    });
    add(l, "dapaofashe.mp3", 0.8, [](Synth& s) {
        s.noise(0, 0.08, 6000, 2500, 0.8, 0.0, 0.02, 1.5);
        s.tone(0, 0.7, 100, 38, Synth::kSine, 1.0, 0.002, 0.2);
        s.noise(0, 0.6, 1200, 120, 0.7, 0.001, 0.15);
    });
    // The imp and the ghost lady: higher wails.
    add(l, "woman_cry1.mp3", 0.75, [](Synth& s) { s.voice(0, 0.72, 720, 430, kAah, 1.0, 0.05); });
    add(l, "woman_cry2.mp3", 0.55, [](Synth& s) { s.voice(0, 0.52, 900, 560, kEee, 1.0, 0.06); });
    // Throws.
    add(l, "gun_fire1.mp3", 0.25, [](Synth& s) { whoosh(s, 0, 0.22, 700, 3200, 1.0); });
    add(l, "gun_fire2.mp3", 0.3, [](Synth& s) {
        whoosh(s, 0, 0.25, 900, 3800, 1.0);
        s.metal(0.02, 2300, 0.2, 0.03);
    });
    add(l, "gun_fire3.mp3", 0.3, [](Synth& s) { whoosh(s, 0, 0.26, 500, 2200, 1.0); });
    for (int i = 1; i <= 3; ++i)
        add(l, "cast_weapon" + std::to_string(i) + ".mp3", 0.35, [i](Synth& s) {
            s.voice(0, 0.12, 200 + i * 25, 170 + i * 20, kOoh, 0.6, 0.0);
            // The swing starts while the 0.12 s grunt still sounds. A higher i raises both: the
            // whoosh goes from 430 to 1700 for 1, and from 590 to 2100 for 3.
            whoosh(s, 0.05, 0.25, 350 + i * 80, 1500 + i * 200, 0.9);
        });
}
