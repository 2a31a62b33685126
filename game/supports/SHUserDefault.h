// Values in the engine's user-defaults store, each wrapped with a digest so that an entry edited
// by hand reads as absent. Stored under the key: the styled JSON text of {"CODE": digest,
// "VALUE": text}, where digest = MD5hex(MD5hex(text) + MD5hex(salt)). Main thread only.
#pragma once

#include <memory>
#include <string>

namespace SHSupports {

class SHUserDefault {
public:
    static SHUserDefault* sharedUserDefault();
    // Flushes the engine store and forgets the singleton.
    static void purgeSharedUserDefault();

    // The shared store uses the build's salt; values written with one salt read as absent with
    // another.
    explicit SHUserDefault(std::string salt);

    void flush();

    // An empty key is no key: setters do nothing, getters give the default.
    void setStringForKey(const std::string& key, const std::string& value);
    std::string getStringForKey(const std::string& key);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);

    void setIntegerForKey(const std::string& key, int value);
    // Leading decimal digits with an optional sign, like atoi ("12abc" is 12), clamped to int.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setDoubleForKey(const std::string& key, double value);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    void setFloatForKey(const std::string& key, float value);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    // Only "true" reads as true.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);

    std::string digist(const std::string& value) const;

private:
    void setValueForKey(const std::string& key, const std::string& value);
    // The verified value, or "" for a missing, unreadable or tampered entry.
    std::string getValueForKey(const std::string& key) const;

    static std::unique_ptr<SHUserDefault> m_spUserDefault;
    std::string salt;
};

}  // namespace SHSupports
