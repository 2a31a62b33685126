// A backend that plays nothing and remembers every call, so tests can assert on what the game
// played and headless runs never open an audio device. It keeps the music state a real player
// would report (playing after play and resume, not after pause or stop).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;    // the method name, e.g. "playEffect", "setMusicVolume"
        std::string path;  // for calls that take one
        float value = 0;   // volume, or 1 for a looping play
        unsigned id = 0;   // effect id, given or returned
    };

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<Call>& calls() const { return calls_; }
    // Paths given to playEffect, in order.
    std::vector<std::string> playedEffects() const;
    void clear() { calls_.clear(); }

private:
    void record(const char* op, const std::string& path = {}, float value = 0, unsigned id = 0);

    std::vector<Call> calls_;
    bool musicPlaying_ = false;
    bool musicLoaded_ = false;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
