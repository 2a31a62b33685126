#pragma once

#include <memory>

#include "StorageTransaction.h"

namespace gameserver {

// Where the server keeps players, bindings, scores and life messages. Requests arrive on several
// threads at once: transactions that only read run side by side and see one consistent state;
// those that write may wait for each other. Every transaction ends before the storage does.
class Storage {
public:
    virtual ~Storage() = default;
    // A transaction that may write.
    virtual std::unique_ptr<StorageTransaction> begin() = 0;
    // A transaction that only reads; a write through it fails with StorageError.
    virtual std::unique_ptr<StorageTransaction> beginRead() = 0;
};

}  // namespace gameserver
