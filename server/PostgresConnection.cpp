#include "PostgresConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

#include "StorageConflict.h"

namespace gameserver {

namespace {

// The first line of libpq's message: enough to tell what failed, never the address (it may hold a
// password).
std::string firstLine(const char* message) {
    std::string text = message ? message : "";
    size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    return text.empty() ? "unknown error" : text;
}

bool isConflict(const char* state) {
    // serialization_failure, deadlock_detected, unique_violation
    return state != nullptr && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 ||
                                std::strcmp(state, "23505") == 0);
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& address) {
    // The address comes last, so what it says itself wins over these defaults. A server that does
    // not answer fails the connection within seconds instead of holding a request.
    // A database host that vanishes without closing its connections (a network cut, a host gone)
    // is noticed within seconds as well, by TCP keepalives and a limit on unacknowledged data.
    const char* keywords[] = {"connect_timeout",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "tcp_user_timeout",
                              "application_name",
                              "dbname",
                              nullptr};
    const char* values[] = {"3", "5", "2", "3", "10000", "vexmoor-server", address.c_str(), nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (conn_ == nullptr) throw StorageError("postgresql: out of memory");
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = "cannot reach the database: " + firstLine(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw StorageError(message);
    }
    // A statement that waits this long for a lock or a disk is given up (the request fails) rather
    // than holding its client past the HTTP deadline.
    exec("SET statement_timeout = 8000");
    exec("SET lock_timeout = 5000");
}

PostgresConnection::~PostgresConnection() {
    if (conn_ != nullptr) PQfinish(conn_);
}

bool PostgresConnection::usable() const {
    return conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

bool PostgresConnection::succeeded(pg_result* result) {
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

void PostgresConnection::fail(pg_result* result, const char* what) {
    std::string detail = result ? PQresultErrorMessage(result) : "";
    if (detail.empty()) detail = PQerrorMessage(conn_);
    std::string message = std::string("postgresql ") + what + ": " + firstLine(detail.c_str());
    bool conflict = result != nullptr && isConflict(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    if (result != nullptr) PQclear(result);
    if (conflict) throw StorageConflict(message);
    throw StorageError(message);
}

void PostgresConnection::exec(const char* sql) {
    pg_result* result = PQexec(conn_, sql);
    if (!succeeded(result)) fail(result, "exec");
    PQclear(result);
}

PostgresResult PostgresConnection::run(const char* sql,
                                       const std::vector<std::optional<std::string>>& values) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name = "s" + std::to_string(prepared_.size());
        pg_result* prepared = PQprepare(conn_, name.c_str(), sql, 0, nullptr);
        if (!succeeded(prepared)) fail(prepared, "prepare");
        PQclear(prepared);
        found = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::optional<std::string>& value : values)
        pointers.push_back(value ? value->c_str() : nullptr);
    pg_result* result = PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(pointers.size()),
                                       pointers.data(), nullptr, nullptr, 0);
    if (!succeeded(result)) fail(result, "statement");
    return PostgresResult(result);
}

PostgresResult::~PostgresResult() {
    if (result_ != nullptr) PQclear(result_);
}

int PostgresResult::rows() const {
    return PQntuples(result_);
}

uint64_t PostgresResult::changed() const {
    const char* count = PQcmdTuples(result_);
    return count && *count ? std::strtoull(count, nullptr, 10) : 0;
}

bool PostgresResult::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

std::string PostgresResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}

int64_t PostgresResult::integer(int row, int column) const {
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

}  // namespace gameserver
