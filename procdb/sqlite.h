#pragma once
// A thin owner of an SQLite connection and its prepared statements. Failures
// are raised as SqliteError with SQLite's message.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "procdb/access.h"
#include "procdb/storageerror.h"

struct sqlite3;
struct sqlite3_stmt;

namespace procdb {

class SqliteError : public StorageError {
public:
    SqliteError(int code, const std::string& message) : StorageError(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// One prepared statement. Reset on construction from the cache and on
// destruction, so a borrowed statement is always ready for the next user.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, double value);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
    Statement& bind(int index, std::string_view text);
    Statement& bindNull(int index);

    // Steps once; true while a row is there.
    bool step();
    // Steps through a statement that returns no rows.
    void run();

    sqlite3_stmt* handle() const { return stmt_; }
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;

private:
    void check(int rc) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class Connection {
public:
    // Opens (and with Access::Create, makes) a database file; raises SqliteError.
    Connection(const std::string& path, Access access);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void exec(const std::string& sql);
    // A statement prepared once per connection and reused; the caller holds
    // it only while it holds the connection's lock.
    Statement prepare(const std::string& sql);

    sqlite3* handle() const { return db_; }
    std::int64_t lastInsertId() const;

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

// Commits on commit(), rolls back when left without it.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace procdb
