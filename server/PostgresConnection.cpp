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

PostgresConnection::PostgresConnection(const std::string& address) : address_(address) {
    connect();
}

void PostgresConnection::connect() {
    if (conn_ != nullptr) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
    unsettled_ = false;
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
    const char* values[] = {"3", "5", "2", "3", "10000", "vexmoor-server", address_.c_str(), nullptr};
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
    // Every statement finds its rows by keys, so its best plan does not depend on the values; left
    // to itself the database plans a ranking anew at each run, which costs about as much as the
    // run.
    exec("SET plan_cache_mode = force_generic_plan");
}

PostgresConnection::~PostgresConnection() {
    if (conn_ != nullptr) PQfinish(conn_);
}

bool PostgresConnection::usable() const {
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK || pendingBegin_ != nullptr) return false;
    // An end not waited for leaves the connection busy until its answer is taken.
    return unsettled_ || PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

bool PostgresConnection::succeeded(pg_result* result) {
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

void PostgresConnection::fail(pg_result* result, const char* what) {
    std::string detail = result ? PQresultErrorMessage(result) : "";
    if (detail.empty() && conn_ != nullptr) detail = PQerrorMessage(conn_);
    std::string message = std::string("postgresql ") + what + ": " + firstLine(detail.c_str());
    bool conflict = result != nullptr && isConflict(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    if (result != nullptr) PQclear(result);
    if (conflict) throw StorageConflict(message);
    throw StorageError(message);
}

void PostgresConnection::settle() {
    if (!unsettled_) return;
    unsettled_ = false;
    // Its outcome was not needed; a connection that broke meanwhile shows as such afterwards.
    while (pg_result* result = PQgetResult(conn_)) PQclear(result);
}

void PostgresConnection::exec(const char* sql) {
    settle();
    pg_result* result = PQexec(conn_, sql);
    if (!succeeded(result)) fail(result, "exec");
    PQclear(result);
}

void PostgresConnection::begin(const char* beginSql) {
    pendingBegin_ = beginSql;
}

void PostgresConnection::end(const char* sql, bool wait) {
    if (pendingBegin_ != nullptr) {
        pendingBegin_ = nullptr;  // nothing ran, so nothing was opened
        return;
    }
    if (wait) {
        exec(sql);
        return;
    }
    settle();
    // A failed send shows as a broken connection, which is then dropped.
    if (PQsendQuery(conn_, sql) == 1) unsettled_ = true;
}

const std::string& PostgresConnection::prepared(const char* sql) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name = "s" + std::to_string(prepared_.size());
        pg_result* prepared = PQprepare(conn_, name.c_str(), sql, 0, nullptr);
        if (!succeeded(prepared)) fail(prepared, "prepare");
        PQclear(prepared);
        found = prepared_.emplace(sql, name).first;
    }
    return found->second;
}

pg_result* PostgresConnection::nextPipelined() {
    pg_result* result = PQgetResult(conn_);
    // Each statement's results end with a null; a broken connection has nothing more to give.
    if (result != nullptr && PQstatus(conn_) == CONNECTION_OK) {
        while (pg_result* extra = PQgetResult(conn_)) PQclear(extra);
    }
    return result;
}

pg_result* PostgresConnection::runOpening(const std::string& name, const std::vector<const char*>& values) {
    const char* beginSql = pendingBegin_;
    pendingBegin_ = nullptr;
    bool sent = PQenterPipelineMode(conn_) == 1 &&
                PQsendQueryParams(conn_, beginSql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(),
                                    nullptr, nullptr, 0) == 1 &&
                PQpipelineSync(conn_) == 1;
    pg_result* opened = sent ? nextPipelined() : nullptr;
    pg_result* result = sent && PQstatus(conn_) == CONNECTION_OK ? nextPipelined() : nullptr;
    if (PQstatus(conn_) == CONNECTION_OK) {
        pg_result* sync = PQgetResult(conn_);  // the end of the pipeline
        if (sync != nullptr) PQclear(sync);
        PQexitPipelineMode(conn_);
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
        if (opened != nullptr) PQclear(opened);
        if (result != nullptr) PQclear(result);
        return nullptr;
    }
    if (!succeeded(opened)) {
        if (result != nullptr) PQclear(result);
        fail(opened, "begin");
    }
    PQclear(opened);
    return result;
}

PostgresResult PostgresConnection::run(const char* sql,
                                       const std::vector<std::optional<std::string>>& values) {
    settle();
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::optional<std::string>& value : values)
        pointers.push_back(value ? value->c_str() : nullptr);
    pg_result* result = nullptr;
    if (pendingBegin_ != nullptr) {
        const char* beginSql = pendingBegin_;
        for (int attempt = 0; result == nullptr; ++attempt) {
            // A pooled connection that the database cut while it was idle (a restart): nothing of
            // this transaction ran yet, so a new connection takes it over, once.
            if (attempt > 0) {
                pendingBegin_ = nullptr;
                connect();  // throws when the database does not answer
                pendingBegin_ = beginSql;
            }
            bool cut = false;
            try {
                result = runOpening(prepared(sql), pointers);
                cut = result == nullptr;
            } catch (const StorageError&) {
                if (attempt > 0 || PQstatus(conn_) == CONNECTION_OK) throw;
                cut = true;
            }
            if (cut && attempt > 0) fail(nullptr, "statement");
        }
    } else {
        const std::string& name = prepared(sql);
        result = PQexecPrepared(conn_, name.c_str(), static_cast<int>(pointers.size()), pointers.data(),
                                nullptr, nullptr, 0);
    }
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
