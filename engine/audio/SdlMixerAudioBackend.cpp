/*
 * Plays sound through SDL_mixer: one piece of music at a time, and effects on a fixed set of
 * channels. open starts the audio system and the destructor shuts it down in reverse. Effects are
 * loaded once per path into chunks_. Each play gets a new id, recorded against its channel in
 * channelEffect_, and the calls that take an id look the channel up there.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Limits how many effects sound at once; unloadEffect scans the same number of channels.
constexpr int EFFECT_CHANNELS = 32;

// Maps 0..1 to the mixer's integer scale, whose maximum is 128, so 0.5 gives 64.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}
void SdlMixerAudioBackend::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

// Returns null on failure, with the reason in error if that is not null, after undoing the steps
// already taken. A music decoder that cannot be set up does not make it fail.
std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is copied before the shutdown calls, which could replace it.
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(EFFECT_CHANNELS);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // The chunks and the music must go before the device closes.
    chunks_.clear();
    // Left to the member destructors this would happen after Mix_CloseAudio, since they run after
    // this body.
    music_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path) {
    // Music already loaded is kept and goes on playing. Another path halts the current music even
    // when only preloading, as there is a single slot.
    if (music_ && musicPath_ == path) return;
    Mix_HaltMusic();
    music_.reset(Mix_LoadMUS(path.c_str()));
    // A failed load leaves the path empty and music_ null, so the next request tries the file
    // again.
    musicPath_ = music_ ? path : std::string();
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    preloadMusic(path);
    // -1 loops without end, 0 plays once.
    if (music_) Mix_PlayMusic(music_.get(), loop ? -1 : 0);
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
}
void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}
void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}
void SdlMixerAudioBackend::rewindMusic() {
    Mix_RewindMusic();
}
bool SdlMixerAudioBackend::isMusicPlaying() const {
    // The mixer counts paused music as playing, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}
void SdlMixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

// chunks_ keeps ownership; the pointer returned is good until unloadEffect or the destructor frees
// the chunk. Null means the file could not be loaded.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    // A missing file is remembered too, so it is not looked for on every play.
    chunks_.emplace(path, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk));
    return chunk;
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    chunkFor(path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A chunk may not be freed while a channel still plays it.
    for (int ch = 0; ch < EFFECT_CHANNELS; ++ch)
        if (Mix_GetChunk(ch) == it->second.get() && Mix_Playing(ch)) Mix_HaltChannel(ch);
    // Also forgets a failed load, so the next play looks for the file again.
    chunks_.erase(it);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // -1 asks for a free channel; when all are busy the result is negative and the effect is
    // dropped.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
    Mix_Volume(channel, effectsVolume_);
    unsigned id = nextEffectId_++;
    // Replaces the id of the channel's previous effect. If 5 ended on channel 3 and 9 now plays
    // there, channelOf(5) finds nothing.
    channelEffect_[channel] = id;
    return id;
}

// Entries of finished effects stay in the map, so the channel must also be playing. A paused
// channel still counts as playing, which lets resumeEffect find it.
int SdlMixerAudioBackend::channelOf(unsigned id) const {
    for (const auto& [channel, effect] : channelEffect_)
        if (effect == id && Mix_Playing(channel)) return channel;
    return -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerAudioBackend::stopAllEffects() {
    // -1 addresses all effect channels; music is separate and carries on.
    Mix_HaltChannel(-1);
}
void SdlMixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}
void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    // Kept in mixer units, ready for playEffect; the call below also changes effects already
    // sounding.
    effectsVolume_ = mixVolume(volume);
    Mix_Volume(-1, effectsVolume_);
}

}  // namespace engine
