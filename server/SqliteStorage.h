#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SqliteDatabase.h"
#include "Storage.h"

namespace gameserver {

// The embedded store: one SQLite file in write-ahead-log mode, created on first start. The schema
// carries its version in PRAGMA user_version and is brought up to date when the file is opened.
// One connection writes (transactions that write take turns on it); reading transactions each take
// a read-only connection of their own, so they run side by side and never wait for a writer.
class SqliteStorage : public Storage {
public:
    static constexpr int kSchemaVersion = 2;

    // Throws StorageError when the file cannot be opened or was written by a newer server.
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;

    std::unique_ptr<StorageTransaction> begin() override;
    std::unique_ptr<StorageTransaction> beginRead() override;

private:
    void migrate();
    std::unique_ptr<SqliteDatabase> takeReader();
    void giveBackReader(std::unique_ptr<SqliteDatabase> reader);

    std::string path_;
    SqliteDatabase writer_;
    std::mutex writerMutex_;
    // Idle read-only connections; a reader that finds none opens another.
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteDatabase>> readers_;
};

}  // namespace gameserver
