#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

// One open SQLite connection, closed with the object. It keeps every statement it prepared, so a
// request runs statements compiled once at their first use.
class SqliteDatabase {
public:
    enum class Mode { ReadWrite, ReadOnly };

    SqliteDatabase(const std::string& path, Mode mode = Mode::ReadWrite);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements without parameters (schema, pragmas, transaction control) only.
    void exec(const char* sql);
    int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return db_; }

    // The statement prepared for this SQL text, compiled on first use. The text must live as long
    // as the connection (a literal): it is the key. Null when the statement is already in use.
    sqlite3_stmt* cached(const char* sql);

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace gameserver
