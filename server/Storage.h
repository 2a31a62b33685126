#pragma once

#include <memory>

#include "StorageTransaction.h"

namespace gameserver {

// Where the server keeps players, bindings, scores and life messages. Requests may arrive on
// several threads at once; begin() serialises them, one transaction at a time.
class Storage {
public:
    virtual ~Storage() = default;
    virtual std::unique_ptr<StorageTransaction> begin() = 0;
};

}  // namespace gameserver
