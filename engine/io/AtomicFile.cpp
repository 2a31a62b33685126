#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {
std::atomic<unsigned long> g_tempSerial{0};

// The process id in "NAME.tmp-PID-SERIAL", or 0 when `entry` is not a temporary file of `name`.
pid_t tempOwner(const std::string& entry, const std::string& name) {
    const std::string prefix = name + ".tmp-";
    if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* digits = entry.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || pid <= 0) return 0;
    const char* serial = end + 1;
    std::strtoul(serial, &end, 10);
    if (end == serial || *end != '\0') return 0;
    return static_cast<pid_t>(pid);
}

// The rename itself reaches the disk once the folder holding the file is synced.
void syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes what writers of the same file left when they died mid-write: temporary files of
// processes that no longer exist. Those of a live process (this one included) are left alone.
void removeOrphanedTemps(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string name = target.filename().string();
    std::error_code error;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = tempOwner(it->path().filename().string(), name);
        if (owner == 0 || owner == getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}
}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    // A unique name per process and file, created exclusively so an existing file (or link) under
    // that name is never written through.
    tempPath_ = path_ + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++g_tempSerial);
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) tempPath_.clear();  // not ours: never remove it
}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::write(const void* bytes, std::size_t length) {
    if (fd_ < 0 || failed_) return false;
    const char* next = static_cast<const char*>(bytes);
    while (length > 0) {
        ssize_t n = ::write(fd_, next, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        next += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::commit() {
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    // Tools writing to a throw-away folder switch durable writes off; the player's files wait for the disk.
    const bool durable = FileUtils::getInstance()->isDurableWrites();
    bool ok = !durable || ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    tempPath_.clear();
    if (durable) syncFolderOf(path_);
    removeOrphanedTemps(path_);
    return true;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool AtomicFile::writeFile(const std::string& path, const void* bytes, std::size_t length) {
    AtomicFile file(path);
    if (!file.isOpen()) return false;
    if (length > 0 && !file.write(bytes, length)) return false;
    return file.commit();
}

}  // namespace engine
