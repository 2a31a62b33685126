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
//
// A request is a handful of statements, and on a busy database each round trip costs both sides
// more than the statement itself. So a transaction's BEGIN is not sent alone but together with its
// first statement (one round trip), and the end of a transaction whose outcome nobody waits for
// (a reader's, a rollback) is sent without waiting; its answer is taken before the next statement.
class PostgresConnection {
public:
    // address: a postgresql:// URI as libpq reads it.
    explicit PostgresConnection(const std::string& address);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Statements without parameters (schema, settings).
    void exec(const char* sql);
    // The prepared statement for sql, run with the values given ($1, $2, ...; nullopt is NULL).
    PostgresResult run(const char* sql, const std::vector<std::optional<std::string>>& values);
    // Starts a transaction with beginSql (a BEGIN), sent with the first statement that follows. If
    // the connection turns out to have been cut meanwhile (a restart of the database), that first
    // exchange opens a new one and runs again: nothing of the transaction had run.
    void begin(const char* beginSql);
    // Ends the transaction with sql (COMMIT or ROLLBACK); a transaction that ran no statement was
    // never opened, and ends without a word. wait: whether the answer matters (a writer's COMMIT);
    // otherwise it is taken at the connection's next use.
    void end(const char* sql, bool wait);
    // False once the server went away or a transaction is left open; such a connection is
    // dropped, not reused.
    bool usable() const;

private:
    static bool succeeded(pg_result* result);
    // Throws the error of a failed statement, freeing its result.
    [[noreturn]] void fail(pg_result* result, const char* what);
    void connect();
    // Takes the answer of an end that was not waited for.
    void settle();
    const std::string& prepared(const char* sql);
    // The pending BEGIN and the statement in one round trip; nullptr when the connection was
    // found cut before anything ran.
    pg_result* runOpening(const std::string& name, const std::vector<const char*>& values);
    // The next result of a pipeline, and the end of that statement's results.
    pg_result* nextPipelined();

    std::string address_;
    pg_conn* conn_ = nullptr;
    std::unordered_map<const char*, std::string> prepared_;
    const char* pendingBegin_ = nullptr;
    bool unsettled_ = false;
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
