#pragma once

#include <stdexcept>
#include <string>

namespace gameserver {

// The store failed (disk full, corrupt file, locked database). The request is answered with an
// internal error and its transaction is rolled back.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace gameserver
