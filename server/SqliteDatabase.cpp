#include "SqliteDatabase.h"

#include <sqlite3.h>

#include "StorageError.h"

namespace gameserver {

SqliteDatabase::SqliteDatabase(const std::string& path, Mode mode) {
    int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open database " + path + ": " + message);
    }
    // Another process holding the file briefly (a backup, a second server) must not fail requests.
    sqlite3_busy_timeout(db_, 5000);
    // Pages are read straight from the mapped file rather than copied in by a system call each,
    // and each connection keeps up to 64 MiB of them: a ranking touches a few dozen scattered pages.
    try {
        exec("PRAGMA mmap_size = 2147418112");
        exec("PRAGMA cache_size = -65536");
    } catch (const StorageError&) {
        // A file that is no database fails here; the destructor will not run for a half-built object.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteDatabase::cached(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return sqlite3_stmt_busy(it->second) ? nullptr : it->second;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw StorageError(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

void SqliteDatabase::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StorageError(message);
    }
}

int64_t SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(db_);
}

}  // namespace gameserver
