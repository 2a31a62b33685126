/*
 * Replaces a file in one step: bytes go to a temporary file beside the target, and commit renames
 * it over the target. Until then the target is untouched, and discard or the destructor removes
 * the temporary file. A failed write sets failed_, after which commit can only discard.
 */
#include "supports/SHAtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace SHSupports {

namespace {
std::atomic<unsigned long> g_tempSerial{0};
}

SHAtomicFile::SHAtomicFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    // A unique name per process and file, created exclusively so an existing file (or link) under
    // that name is never written through.
    tempPath_ = path_ + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++g_tempSerial);
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) tempPath_.clear();  // not ours: never remove it
}

SHAtomicFile::~SHAtomicFile() {
    discard();
}

bool SHAtomicFile::write(const void* bytes, std::size_t length) {
    if (fd_ < 0 || failed_) return false;
    const char* next = static_cast<const char*>(bytes);
    while (length > 0) {
        // The system may take fewer bytes than asked: if 60 of 100 are taken, the loop goes on
        // with the other 40.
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

bool SHAtomicFile::commit() {
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    // Synced before the rename, so the final name does not point at data still unwritten. The
    // descriptor is closed even when the sync failed.
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    tempPath_.clear();
    return true;
}

void SHAtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool SHAtomicFile::writeFile(const std::string& path, const void* bytes, std::size_t length) {
    SHAtomicFile file(path);
    if (!file.isOpen()) return false;
    // An early return leaves the clean-up to the destructor; length 0 commits an empty file.
    if (length > 0 && !file.write(bytes, length)) return false;
    return file.commit();
}

}  // namespace SHSupports
