#pragma once

#include <string>
#include <vector>

// Writes mono float samples as 16-bit PCM WAV or as MP3 (LAME, constant bit rate, no tags, so the
// bytes are the same on every run).
class AudioFile {
public:
    static bool writeWav(const std::string& path, const std::vector<float>& samples, int rate,
                         std::string* error);
    static bool writeMp3(const std::string& path, const std::vector<float>& samples, int rate, int kbps,
                         std::string* error);
};
