// A file written under a temporary name next to its final path and renamed over it on commit,
// so readers and a crashed process never see half of it. Not committed = removed. One thread
// uses one instance.
#pragma once

#include <cstddef>
#include <string>

namespace SHSupports {

class SHAtomicFile {
public:
    explicit SHAtomicFile(std::string path);
    ~SHAtomicFile();
    SHAtomicFile(const SHAtomicFile&) = delete;
    SHAtomicFile& operator=(const SHAtomicFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // False when not every byte could be written (the file then cannot be committed).
    bool write(const void* bytes, std::size_t length);
    // Flushes to disk and renames over the final path; false (and nothing replaced) on failure.
    bool commit();
    // Removes the temporary file.
    void discard();

    // Writes a whole file in one go.
    static bool writeFile(const std::string& path, const void* bytes, std::size_t length);

private:
    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace SHSupports
