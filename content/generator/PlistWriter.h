#pragma once

#include <string>
#include <vector>

// Builds a standard Apple XML property list (the format the engine's plist reader takes) from
// nested dictionaries, written with sorted-as-given keys and fixed number formatting so the bytes
// never change between runs.
class PlistWriter {
public:
    void beginDict(const std::string& key = "");
    void endDict();
    void string(const std::string& key, const std::string& value);
    void integer(const std::string& key, long value);
    void real(const std::string& key, double value);
    void boolean(const std::string& key, bool value);

    std::string finish() const;
    bool save(const std::string& path, std::string* error) const;

    static std::string escape(const std::string& text);

private:
    void keyLine(const std::string& key);
    std::string body_;
    int depth_ = 0;
};
