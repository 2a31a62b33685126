#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PostgresConnection.h"
#include "Storage.h"

namespace gameserver {

// The shared store for many server processes: a PostgreSQL database, its schema created and
// brought up to date by the server itself (the version is kept in table schema_version; a
// database written by a newer server is refused). Each process keeps a pool of connections, each
// with its statements prepared once. Every transaction holds one connection of its own, so
// requests run side by side; the ones that race are resolved by the database (see
// PostgresTransaction). A connection the server dropped (a restart) is replaced at the next
// transaction's first statement; a database that does not answer fails the transaction at once.
class PostgresStorage : public Storage {
public:
    static constexpr int kSchemaVersion = 1;
    // Idle connections kept per process unless told otherwise; more are opened while more
    // requests run at once.
    static constexpr size_t kMaxIdle = 64;

    // True for the addresses this store takes: postgresql://... or postgres://...
    static bool isAddress(const std::string& address);

    // Connects and migrates; throws StorageError when the database is unreachable or newer.
    // keepIdle: connections kept for the next requests, at least the requests that run at once
    // (the server's threads), or every request beyond it would open a connection of its own.
    explicit PostgresStorage(const std::string& address, size_t keepIdle = kMaxIdle);
    ~PostgresStorage() override;

    std::unique_ptr<StorageTransaction> begin() override;
    std::unique_ptr<StorageTransaction> beginRead() override;
    bool answers() override;

private:
    void migrate(PostgresConnection& db);
    std::unique_ptr<StorageTransaction> open(const char* beginSql, bool readOnly);
    // An idle connection of the pool, or a new one.
    std::unique_ptr<PostgresConnection> connection();
    std::unique_ptr<PostgresConnection> takeIdle();
    void giveBack(std::unique_ptr<PostgresConnection> connection);

    std::string address_;
    size_t keepIdle_;
    std::mutex idleMutex_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
};

}  // namespace gameserver
