/*
 * Runs one SQL statement: the constructor takes it from the connection's cache, bind() fills its
 * parameters, step() or run() executes it and the column methods read the current row. An SQLite
 * error while preparing, binding or stepping becomes a StorageError in check().
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include "SqliteDatabase.h"
#include "StorageError.h"

namespace gameserver {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql)
    : db_(db.handle()), stmt_(db.cached(sql)) {
    if (stmt_ != nullptr) return;
    owned_ = true;
    check(sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr), "prepare");
}

SqliteStatement::~SqliteStatement() {
    if (owned_) {
        sqlite3_finalize(stmt_);
        return;
    }
    // Without the reset the next user of the cached statement would carry on in this run; without
    // the clearing it would inherit values it did not bind itself.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be gone before
    // step().
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    check(rc, "step");
    return false;
}

void SqliteStatement::run() {
    while (step()) {
    }
}

int64_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const {
    // The text is fetched before its size, because the fetch may convert the value and the size
    // must be that of the converted form. NULL reads as an empty string; columnIsNull() tells the
    // two apart.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

bool SqliteStatement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

void SqliteStatement::check(int rc, const char* what) const {
    if (rc == SQLITE_OK) return;
    throw StorageError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace gameserver
