/*
 * Forwards music and effect calls to the current backend after turning names into paths. Volumes
 * are kept here as well as sent on, so they outlive a change of backend. The listener hears of
 * started music and effects under the names the game used, not the resolved paths.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    // Built at the first call and kept until the program exits.
    static AudioEngine instance;
    return &instance;
}

// backend_ is filled from the start and setBackend replaces null, so the other methods use it
// without a check.
AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A new backend knows nothing of earlier settings, so a volume of 0.3 chosen before the swap
    // has to be sent again.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

SilentAudioBackend* AudioEngine::getSilentBackend() const {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

std::string AudioEngine::resolve(const std::string& name) const {
    // Without a resolver the name itself serves as the path.
    return resolver_ ? resolver_(name) : name;
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    backend_->preloadMusic(resolve(name));
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    backend_->playMusic(resolve(name), loop);
    if (listener_) listener_->onMusic(name, musicVolume_);
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopMusic();
}
void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
}
void AudioEngine::rewindBackgroundMusic() {
    backend_->rewindMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before it is stored, so the getter reports what the backend was given: 1.5 becomes
    // 1.
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& name) {
    backend_->preloadEffect(resolve(name));
}
void AudioEngine::unloadEffect(const std::string& name) {
    backend_->unloadEffect(resolve(name));
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop) {
    unsigned id = backend_->playEffect(resolve(name), loop);
    // The listener is told whatever id came back, 0 included.
    if (listener_) listener_->onSound(name);
    return id;
}

// Ids are unique for one backend's life, so an id kept from before setBackend should not be used
// afterwards.
void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
}
void AudioEngine::pauseEffect(unsigned id) {
    backend_->pauseEffect(id);
}
void AudioEngine::resumeEffect(unsigned id) {
    backend_->resumeEffect(id);
}
void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::reset() {
    listener_ = nullptr;
    resolver_ = nullptr;
    // Volumes are reset before setBackend, which sends them to the new silent backend.
    musicVolume_ = 1;
    effectsVolume_ = 1;
    setBackend(nullptr);
}

}  // namespace engine
