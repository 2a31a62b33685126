#pragma once

#include <mutex>
#include <string>

#include "SqliteDatabase.h"
#include "Storage.h"

namespace gameserver {

// The embedded store: one SQLite file, created on first start. The schema carries its version in
// PRAGMA user_version and is brought up to date when the file is opened.
class SqliteStorage : public Storage {
public:
    static constexpr int kSchemaVersion = 1;

    // Throws StorageError when the file cannot be opened or was written by a newer server.
    explicit SqliteStorage(const std::string& path);

    std::unique_ptr<StorageTransaction> begin() override;

private:
    void migrate();

    SqliteDatabase db_;
    // One connection serves every request thread; a transaction holds it for its whole life.
    std::mutex mutex_;
};

}  // namespace gameserver
