/*
 * Turns file names into full paths, reads whole files through them and replaces data files through
 * AtomicFile. A lookup copies the settings under one mutex, tests the disk with the mutex
 * released, and then stores a hit in a cache that changes to the root, search paths or resource
 * directory clear. Relative names are read through the search paths but written and removed under
 * the writable path, so a written file is found again by its relative name only if a search path
 * leads there. The mutex is not recursive, so no method may call another locking one while holding
 * it.
 */
#include "engine/io/FileUtils.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/io/AtomicFile.h"
#include "engine/runtime/MessageBox.h"

namespace engine {

namespace {
// An empty string stays empty instead of becoming "/". The default search path "" therefore adds
// nothing to the root, and an unset root does not turn relative names into paths from the top of
// the file system.
std::string withSlash(const std::string& dir) {
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

// stat follows symbolic links, so a link to a regular file counts, while a folder of the same name
// does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first variable that is set and not empty wins: XDG_DATA_HOME=/data gives /data/vexmoor/.
// Each result ends in '/', which getWritablePath relies on when it cuts the last character.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return withSlash(xdg) + "vexmoor/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/vexmoor/";
    return "/tmp/vexmoor/";
}

// "/a/b.txt" gives "/a". Both "b.txt" and "/b.txt" give "", which writeBytes takes as no folder to
// create.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // The instance is never deleted, so it can still be used while other static objects are
    // destroyed at exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
    reset();
}

void FileUtils::reset() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        resourceRoot_.clear();
        // One empty entry stands for the root itself; with no entries the lookup loop would find
        // no relative name at all.
        searchPaths_ = {""};
        resourceDirectory_.clear();
        writablePath_.clear();
        fullPathCache_.clear();
    }
    // The switches are atomics outside the mutex, so another thread may briefly see the new paths
    // together with the old switches.
    popupNotify_ = true;
    interruptWrites_ = false;
    durableWrites_ = true;
}

// Setting what is already set keeps the remembered lookups.
void FileUtils::setResourceRoot(const std::string& directory) {
    // Held in full: a path found under a relative root is relative too, and a caller that looks
    // it up again would have it joined to the root a second time and miss the file.
    std::error_code failed;
    // If the absolute path cannot be worked out, the directory is kept as given.
    std::string full = directory;
    if (!directory.empty() && !isAbsolutePath(directory)) {
        const std::string absolute = std::filesystem::absolute(directory, failed).string();
        if (!failed && !absolute.empty()) full = absolute;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (resourceRoot_ == withSlash(full)) return;
    resourceRoot_ = withSlash(full);
    fullPathCache_.clear();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    const std::vector<std::string> wanted = paths.empty() ? std::vector<std::string>{""} : paths;
    std::lock_guard<std::mutex> lock(mutex_);
    if (searchPaths_ == wanted) return;
    searchPaths_ = wanted;
    fullPathCache_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Goes to the end, so a file in an earlier path wins over one of the same name here.
    searchPaths_.push_back(path);
    fullPathCache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::setResourceDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (resourceDirectory_ == directory) return;
    resourceDirectory_ = directory;
    fullPathCache_.clear();
}

std::string FileUtils::getResourceDirectory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceDirectory_;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    fullPathCache_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& fileName) const {
    if (fileName.empty()) return "";
    // Absolute names skip the cache and the search paths and are checked on disk at each call.
    if (isAbsolutePath(fileName)) return isRegularFile(fileName) ? fileName : "";
    std::vector<std::string> searchPaths;
    std::string root, resourceDirectory;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = fullPathCache_.find(fileName);
        // A remembered hit is returned without looking at the disk again, which is why
        // purgeCachedEntries must follow the removal of files.
        if (it != fullPathCache_.end()) return it->second;
        searchPaths = searchPaths_;
        root = resourceRoot_;
        resourceDirectory = resourceDirectory_;
    }
    // The files themselves are looked at without the lock.
    std::string found;
    for (const std::string& searchPath : searchPaths) {
        // With root "/game/", search path "res" and resource directory "iphone", "a.png" is tried
        // as /game/res/iphone/a.png and then as /game/res/a.png.
        std::string base = isAbsolutePath(searchPath) ? withSlash(searchPath) : root + withSlash(searchPath);
        std::vector<std::string> candidates;
        if (!resourceDirectory.empty()) candidates.push_back(base + withSlash(resourceDirectory) + fileName);
        candidates.push_back(base + fileName);
        for (const std::string& candidate : candidates) {
            if (isRegularFile(candidate)) {
                found = candidate;
                break;
            }
        }
        if (!found.empty()) break;
    }
    // Only hits are remembered: a file may appear later (downloads, generated content).
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        fullPathCache_[fileName] = found;
    }
    return found;
}

bool FileUtils::isFileExist(const std::string& fileName) const {
    return !fullPathForFilename(fileName).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FileUtils::reportMissing(const std::string& fileName) const {
    if (popupNotify_) MessageBox::show("File not found", "Get data from file(" + fileName + ") failed!");
}

std::string FileUtils::getStringFromFile(const std::string& fileName) const {
    // Bytes are copied unchanged, zero bytes included. An empty file and a missing one both give
    // "".
    std::vector<std::uint8_t> data = getDataFromFile(fileName);
    return std::string(data.begin(), data.end());
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& fileName) const {
    std::string path = fullPathForFilename(fileName);
    if (path.empty()) {
        reportMissing(fileName);
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reportMissing(fileName);
        return {};
    }
    // Stream buffer iterators hand over the raw bytes; formatted reading would drop the white
    // space.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileUtils::writeStringToFile(const std::string& contents, const std::string& path) const {
    return writeBytes(contents.data(), contents.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const {
    return writeBytes(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

bool FileUtils::writeBytes(const char* data, std::size_t size, const std::string& relativeOrFull) const {
    if (relativeOrFull.empty()) return false;
    std::string path = isAbsolutePath(relativeOrFull) ? relativeOrFull : getWritablePath() + relativeOrFull;
    std::string dir = parentOf(path);
    // The temporary file is created next to the final one, so the folder has to exist before
    // AtomicFile is constructed.
    if (!dir.empty() && !isDirectoryExist(dir) && !createDirectory(dir)) return false;
    AtomicFile file(path);
    if (interruptWrites_) {
        // As if the process died half way: the real file stays untouched.
        file.write(data, size / 2);
        return false;
    }
    // The order matters: a failed open or a short write stops before commit, and the destructor
    // then removes the temporary file.
    return file.isOpen() && file.write(data, size) && file.commit();
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string full = isAbsolutePath(path) ? path : getWritablePath() + path;
    return ::unlink(full.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string current;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading '/'. "/a/b" yields "/a" and then, when no
        // further slash is found, the whole "/a/b".
        pos = path.find('/', pos + 1);
        current = path.substr(0, pos);
        if (current.empty() || isDirectoryExist(current)) continue;
        // EEXIST is accepted because another thread may create the folder between the check and
        // mkdir. It also comes up when a plain file has that name, which the final check turns
        // into false.
        if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectoryExist(path);
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    }
    // Makes the folder again if it has gone since it was set. The path always ends in '/', and the
    // cut drops just that character.
    if (!isDirectoryExist(path)) createDirectory(path.substr(0, path.size() - 1));
    return path;
}

void FileUtils::setWritablePath(const std::string& directory) {
    // Kept absolute: relative file names are resolved under the writable path, so a relative
    // writable path would put a store's file one folder deeper than where it is read back.
    std::string absolute = directory;
    if (!directory.empty() && !isAbsolutePath(directory)) {
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::absolute(directory, error);
        if (!error) absolute = resolved.lexically_normal().string();
    }
    // An empty directory stays empty, which creates nothing below and makes getWritablePath use
    // the default folder.
    const std::string path = withSlash(absolute);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writablePath_ = path;
    }
    if (!path.empty() && !isDirectoryExist(path)) createDirectory(path.substr(0, path.size() - 1));
}

}  // namespace engine
