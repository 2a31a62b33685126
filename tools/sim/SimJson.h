// A small JSON writer that keeps keys in the order they are written, so a run prints the same
// bytes every time.
#pragma once

#include <string>

class SimJson {
public:
    static std::string quote(const std::string& text);
};
