// The key/value settings store. Values live in memory and are written to "UserDefault.xml" in
// the writable path by flush(), replacing the file atomically. A file that cannot be read as a
// store is set aside (renamed with ".corrupt") and the store starts empty.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

class UserDefault {
public:
    static constexpr const char* FILE_NAME = "UserDefault.xml";

    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);

    // Writes the store to its file; false when the file could not be replaced. Nothing is
    // written when no value changed since the file was last read or written.
    bool flush();

    // The file the store reads and writes; the default is the writable path's "UserDefault.xml".
    // Setting it forgets unflushed values and reads the new file on next use.
    void setFilePath(const std::string& path);
    std::string getFilePath();
    // Forgets the values in memory and the chosen file: the next use reads the default file of
    // the current writable path (as after a restart).
    void resetForTests();

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();

    std::mutex mutex_;
    std::string filePath_;
    bool loaded_ = false;
    bool dirty_ = false;  // memory holds what the file does not
    std::map<std::string, std::string> values_;
};

}  // namespace engine
