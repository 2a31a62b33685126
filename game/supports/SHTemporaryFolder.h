// A fresh, private folder for files that need not outlive the process (a headless play's store,
// a test's data folder), removed with everything in it when the object goes.
#pragma once

#include <string>

namespace SHSupports {

class SHTemporaryFolder {
public:
    // Named `prefix` and six random characters, under TMPDIR when it is set, else in memory
    // (/dev/shm) when the machine has it: a play saves its store a few times, each a write and a
    // rename, and on a disk every rename that replaces a file waits for the data to reach it.
    explicit SHTemporaryFolder(const std::string& prefix);
    ~SHTemporaryFolder();
    SHTemporaryFolder(const SHTemporaryFolder&) = delete;
    SHTemporaryFolder& operator=(const SHTemporaryFolder&) = delete;

    // Absolute and ending in "/"; empty when the folder could not be made.
    const std::string& path() const { return folder; }
    bool isMade() const { return !folder.empty(); }

private:
    std::string folder;
};

}  // namespace SHSupports
