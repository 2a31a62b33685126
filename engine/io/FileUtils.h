// Finding and reading resource files and writing data files. A relative name is looked up in
// every search path (relative ones under the resource root; the root itself by default), each time
// first in the resource directory ("iphone" in this game) and then directly.
// Any thread may look files up, read and write them (HTTP workers do); the settings are set by the
// main thread, usually once at start-up, and are guarded so that a lookup on a worker always sees
// a whole set of them.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& directory);
    std::string getResourceRoot() const;
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    std::vector<std::string> getSearchPaths() const;
    // Searched first inside every search path; empty for none.
    void setResourceDirectory(const std::string& directory);
    std::string getResourceDirectory() const;

    // The full path of an existing file, or "" when it is nowhere (an absolute name is returned
    // as it is when it exists).
    std::string fullPathForFilename(const std::string& fileName) const;
    bool isFileExist(const std::string& fileName) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // Whole-file reads; a missing or unreadable file gives an empty result (and, with the popup
    // switch on, a message box).
    std::string getStringFromFile(const std::string& fileName) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& fileName) const;

    // Replaces the file atomically: a temporary file next to it is written, flushed to disk and
    // renamed over it, so readers see the old or the new contents, never a mix. Relative paths
    // are under the writable path. False on any failure (the old file stays).
    bool writeStringToFile(const std::string& contents, const std::string& path) const;
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Creates the directory and its missing parents.
    bool createDirectory(const std::string& path) const;

    // The data folder, with a trailing '/'; created when set. Defaults to
    // $XDG_DATA_HOME/vexmoor/ (or ~/.local/share/vexmoor/).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& directory);

    // The missing-file message switch.
    void setPopupNotify(bool notify) { popupNotify_ = notify; }
    bool isPopupNotify() const { return popupNotify_; }

    // Forgets cached lookups (after files were added or removed).
    void purgeCachedEntries();
    // Back to defaults: no root, root as only search path, no resource directory, default
    // writable path, popup on.
    void reset();

    // Test hook: while set, atomic writes stop after writing half the temporary file, as if the
    // process died there, and report failure.
    void setInterruptWritesForTests(bool interrupt) { interruptWrites_ = interrupt; }
    // On (the default), every write reaches the disk before it returns: the player's data
    // survives a power cut. Tools writing to a throw-away folder switch it off; writes stay
    // atomic replacements (a killed process still leaves the old or the new file).
    void setDurableWrites(bool durable) { durableWrites_ = durable; }
    bool isDurableWrites() const { return durableWrites_; }

private:
    FileUtils();
    bool writeBytes(const char* data, std::size_t size, const std::string& path) const;
    void reportMissing(const std::string& fileName) const;

    // Guards the settings and the remembered lookups below.
    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string resourceDirectory_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
    std::atomic<bool> popupNotify_{true};
    std::atomic<bool> interruptWrites_{false};
    std::atomic<bool> durableWrites_{true};
};

}  // namespace engine
