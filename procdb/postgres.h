#pragma once
// A thin owner of a libpq connection, its results and its prepared
// statements. Parameters go to the server and rows come back in binary
// format, so numbers and times cross without text conversion. Failures are
// raised as pg::Error with the server's message and SQLSTATE.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/instant.h"
#include "procdb/storageerror.h"

struct pg_conn;
struct pg_result;

namespace procdb::pg {

class Error : public StorageError {
public:
    Error(const std::string& message, std::string sqlState = {})
        : StorageError(message), sqlState_(std::move(sqlState))
    {
    }
    // The five-character SQLSTATE of a server error; empty for a failure of
    // the connection itself.
    const std::string& sqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

// The parameters of one statement, in binary format with their types.
class Params {
public:
    Params& add(bool value);
    Params& add(std::int32_t value);
    Params& add(std::int64_t value);
    Params& add(double value);
    Params& add(std::string_view text);
    // As timestamptz; instants beyond its range as -infinity or infinity.
    Params& addInstant(Instant instant);
    Params& addNull();

    int count() const { return static_cast<int>(types_.size()); }
    const unsigned* types() const { return types_.data(); }
    std::vector<const char*> values() const;
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    void append(unsigned type, const void* bytes, int length);

    std::vector<unsigned> types_;
    std::vector<std::string> data_;
    std::vector<bool> null_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

// Rows for COPY ... FROM STDIN (FORMAT binary), in the types of their columns.
class CopyRows {
public:
    CopyRows();
    // Starts a row of `fields` values, which the calls after it add.
    CopyRows& row(int fields);
    CopyRows& add(std::int16_t value);
    CopyRows& add(std::int32_t value);
    CopyRows& add(std::int64_t value);
    CopyRows& add(double value);
    CopyRows& add(std::string_view text);
    CopyRows& addInstant(Instant instant);
    CopyRows& addNull();

    bool empty() const { return rows_ == 0; }
    // The whole COPY data, its end mark included.
    std::string finish();

private:
    std::string data_;
    int rows_ = 0;
};

// The rows of one statement, in binary format. Each accessor checks the
// column's type, so a schema that changed under the code fails loudly.
class Result {
public:
    explicit Result(pg_result* result);

    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    bool boolean(int row, int column) const;
    std::int64_t integer(int row, int column) const;  // int2, int4 or int8
    double real(int row, int column) const;           // float4 or float8
    std::string text(int row, int column) const;      // text or varchar
    Instant instant(int row, int column) const;       // timestamptz
    // The number of rows an INSERT, UPDATE or DELETE touched.
    std::int64_t affected() const;

private:
    struct Clear {
        void operator()(pg_result* result) const;
    };
    const char* cell(int row, int column, std::initializer_list<unsigned> types) const;

    std::unique_ptr<pg_result, Clear> result_;
    // Read once: every cell access checks its column's type.
    int rows_ = 0;
    std::vector<unsigned> types_;
};

// A notification a listening session received.
struct Notification {
    std::string channel;
    std::string payload;
    int senderPid = 0;
};

class Connection {
public:
    // Connects with a connection URI or keyword string, with libpq's own
    // defaults (PGHOST and friends, ~/.pgpass, sslmode).
    explicit Connection(const std::string& conninfo);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Runs one or more statements without parameters or rows.
    void exec(const std::string& sql);
    // Runs a statement with parameters; rows in binary format.
    Result query(const std::string& sql, const Params& params = {});
    // The same through a statement prepared once per connection.
    Result prepared(const std::string& sql, const Params& params = {});
    // COPY ... FROM STDIN: `data` holds whole rows in the statement's format.
    void copyIn(const std::string& copySql, std::string_view data);

    // The socket to wait on for notifications, and the ones that arrived.
    int socket() const;
    std::vector<Notification> notifications();

    // The backend's process id, which a notification names as its sender.
    int backendPid() const;
    bool isOk() const;
    // Connects again with the same parameters after the connection was lost;
    // the statements prepared on the old session are gone with it.
    void reset();
    pg_conn* handle() const { return conn_; }

private:
    // Owns the result; raises its error unless it has the expected status
    // (a command's or a query's, or the start of a COPY).
    enum class Expect { Done, CopyIn };
    Result check(pg_result* result, Expect expect = Expect::Done) const;

    pg_conn* conn_ = nullptr;
    std::map<std::string, std::string, std::less<>> prepared_;  // SQL to statement name
};

// Commits on commit(), rolls back when left without it.
class Transaction {
public:
    // `begin` may name the isolation level and access mode.
    explicit Transaction(Connection& connection, const std::string& begin = "BEGIN");
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// A connection string with its password replaced, fit for messages and logs:
// a URI stays a URI, a keyword string is listed keyword by keyword.
std::string maskedConninfo(const std::string& conninfo);

// A PostgreSQL connection URI (postgresql:// or postgres://).
bool isUri(std::string_view name);
// A connection URI, or a keyword string as libpq reads it ("host=... dbname=...").
bool isConninfo(const std::string& name);

}  // namespace procdb::pg
