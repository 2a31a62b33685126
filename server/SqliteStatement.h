#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

class SqliteDatabase;

// A prepared statement, borrowed from the connection's cache for as long as the object lives and
// reset for its next use when it goes. Values only ever reach SQL through bind(), never through
// the SQL text. Parameters and columns are numbered from 1 and 0 respectively, as SQLite counts
// them. The SQL text must be a literal (it keys the cache).
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, const std::string& value);
    SqliteStatement& bindNull(int index);

    // True while rows come; false once the statement is done.
    bool step();
    // Steps a statement that returns no rows.
    void run();

    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;

private:
    void check(int rc, const char* what) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // A statement prepared for this use alone, when the cached one is already running.
    bool owned_ = false;
};

}  // namespace gameserver
