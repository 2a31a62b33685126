// A fresh, private folder for files that need not outlive the process (a headless play's store,
// a test's data folder), removed with everything in it when the object goes.
#pragma once

#include <string>

namespace engine {

class TemporaryFolder {
public:
    // Named `prefix` and six random characters, under TMPDIR when it is set, else in memory
    // (/dev/shm) when the machine has it: a play saves its store a few times, each a write and a
    // rename, and on a disk every rename that replaces a file waits for the data to reach it.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Absolute and ending in "/"; empty when the folder could not be made.
    const std::string& path() const { return folder; }
    // The same without the final "/", for callers that name their files folder + "/" + name.
    std::string directory() const { return folder.empty() ? folder : folder.substr(0, folder.size() - 1); }
    bool isMade() const { return !folder.empty(); }

private:
    std::string folder;
};

}  // namespace engine
