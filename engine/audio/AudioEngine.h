// Background music and sound effects for the game. A process-wide object (main thread) that keeps
// the volumes and hands each call to its backend. Until a backend is installed it uses a silent
// recording one, so tests and headless runs never touch an audio device. Names are resolved to
// full paths through the path resolver (the shell sets it to the file utilities' lookup).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioListener;
class SilentAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Takes over the backend (a null one goes back to a fresh silent recorder). The current
    // volumes are applied to it.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }
    // The backend when it is the silent recorder, else null (tests read its calls).
    SilentAudioBackend* getSilentBackend() const;

    using PathResolver = std::function<std::string(const std::string& name)>;
    void setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

    // Not owned; null to stop listening.
    void setListener(AudioListener* listener) { listener_ = listener; }

    void preloadBackgroundMusic(const std::string& name);
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0..1; values outside are clamped.
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    // The id of the playing effect (for stopEffect); 0 if it could not be played.
    unsigned playEffect(const std::string& name, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Back to a fresh silent backend, full volumes, no listener (tests call it between cases).
    void reset();

private:
    AudioEngine();
    std::string resolve(const std::string& name) const;

    std::unique_ptr<AudioBackend> backend_;
    PathResolver resolver_;
    AudioListener* listener_ = nullptr;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine
