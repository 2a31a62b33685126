#include "SqliteStorage.h"

#include <sqlite3.h>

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

// Friendship as links in both directions between bound players, kept up to date when a player
// binds or lists friends; times in milliseconds, so that the earlier of two scores in one second
// is known.
const char* const kSchemaV2 = R"sql(
ALTER TABLE users ADD COLUMN facebook_verified INTEGER NOT NULL DEFAULT 0;
CREATE TABLE friend_links (
    uid INTEGER NOT NULL REFERENCES users(uid),
    friend_uid INTEGER NOT NULL REFERENCES users(uid),
    PRIMARY KEY (uid, friend_uid)
) WITHOUT ROWID;
INSERT OR IGNORE INTO friend_links (uid, friend_uid)
    SELECT l.uid, f.uid FROM facebook_friends l
    JOIN users me ON me.uid = l.uid AND me.facebook_uid IS NOT NULL
    JOIN users f ON f.facebook_uid = l.friend_facebook_uid AND f.uid != l.uid;
INSERT OR IGNORE INTO friend_links (uid, friend_uid) SELECT friend_uid, uid FROM friend_links;
UPDATE scores SET achieved_at = achieved_at * 1000;
UPDATE sessions SET expires_at = expires_at * 1000;
UPDATE push_tokens SET updated_at = updated_at * 1000;
UPDATE life_requests SET asked_at = asked_at * 1000;
UPDATE life_gifts SET given_at = given_at * 1000;
UPDATE users SET created_at = created_at * 1000, last_login = last_login * 1000;
)sql";

int schemaVersion(SqliteDatabase& db) {
    SqliteStatement query(db, "PRAGMA user_version");
    return query.step() ? static_cast<int>(query.columnInt(0)) : 0;
}

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path) : path_(path), writer_(path) {
    writer_.exec("PRAGMA foreign_keys = ON");
    // Readers see the last commit while a writer works. FULL: an answered write survives a power
    // cut too, not only a crash of the server.
    writer_.exec("PRAGMA journal_mode = WAL");
    writer_.exec("PRAGMA synchronous = FULL");
    migrate();
}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::migrate() {
    int version = schemaVersion(writer_);
    if (version > kSchemaVersion) {
        throw StorageError("database schema version " + std::to_string(version) +
                           " is newer than this server (" + std::to_string(kSchemaVersion) + ")");
    }
    if (version == kSchemaVersion) return;
    // Each step moves the file one version up inside its own transaction, so an interrupted
    // upgrade leaves the previous version intact.
    writer_.exec("BEGIN IMMEDIATE");
    try {
        if (version < 1) writer_.exec(kSchemaV1);
        if (version < 2) writer_.exec(kSchemaV2);
        writer_.exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        writer_.exec("COMMIT");
    } catch (const StorageError&) {
        writer_.exec("ROLLBACK");
        throw;
    }
}

std::unique_ptr<StorageTransaction> SqliteStorage::begin() {
    std::unique_lock<std::mutex> lock(writeMutex_);
    ++writersWaiting_;
    writerFree_.wait(lock, [this] { return !writerBusy_; });
    --writersWaiting_;
    writerBusy_ = true;
    try {
        if (!batch_) {
            writer_.exec("BEGIN IMMEDIATE");
            batch_ = std::make_shared<Batch>();
            batchSize_ = 0;
        }
        writer_.exec("SAVEPOINT request");
    } catch (const StorageError&) {
        if (batch_) {
            handOver(lock);
        } else {
            writerBusy_ = false;
            writerFree_.notify_one();
        }
        throw;
    }
    ++batchSize_;
    return std::make_unique<SqliteTransaction>(writer_, [this](bool commit) { finishWrite(commit); });
}

void SqliteStorage::finishWrite(bool commit) {
    bool released = false;
    try {
        if (!commit) writer_.exec("ROLLBACK TO request");
        writer_.exec("RELEASE request");
        released = true;
    } catch (const StorageError&) {
        // The request's changes are not kept; what SQLite undid beyond them shows when the batch
        // is committed.
        try {
            writer_.exec("ROLLBACK TO request");
            writer_.exec("RELEASE request");
        } catch (const StorageError&) {
        }
    }
    std::unique_lock<std::mutex> lock(writeMutex_);
    std::shared_ptr<Batch> batch = batch_;
    handOver(lock);
    if (commit) batchDone_.wait(lock, [&batch] { return batch->done; });
    if (!commit) return;
    if (!released) throw StorageError("sqlite release: the request's changes could not be kept");
    if (!batch->error.empty()) throw StorageError(batch->error);
}

void SqliteStorage::handOver(std::unique_lock<std::mutex>& lock) {
    if (writersWaiting_ == 0 || batchSize_ >= kMaxBatch) {
        lock.unlock();
        commitBatch(lock);
        return;
    }
    // Another writer goes on in the same batch; the last one commits it for everybody.
    writerBusy_ = false;
    writerFree_.notify_one();
}

void SqliteStorage::commitBatch(std::unique_lock<std::mutex>& lock) {
    // The connection is still this writer's (writerBusy_); others may queue for it meanwhile.
    std::string error;
    if (sqlite3_get_autocommit(writer_.handle())) {
        error = "sqlite: the transaction was rolled back by an earlier failure";
    } else {
        try {
            writer_.exec("COMMIT");
        } catch (const StorageError& failure) {
            error = failure.what();
            try {
                writer_.exec("ROLLBACK");
            } catch (const StorageError&) {
            }
        }
    }
    lock.lock();
    batch_->error = error;
    batch_->done = true;
    batch_.reset();
    batchSize_ = 0;
    writerBusy_ = false;
    batchDone_.notify_all();
    writerFree_.notify_one();
}

std::unique_ptr<SqliteDatabase> SqliteStorage::takeReader() {
    {
        std::lock_guard<std::mutex> lock(readersMutex_);
        if (!readers_.empty()) {
            std::unique_ptr<SqliteDatabase> reader = std::move(readers_.back());
            readers_.pop_back();
            return reader;
        }
    }
    return std::make_unique<SqliteDatabase>(path_, SqliteDatabase::Mode::ReadOnly);
}

void SqliteStorage::giveBackReader(std::unique_ptr<SqliteDatabase> reader) {
    std::lock_guard<std::mutex> lock(readersMutex_);
    readers_.push_back(std::move(reader));
}

std::unique_ptr<StorageTransaction> SqliteStorage::beginRead() {
    // An in-memory database exists on its one connection only.
    if (path_ == ":memory:") return begin();
    std::shared_ptr<SqliteDatabase> reader(takeReader().release(), [this](SqliteDatabase* db) {
        giveBackReader(std::unique_ptr<SqliteDatabase>(db));
    });
    reader->exec("BEGIN");
    SqliteDatabase& db = *reader;
    return std::make_unique<SqliteTransaction>(db, [reader](bool commit) mutable {
        std::shared_ptr<SqliteDatabase> connection = std::move(reader);  // given back when this ends
        connection->exec(commit ? "COMMIT" : "ROLLBACK");
    });
}

bool SqliteStorage::answers() {
    try {
        beginRead()->commit();
        return true;
    } catch (const StorageError&) {
        return false;
    }
}

}  // namespace gameserver
