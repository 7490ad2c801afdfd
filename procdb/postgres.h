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

struct pg_conn;
struct pg_result;

namespace procdb::pg {

class Error : public std::runtime_error {
public:
    Error(const std::string& message, std::string sqlState = {})
        : std::runtime_error(message), sqlState_(std::move(sqlState))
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
    Params& addInstant(Instant instant);  // as timestamptz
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

// The rows of one statement, in binary format. Each accessor checks the
// column's type, so a schema that changed under the code fails loudly.
class Result {
public:
    explicit Result(pg_result* result) : result_(result) {}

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
    // COPY ... FROM STDIN in text format: `data` holds whole lines.
    void copyIn(const std::string& copySql, std::string_view data);

    // The socket to wait on for notifications, and the ones that arrived.
    int socket() const;
    std::vector<Notification> notifications();

    // The backend's process id, which a notification names as its sender.
    int backendPid() const;
    bool isOk() const;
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
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// A connection string with its password replaced, fit for messages and logs.
std::string maskedConninfo(const std::string& conninfo);

}  // namespace procdb::pg
