// The desktop's real sound: SDL_mixer, one music stream and a pool of effect channels. Effects are
// decoded once and kept until unloaded.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null (and a one-line reason in *error) when there is none.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string* error);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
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

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    SdlMixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    // The channel still playing effect `id`, or -1.
    int channelOf(unsigned id) const;

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    std::unique_ptr<Mix_Music, MusicDeleter> music_;
    std::string musicPath_;
    std::map<int, unsigned> channelEffect_;  // channel -> id of the effect started on it
    unsigned nextEffectId_ = 1;
    int effectsVolume_ = 128;
};

}  // namespace engine
