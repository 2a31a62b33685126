#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace gameserver {

// One open SQLite connection, closed with the object.
class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements without parameters (schema, pragmas, transaction control) only.
    void exec(const char* sql);
    int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace gameserver
