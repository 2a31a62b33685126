#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace gameserver {

class PostgresResult;

// One libpq connection, closed with the object. Statements are prepared on it at their first use
// and kept, keyed by their SQL text (a literal), so a request sends only a name and the values.
// Values always travel as bound parameters, never inside the SQL. Failures throw StorageError;
// those caused by a racing transaction (serialization failure, deadlock, unique key) throw
// StorageConflict.
class PostgresConnection {
public:
    // address: a postgresql:// URI as libpq reads it.
    explicit PostgresConnection(const std::string& address);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Statements without parameters (schema, transaction control).
    void exec(const char* sql);
    // The prepared statement for sql, run with the values given ($1, $2, ...; nullopt is NULL).
    PostgresResult run(const char* sql, const std::vector<std::optional<std::string>>& values);
    // False once the server went away or a transaction is left open; such a connection is
    // dropped, not reused.
    bool usable() const;

private:
    static bool succeeded(pg_result* result);
    // Throws the error of a failed statement, freeing its result.
    [[noreturn]] void fail(pg_result* result, const char* what);

    pg_conn* conn_ = nullptr;
    std::unordered_map<const char*, std::string> prepared_;
};

// The rows of one statement, freed with the object.
class PostgresResult {
public:
    explicit PostgresResult(pg_result* result) : result_(result) {}
    ~PostgresResult();
    PostgresResult(PostgresResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;
    PostgresResult& operator=(PostgresResult&&) = delete;

    int rows() const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    uint64_t changed() const;
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    int64_t integer(int row, int column) const;

private:
    pg_result* result_;
};

}  // namespace gameserver
