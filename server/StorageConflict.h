#pragma once

#include "StorageError.h"

namespace gameserver {

// The store gave up a transaction because another one raced it (a serialization failure, a
// deadlock, a unique key taken meanwhile). Nothing of it was kept; running the whole request again
// is expected to succeed.
class StorageConflict : public StorageError {
public:
    explicit StorageConflict(const std::string& what) : StorageError(what) {}
};

}  // namespace gameserver
