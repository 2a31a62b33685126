#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SqliteDatabase.h"
#include "Storage.h"

namespace gameserver {

// The embedded store: one SQLite file in write-ahead-log mode, created on first start. The schema
// carries its version in PRAGMA user_version and is brought up to date when the file is opened.
// One connection writes: transactions that write take turns on it, each inside a savepoint of a
// shared SQLite transaction that is committed (one disk flush) when no other writer is waiting, or
// when it holds kMaxBatch of them; a commit() returns only once its batch is on disk, and fails if
// the batch does. Reading transactions each take a read-only connection of their own, so they run
// side by side and never wait for a writer.
class SqliteStorage : public Storage {
public:
    static constexpr int kSchemaVersion = 2;
    static constexpr int kMaxBatch = 64;

    // Throws StorageError when the file cannot be opened or was written by a newer server.
    // ":memory:" keeps everything in memory on the writing connection (reads take turns too).
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;

    std::unique_ptr<StorageTransaction> begin() override;
    std::unique_ptr<StorageTransaction> beginRead() override;
    bool answers() override;

private:
    struct Batch {
        bool done = false;
        std::string error;  // why the batch could not be committed
    };

    void migrate();
    void finishWrite(bool commit);
    // The writer holding the connection (with `lock` held) lets the next one go on in the open
    // batch, or commits the batch when nobody waits or it is full. Returns with `lock` held.
    void handOver(std::unique_lock<std::mutex>& lock);
    // Commits the open batch, `lock` not held; returns with it held.
    void commitBatch(std::unique_lock<std::mutex>& lock);
    std::unique_ptr<SqliteDatabase> takeReader();
    void giveBackReader(std::unique_ptr<SqliteDatabase> reader);

    std::string path_;
    SqliteDatabase writer_;
    // The writer connection's turn and its open batch, under writeMutex_.
    std::mutex writeMutex_;
    std::condition_variable writerFree_;
    std::condition_variable batchDone_;
    bool writerBusy_ = false;
    int writersWaiting_ = 0;
    std::shared_ptr<Batch> batch_;
    int batchSize_ = 0;
    // Idle read-only connections; a reader that finds none opens another.
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteDatabase>> readers_;
};

}  // namespace gameserver
