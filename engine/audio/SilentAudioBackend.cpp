/*
 * Turns audio requests into log entries while two flags follow what the music would be doing. Each
 * request goes through record, which appends to calls_; playing, stopping, pausing and resuming
 * music also move the flags. playedEffects later filters that log for the paths that were played.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

void SilentAudioBackend::record(const char* op, const std::string& path, float value, unsigned id) {
    calls_.push_back({op, path, value, id});
}

void SilentAudioBackend::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
}

void SilentAudioBackend::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, loop ? 1.f : 0.f);
    musicLoaded_ = true;
    musicPlaying_ = true;
}

void SilentAudioBackend::stopMusic() {
    record("stopMusic");
    musicPlaying_ = false;
    musicLoaded_ = false;
}

// Leaves musicLoaded_ set, which lets a later resumeMusic turn playing back on; stopMusic clears
// both flags, so a resume after it only adds a log entry.
void SilentAudioBackend::pauseMusic() {
    record("pauseMusic");
    musicPlaying_ = false;
}

void SilentAudioBackend::resumeMusic() {
    record("resumeMusic");
    // Resuming what was never started or was stopped plays nothing, as with a real mixer.
    if (musicLoaded_) musicPlaying_ = true;
}

void SilentAudioBackend::rewindMusic() {
    record("rewindMusic");
}

void SilentAudioBackend::setMusicVolume(float volume) {
    record("setMusicVolume", {}, volume);
}

void SilentAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
}

void SilentAudioBackend::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
}

// Ids start at 1 and rise with each call, even for a repeated path. The same id is logged, so a
// later stopEffect entry can be matched to its play; clear() does not restart the count.
unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop) {
    unsigned id = nextEffectId_++;
    record("playEffect", path, loop ? 1.f : 0.f, id);
    return id;
}

void SilentAudioBackend::stopEffect(unsigned id) {
    record("stopEffect", {}, 0, id);
}
void SilentAudioBackend::pauseEffect(unsigned id) {
    record("pauseEffect", {}, 0, id);
}
void SilentAudioBackend::resumeEffect(unsigned id) {
    record("resumeEffect", {}, 0, id);
}
void SilentAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}
void SilentAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}
void SilentAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}
void SilentAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume", {}, volume);
}

// Matches on the op text, so it must stay equal to the one playEffect records.
std::vector<std::string> SilentAudioBackend::playedEffects() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.op == "playEffect") out.push_back(c.path);
    return out;
}

}  // namespace engine
