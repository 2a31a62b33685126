// A file's bytes as a string, for tests that look at what was written ("" when it cannot be read).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace testfiles {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testfiles
