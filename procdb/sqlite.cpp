#include "procdb/sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace procdb {

namespace {

[[noreturn]] void raise(sqlite3* db, int rc)
{
    throw SqliteError(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// A file in write-ahead-log mode: the header's read and write versions are 2.
bool inWalMode(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char header[20] = {};
    return file.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

// A reader of a WAL file needs its shared-memory index beside it. While any
// program has the file open the index exists and the reader uses it, even one
// it may not write. When none does, SQLite would create the index and the log,
// owned by the reader: files that keep the file's owner from writing it, and
// that cannot be made at all in a folder the reader may not write. The reader
// then opens the file as immutable, reading it as it stands without locks and
// without creating anything; nobody has it open at that moment. The file's
// owner in a folder it may write opens it as usual: what it leaves is its own,
// and its next writer removes it.
bool readsImmutable(const std::string& path)
{
    if (!inWalMode(path) || std::filesystem::exists(path + "-shm")) return false;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return status.st_uid != geteuid() || access(folder.empty() ? "." : folder.c_str(), W_OK) != 0;
}

// A file name as an SQLite URI: every byte but the unreserved ones percent-encoded.
std::string fileUri(const std::string& path, std::string_view query)
{
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + std::string(query);
}

}  // namespace

Statement::~Statement()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK) raise(db_, rc);
}

Statement& Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raise(db_, rc);
}

void Statement::run()
{
    while (step()) {
    }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

Connection::Connection(const std::string& path, Access access)
{
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                     : access == Access::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                : SQLITE_OPEN_READWRITE;
    const bool immutable = access == Access::ReadOnly && readsImmutable(path);
    const std::string target = immutable ? fileUri(path, "immutable=1") : path;
    const int flags = mode | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
    const int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, message + ": " + path);
    }
    sqlite3_busy_timeout(db_, 5000);
}

Connection::~Connection()
{
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void Connection::exec(const std::string& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteError(rc, message);
    }
}

Statement Connection::prepare(const std::string& sql)
{
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt, nullptr);
        if (rc != SQLITE_OK) raise(db_, rc);
        it = cache_.emplace(sql, stmt).first;
    }
    return Statement(db_, it->second);
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction()
{
    if (!done_) {
        try {
            connection_.exec("ROLLBACK");
        } catch (const SqliteError&) {
            // Nothing was committed; a failed rollback leaves SQLite to undo it on close.
        }
    }
}

void Transaction::commit()
{
    connection_.exec("COMMIT");
    done_ = true;
}

}  // namespace procdb
