// What every fuzz target shares: the input as text, a private scratch folder for the files a
// target must write (removed when the process ends) and a quiet headless engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzSupport {
public:
    static std::string text(const std::uint8_t* data, std::size_t size);
    // An absolute folder path ending in "/", made on first use.
    static const std::string& scratchDir();
    // Writes `contents` to `path` in one go (no atomic replace: only the target reads it).
    static void writeFile(const std::string& path, const std::string& contents);
    // Headless engine with the writable path in the scratch folder and no missing-file boxes;
    // called again between inputs it drops every scene, texture, frame and shown box.
    static void resetEngine();
};
