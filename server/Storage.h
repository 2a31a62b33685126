#pragma once

#include <memory>

#include "StorageTransaction.h"

namespace gameserver {

// Where the server keeps players, bindings, scores and life messages. Requests arrive on several
// threads at once: transactions that only read run side by side and see one consistent state;
// those that write may wait for each other or fail with StorageConflict when they race, and are
// then run again. Every transaction ends before the storage does.
class Storage {
public:
    virtual ~Storage() = default;
    // A transaction that may write.
    virtual std::unique_ptr<StorageTransaction> begin() = 0;
    // A transaction that only reads; a write through it fails with StorageError.
    virtual std::unique_ptr<StorageTransaction> beginRead() = 0;
    // Whether the store answers now (for a load balancer's health check).
    virtual bool answers() = 0;
};

}  // namespace gameserver
