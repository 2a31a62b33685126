#include "SqliteStorage.h"

#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "StorageError.h"

namespace gameserver {

namespace {

// Facebook ids are unsigned 64-bit; they are kept in SQLite's signed integers bit for bit.
const char* const kSchemaV1 = R"sql(
CREATE TABLE users (
    uid INTEGER PRIMARY KEY AUTOINCREMENT,
    device_id TEXT NOT NULL UNIQUE,
    nickname TEXT NOT NULL,
    country TEXT NOT NULL,
    character_id INTEGER NOT NULL DEFAULT 1,
    facebook_uid INTEGER UNIQUE,
    facebook_expires REAL,
    created_at INTEGER NOT NULL,
    last_login INTEGER NOT NULL
);
CREATE TABLE sessions (
    uid INTEGER PRIMARY KEY REFERENCES users(uid),
    token_digest TEXT NOT NULL,
    expires_at INTEGER NOT NULL
);
CREATE TABLE push_tokens (
    uid INTEGER PRIMARY KEY REFERENCES users(uid),
    token TEXT NOT NULL,
    device_id TEXT NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE facebook_friends (
    uid INTEGER NOT NULL REFERENCES users(uid),
    friend_facebook_uid INTEGER NOT NULL,
    PRIMARY KEY (uid, friend_facebook_uid)
) WITHOUT ROWID;
CREATE INDEX facebook_friends_by_friend ON facebook_friends(friend_facebook_uid);
CREATE TABLE scores (
    level INTEGER NOT NULL,
    uid INTEGER NOT NULL REFERENCES users(uid),
    score INTEGER NOT NULL,
    achieved_at INTEGER NOT NULL,
    PRIMARY KEY (level, uid)
) WITHOUT ROWID;
CREATE TABLE life_requests (
    to_uid INTEGER NOT NULL REFERENCES users(uid),
    from_uid INTEGER NOT NULL REFERENCES users(uid),
    asked_at INTEGER NOT NULL,
    PRIMARY KEY (to_uid, from_uid)
) WITHOUT ROWID;
CREATE TABLE life_gifts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    to_uid INTEGER NOT NULL REFERENCES users(uid),
    from_uid INTEGER NOT NULL REFERENCES users(uid),
    given_at INTEGER NOT NULL
);
CREATE INDEX life_gifts_by_receiver ON life_gifts(to_uid, from_uid);
)sql";

int schemaVersion(SqliteDatabase& db) {
    SqliteStatement query(db.handle(), "PRAGMA user_version");
    return query.step() ? static_cast<int>(query.columnInt(0)) : 0;
}

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path) : db_(path) {
    db_.exec("PRAGMA foreign_keys = ON");
    migrate();
}

void SqliteStorage::migrate() {
    int version = schemaVersion(db_);
    if (version > kSchemaVersion) {
        throw StorageError("database schema version " + std::to_string(version) +
                           " is newer than this server (" + std::to_string(kSchemaVersion) + ")");
    }
    if (version == kSchemaVersion) return;
    // Each step moves the file one version up inside its own transaction, so an interrupted
    // upgrade leaves the previous version intact.
    db_.exec("BEGIN IMMEDIATE");
    try {
        if (version < 1) db_.exec(kSchemaV1);
        db_.exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        db_.exec("COMMIT");
    } catch (const StorageError&) {
        db_.exec("ROLLBACK");
        throw;
    }
}

std::unique_ptr<StorageTransaction> SqliteStorage::begin() {
    std::unique_lock<std::mutex> lock(mutex_);
    db_.exec("BEGIN IMMEDIATE");
    return std::make_unique<SqliteTransaction>(db_, std::move(lock));
}

}  // namespace gameserver
