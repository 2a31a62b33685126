// A file written under a temporary name next to its final path and renamed over it on commit,
// so readers and a crashed process never see half of it. Not committed = removed. One thread
// uses one instance; any number of threads may write different instances, even of one path.
// Every file the game and the engine write goes through here.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // False when not every byte could be written (the file then cannot be committed).
    bool write(const void* bytes, std::size_t length);
    // Renames over the final path; false (and nothing replaced) on failure. With durable writes on
    // (FileUtils' switch, the default) the file and the rename reach the disk first.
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

}  // namespace engine
