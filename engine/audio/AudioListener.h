// Hears what the game plays (the desktop event trace). Calls come on the thread that played.
#pragma once

#include <string>

namespace engine {

class AudioListener {
public:
    virtual ~AudioListener() = default;
    // An effect was started; `name` as the game asked for it.
    virtual void onSound(const std::string& name) { (void)name; }
    // Background music was started at this volume (0..1).
    virtual void onMusic(const std::string& name, float volume) { (void)name, (void)volume; }
};

}  // namespace engine
