/*
 * Creates a uniquely named scratch folder and deletes it with its contents when the object is
 * destroyed.
 */
#include "engine/io/TemporaryFolder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path scratchRoot() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir) return tmpdir;
    struct stat info {};
    if (::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : temp;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = (scratchRoot() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X in place, so pattern then holds the real name. On failure
    // folder is not assigned.
    if (::mkdtemp(pattern.data())) folder = std::filesystem::absolute(pattern).string() + "/";
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code remove_all reports failures there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace engine
