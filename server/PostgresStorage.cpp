#include "PostgresStorage.h"

#include "PostgresTransaction.h"
#include "StorageError.h"

namespace gameserver {

namespace {

// The same tables as the embedded store's current schema. Facebook ids are unsigned 64-bit, kept
// in bigint bit for bit; times are milliseconds since the epoch.
const char* const kSchemaV1 = R"sql(
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version (version) VALUES (0);
CREATE TABLE users (
    uid SERIAL PRIMARY KEY,
    device_id TEXT NOT NULL UNIQUE,
    nickname TEXT NOT NULL,
    country TEXT NOT NULL,
    character_id INTEGER NOT NULL DEFAULT 1,
    facebook_uid BIGINT UNIQUE,
    facebook_expires DOUBLE PRECISION,
    facebook_verified BOOLEAN NOT NULL DEFAULT false,
    created_at BIGINT NOT NULL,
    last_login BIGINT NOT NULL
);
CREATE TABLE sessions (
    uid INTEGER PRIMARY KEY REFERENCES users(uid),
    token_digest TEXT NOT NULL,
    expires_at BIGINT NOT NULL
);
CREATE TABLE push_tokens (
    uid INTEGER PRIMARY KEY REFERENCES users(uid),
    token TEXT NOT NULL,
    device_id TEXT NOT NULL,
    updated_at BIGINT NOT NULL
);
CREATE TABLE facebook_friends (
    uid INTEGER NOT NULL REFERENCES users(uid),
    friend_facebook_uid BIGINT NOT NULL,
    PRIMARY KEY (uid, friend_facebook_uid)
);
CREATE INDEX facebook_friends_by_friend ON facebook_friends(friend_facebook_uid);
CREATE TABLE friend_links (
    uid INTEGER NOT NULL REFERENCES users(uid),
    friend_uid INTEGER NOT NULL REFERENCES users(uid),
    PRIMARY KEY (uid, friend_uid)
);
CREATE TABLE scores (
    level INTEGER NOT NULL,
    uid INTEGER NOT NULL REFERENCES users(uid),
    score BIGINT NOT NULL,
    achieved_at BIGINT NOT NULL,
    PRIMARY KEY (level, uid)
);
CREATE TABLE life_requests (
    to_uid INTEGER NOT NULL REFERENCES users(uid),
    from_uid INTEGER NOT NULL REFERENCES users(uid),
    asked_at BIGINT NOT NULL,
    PRIMARY KEY (to_uid, from_uid)
);
CREATE TABLE life_gifts (
    id BIGSERIAL PRIMARY KEY,
    to_uid INTEGER NOT NULL REFERENCES users(uid),
    from_uid INTEGER NOT NULL REFERENCES users(uid),
    given_at BIGINT NOT NULL
);
CREATE INDEX life_gifts_by_receiver ON life_gifts(to_uid, from_uid);
)sql";

}  // namespace

bool PostgresStorage::isAddress(const std::string& address) {
    return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

PostgresStorage::PostgresStorage(const std::string& address, size_t keepIdle)
    : address_(address), keepIdle_(keepIdle) {
    auto db = std::make_unique<PostgresConnection>(address_);
    migrate(*db);
    giveBack(std::move(db));
}

PostgresStorage::~PostgresStorage() = default;

void PostgresStorage::migrate(PostgresConnection& db) {
    // Processes starting together take turns here: the first creates the schema, the others find
    // it made.
    db.exec("BEGIN");
    try {
        db.exec("SELECT pg_advisory_xact_lock(7461207)");
        PostgresResult found = db.run("SELECT to_regclass('schema_version') IS NOT NULL", {});
        int version = 0;
        if (found.text(0, 0) == "t")
            version = static_cast<int>(db.run("SELECT version FROM schema_version", {}).integer(0, 0));
        if (version > kSchemaVersion) {
            throw StorageError("database schema version " + std::to_string(version) +
                               " is newer than this server (" + std::to_string(kSchemaVersion) + ")");
        }
        // Each step moves the database one version up; the whole upgrade is one transaction, so an
        // interrupted one leaves the previous version intact.
        if (version < 1) db.exec(kSchemaV1);
        if (version < kSchemaVersion) {
            db.run("UPDATE schema_version SET version = $1", {std::to_string(kSchemaVersion)});
        }
        db.exec("COMMIT");
    } catch (const StorageError&) {
        try {
            db.exec("ROLLBACK");
        } catch (const StorageError&) {
        }
        throw;
    }
}

std::unique_ptr<PostgresConnection> PostgresStorage::takeIdle() {
    std::lock_guard<std::mutex> lock(idleMutex_);
    if (idle_.empty()) return nullptr;
    std::unique_ptr<PostgresConnection> connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

void PostgresStorage::giveBack(std::unique_ptr<PostgresConnection> connection) {
    if (!connection->usable()) return;
    std::lock_guard<std::mutex> lock(idleMutex_);
    if (idle_.size() < keepIdle_) idle_.push_back(std::move(connection));
}

std::unique_ptr<PostgresConnection> PostgresStorage::connection() {
    std::unique_ptr<PostgresConnection> connection = takeIdle();
    // A database that does not answer fails here at once. An idle connection that a restart of the
    // database cut is noticed, and replaced, at the transaction's first statement.
    if (!connection) connection = std::make_unique<PostgresConnection>(address_);
    return connection;
}

std::unique_ptr<StorageTransaction> PostgresStorage::open(const char* beginSql, bool readOnly) {
    std::unique_ptr<PostgresConnection> connection = this->connection();
    connection->begin(beginSql);
    return std::make_unique<PostgresTransaction>(
        std::move(connection), readOnly,
        [this](std::unique_ptr<PostgresConnection> done) { giveBack(std::move(done)); });
}

std::unique_ptr<StorageTransaction> PostgresStorage::begin() {
    return open("BEGIN ISOLATION LEVEL READ COMMITTED", false);
}

std::unique_ptr<StorageTransaction> PostgresStorage::beginRead() {
    // One snapshot for the whole request, so a list and a ranking are consistent in themselves.
    return open("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", true);
}

bool PostgresStorage::answers() {
    // A statement, not only a BEGIN: a transaction sends nothing before its first one. In a
    // transaction, so that a pooled connection cut by a restart is replaced rather than reported.
    try {
        std::unique_ptr<PostgresConnection> probe = connection();
        probe->begin("BEGIN READ ONLY");
        probe->run("SELECT 1", {});
        probe->end("COMMIT", false);
        giveBack(std::move(probe));
        return true;
    } catch (const StorageError&) {
        return false;
    }
}

}  // namespace gameserver
