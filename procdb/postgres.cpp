/*
 * Wraps libpq for a caller that sends and reads everything in binary. Params and CopyRows encode
 * values big-endian with their type ids, for statement parameters and for a binary COPY stream.
 * Connection runs statements and hands every pg_result to check, which wraps it in a Result and
 * throws Error with the SQLSTATE unless the status is the expected one. Result then decodes cells
 * only after checking each column's type, and Transaction brackets statements with BEGIN and
 * COMMIT or ROLLBACK on the same connection. The masking helpers describe a connection string
 * without its passwords.
 */
#include "procdb/postgres.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>

#include <libpq-fe.h>

#include <QtEndian>

namespace procdb::pg {

namespace {

// Type identifiers of the server's built-in types (pg_type.oid).
constexpr unsigned kBool = 16;
constexpr unsigned kInt8 = 20;
constexpr unsigned kInt2 = 21;
constexpr unsigned kInt4 = 23;
constexpr unsigned kText = 25;
constexpr unsigned kFloat4 = 700;
constexpr unsigned kFloat8 = 701;
constexpr unsigned kVarchar = 1043;
constexpr unsigned kTimestamptz = 1184;

// libpq's format code for binary, used for every parameter and for every result.
constexpr int kBinary = 1;
// timestamptz counts microseconds from 2000-01-01 00:00 UTC.
constexpr std::int64_t kPostgresEpochMs = 946'684'800'000;

// Prefers the result's own message and falls back to the connection's when there is no result or
// it is empty; trailing newlines and spaces are stripped so the text fits into a sentence.
std::string messageOf(const pg_result* result, const pg_conn* conn)
{
    const char* text = result ? PQresultErrorMessage(result) : nullptr;
    std::string message = text && *text ? text : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

template <class T>
T bigEndian(const char* bytes)
{
    return qFromBigEndian<T>(bytes);
}

template <class T>
std::string bigEndianBytes(T value)
{
    std::string bytes(sizeof(T), '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The double's bits are copied into an integer and sent in network order, the layout of float8 in
// binary format.
std::string doubleBytes(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    return bigEndianBytes(bits);
}

// timestamptz in microseconds from its epoch; beyond its range -infinity or infinity.
std::string instantBytes(Instant instant)
{
    std::int64_t since = 0;
    std::int64_t micros = 0;
    // Instant 0 (1970) gives since = -946684800000 ms and -946684800000000 µs. When either step
    // overflows, the extreme of the instant's sign is sent, which the server reads as -infinity or
    // infinity.
    if (__builtin_sub_overflow(instant, kPostgresEpochMs, &since) || __builtin_mul_overflow(since, 1000, &micros))
        micros = instant < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return bigEndianBytes(micros);
}

}  // namespace

// ---- Params ----

void Params::append(unsigned type, const void* bytes, int length)
{
    // Five parallel vectors: index i of each describes parameter i. The bytes are copied, so the
    // caller's buffer may go away after the call.
    types_.push_back(type);
    data_.emplace_back(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
    null_.push_back(false);
    lengths_.push_back(length);
    formats_.push_back(kBinary);
}

Params& Params::add(bool value)
{
    // A bool travels as one byte, 1 or 0.
    const char byte = value ? 1 : 0;
    append(kBool, &byte, 1);
    return *this;
}

Params& Params::add(std::int32_t value)
{
    const std::string bytes = bigEndianBytes(value);
    append(kInt4, bytes.data(), 4);
    return *this;
}

Params& Params::add(std::int64_t value)
{
    const std::string bytes = bigEndianBytes(value);
    append(kInt8, bytes.data(), 8);
    return *this;
}

Params& Params::add(double value)
{
    const std::string bytes = doubleBytes(value);
    append(kFloat8, bytes.data(), 8);
    return *this;
}

Params& Params::add(std::string_view text)
{
    // The text goes without a terminator; its length is what tells the server where it ends.
    append(kText, text.data(), static_cast<int>(text.size()));
    return *this;
}

Params& Params::addInstant(Instant instant)
{
    const std::string bytes = instantBytes(instant);
    append(kTimestamptz, bytes.data(), 8);
    return *this;
}

Params& Params::addNull()
{
    types_.push_back(0);  // the server infers the type from the statement
    // The empty slot keeps the vectors parallel; values() sends a null pointer for it.
    data_.emplace_back();
    null_.push_back(true);
    lengths_.push_back(0);
    formats_.push_back(kBinary);
    return *this;
}

// Built on each call because the strings in data_ may move as parameters are added; the pointers
// stay valid only while this Params lives unchanged.
std::vector<const char*> Params::values() const
{
    std::vector<const char*> values;
    values.reserve(data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) values.push_back(null_[i] ? nullptr : data_[i].data());
    return values;
}

// ---- CopyRows ----

// The binary COPY header: signature, no flags, no header extension.
CopyRows::CopyRows() : data_("PGCOPY\n\377\r\n\0", 11)
{
    data_ += bigEndianBytes(std::int32_t{0});
    data_ += bigEndianBytes(std::int32_t{0});
}

// Each row starts with its field count; the caller must add exactly that many values after it.
// rows_ only feeds empty().
CopyRows& CopyRows::row(int fields)
{
    data_ += bigEndianBytes(static_cast<std::int16_t>(fields));
    ++rows_;
    return *this;
}

namespace {

// Every field is an int32 length followed by its bytes.
void appendField(std::string& data, const std::string& bytes)
{
    data += bigEndianBytes(static_cast<std::int32_t>(bytes.size()));
    data += bytes;
}

}  // namespace

CopyRows& CopyRows::add(std::int16_t value)
{
    appendField(data_, bigEndianBytes(value));
    return *this;
}

CopyRows& CopyRows::add(std::int32_t value)
{
    appendField(data_, bigEndianBytes(value));
    return *this;
}

CopyRows& CopyRows::add(std::int64_t value)
{
    appendField(data_, bigEndianBytes(value));
    return *this;
}

CopyRows& CopyRows::add(double value)
{
    appendField(data_, doubleBytes(value));
    return *this;
}

CopyRows& CopyRows::add(std::string_view text)
{
    data_ += bigEndianBytes(static_cast<std::int32_t>(text.size()));
    data_ += text;
    return *this;
}

CopyRows& CopyRows::addInstant(Instant instant)
{
    appendField(data_, instantBytes(instant));
    return *this;
}

CopyRows& CopyRows::addNull()
{
    // A length of -1 with no bytes marks NULL.
    data_ += bigEndianBytes(std::int32_t{-1});
    return *this;
}

std::string CopyRows::finish()
{
    // The int16 -1 trailer ends the stream; data_ itself is left without it, so finish gives the
    // same data each time.
    return data_ + bigEndianBytes(std::int16_t{-1});
}

// ---- Result ----

void Result::Clear::operator()(pg_result* result) const { PQclear(result); }

// A null result gives zero rows and columns, so every cell access fails its range check. The
// column types are read once here.
Result::Result(pg_result* result) : result_(result)
{
    if (!result) return;
    rows_ = PQntuples(result);
    types_.resize(static_cast<std::size_t>(PQnfields(result)));
    for (std::size_t c = 0; c < types_.size(); ++c) types_[c] = PQftype(result, static_cast<int>(c));
}

int Result::rows() const { return rows_; }

int Result::columns() const { return static_cast<int>(types_.size()); }

bool Result::isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

// Checks range, then type, then null, throwing Error for the first that fails. The pointer
// returned lies in the result's own buffer and lives as long as this Result.
const char* Result::cell(int row, int column, std::initializer_list<unsigned> types) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        throw Error("no cell at row " + std::to_string(row) + ", column " + std::to_string(column));
    const unsigned type = types_[static_cast<std::size_t>(column)];
    if (std::find(types.begin(), types.end(), type) == types.end())
        throw Error(std::string("column ") + PQfname(result_.get(), column) + " has type " + std::to_string(type) +
                    ", not the one read");
    if (isNull(row, column)) throw Error(std::string("column ") + PQfname(result_.get(), column) + " is null");
    return PQgetvalue(result_.get(), row, column);
}

bool Result::boolean(int row, int column) const { return *cell(row, column, {kBool}) != 0; }

std::int64_t Result::integer(int row, int column) const
{
    // Widened to 64 bits according to the column's actual width.
    const char* bytes = cell(row, column, {kInt2, kInt4, kInt8});
    switch (types_[static_cast<std::size_t>(column)]) {
    case kInt2: return bigEndian<std::int16_t>(bytes);
    case kInt4: return bigEndian<std::int32_t>(bytes);
    default: return bigEndian<std::int64_t>(bytes);
    }
}

double Result::real(int row, int column) const
{
    const char* bytes = cell(row, column, {kFloat4, kFloat8});
    if (types_[static_cast<std::size_t>(column)] == kFloat4) {
        const std::uint32_t bits = bigEndian<std::uint32_t>(bytes);
        float value = 0;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    const std::uint64_t bits = bigEndian<std::uint64_t>(bytes);
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

std::string Result::text(int row, int column) const
{
    const char* bytes = cell(row, column, {kText, kVarchar});
    // The length comes from libpq, so a text holding zero bytes arrives whole.
    return {bytes, static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

Instant Result::instant(int row, int column) const
{
    const std::int64_t micros = bigEndian<std::int64_t>(cell(row, column, {kTimestamptz}));
    // Whole milliseconds, rounded down also before 2000.
    const std::int64_t millis = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    return millis + kPostgresEpochMs;
}

std::int64_t Result::affected() const
{
    const char* count = PQcmdTuples(result_.get());
    // Commands that report no count give an empty string, which reads as 0.
    return count && *count ? std::stoll(count) : 0;
}

// ---- Connection ----

Connection::Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str()))
{
    if (!conn_) throw Error("out of memory connecting to the database server");
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string message = messageOf(nullptr, conn_);
        // The message is copied before PQfinish frees the connection it lives in.
        PQfinish(conn_);
        conn_ = nullptr;
        throw Error(message);
    }
    // The server's notices (a table that exists already, skipped) are for
    // interactive sessions, not for a program's output.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

Connection::~Connection()
{
    if (conn_) PQfinish(conn_);
}

Result Connection::check(pg_result* result, Expect expect) const
{
    // Owned before any check, so PQclear runs even when an error is thrown.
    Result owned(result);
    // A null result counts as failure, and its message then comes from the connection.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool expected = expect == Expect::CopyIn ? status == PGRES_COPY_IN
                                                   : status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!expected) {
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        throw Error(messageOf(result, conn_), state ? state : "");
    }
    return owned;
}

void Connection::exec(const std::string& sql) { check(PQexec(conn_, sql.c_str())); }

Result Connection::query(const std::string& sql, const Params& params)
{
    const auto values = params.values();
    // Asks for results in binary, the only format Result decodes.
    return check(PQexecParams(conn_, sql.c_str(), params.count(), params.types(), values.data(), params.lengths(),
                              params.formats(), kBinary));
}

// Statements are keyed by their SQL text and named s1, s2, … in order of first use. The parameter
// types are declared on the first call, so later calls with the same SQL are executed under those
// types.
Result Connection::prepared(const std::string& sql, const Params& params)
{
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        std::string name = "s" + std::to_string(prepared_.size() + 1);
        check(PQprepare(conn_, name.c_str(), sql.c_str(), params.count(), params.types()));
        // Recorded only after the preparation succeeded, so a failed one is prepared again on the
        // next call.
        it = prepared_.emplace(sql, std::move(name)).first;
    }
    const auto values = params.values();
    return check(PQexecPrepared(conn_, it->second.c_str(), params.count(), values.data(), params.lengths(),
                                params.formats(), kBinary));
}

void Connection::copyIn(const std::string& copySql, std::string_view data)
{
    check(PQexec(conn_, copySql.c_str()), Expect::CopyIn);
    // All data goes in one PQputCopyData call; ending with no error message ends the COPY
    // normally.
    if (PQputCopyData(conn_, data.data(), static_cast<int>(data.size())) != 1 || PQputCopyEnd(conn_, nullptr) != 1)
        throw Error(messageOf(nullptr, conn_));
    // Errors in the rows themselves surface in this result.
    check(PQgetResult(conn_));
    // A COPY ends with one more (empty) result.
    while (pg_result* rest = PQgetResult(conn_)) check(rest);
}

int Connection::socket() const { return PQsocket(conn_); }

std::vector<Notification> Connection::notifications()
{
    // Reads what input has arrived, then drains every queued notification, copying each before
    // freeing it; a missing payload becomes an empty string.
    if (!PQconsumeInput(conn_)) throw Error(messageOf(nullptr, conn_));
    std::vector<Notification> received;
    while (PGnotify* n = PQnotifies(conn_)) {
        received.push_back({n->relname, n->extra ? n->extra : "", n->be_pid});
        PQfreemem(n);
    }
    return received;
}

int Connection::backendPid() const { return PQbackendPID(conn_); }

bool Connection::isOk() const { return PQstatus(conn_) == CONNECTION_OK; }

void Connection::reset()
{
    // Cleared first: the new session knows none of the old statement names, and a stale entry
    // would make prepared() execute a name the server lacks.
    prepared_.clear();
    PQreset(conn_);
    if (!isOk()) throw Error(messageOf(nullptr, conn_));
}

// ---- Transaction ----

Transaction::Transaction(Connection& connection, const std::string& begin) : connection_(connection)
{
    // When BEGIN throws, the object is never constructed and its destructor does not run.
    connection_.exec(begin);
}

Transaction::~Transaction()
{
    // done_ is set only after COMMIT succeeded, so a failed COMMIT is followed by a ROLLBACK
    // attempt here.
    if (done_) return;
    try {
        connection_.exec("ROLLBACK");
    } catch (const Error&) {
        // The connection is gone: the server rolled the transaction back itself.
    }
}

void Transaction::commit()
{
    connection_.exec("COMMIT");
    done_ = true;
}

namespace {

constexpr std::string_view kMask = "********";

// A URI with the password of its user part and of its query masked.
std::string maskedUri(std::string uri)
{
    const std::size_t authority = uri.find("://") + 3;
    const std::size_t authorityEnd = std::min(uri.find('/', authority), uri.find('?', authority));
    const std::size_t at = uri.rfind('@', authorityEnd == std::string::npos ? uri.size() : authorityEnd);
    if (at != std::string::npos && at >= authority) {
        const std::size_t colon = uri.find(':', authority);
        if (colon < at) uri.replace(colon + 1, at - colon - 1, kMask);
    }
    // Visits each query parameter after '?' and after each '&'; only a key of exactly "password"
    // is masked, up to the next '&' or the end.
    for (std::size_t key = uri.find('?'); key != std::string::npos; key = uri.find('&', key)) {
        ++key;
        if (uri.compare(key, 9, "password=") != 0) continue;
        const std::size_t value = key + 9;
        uri.replace(value, std::min(uri.find('&', value), uri.size()) - value, kMask);
    }
    return uri;
}

}  // namespace

std::string maskedConninfo(const std::string& conninfo)
{
    // A keyword string is parsed by libpq and rebuilt from the options that hold a value, in
    // libpq's order of options rather than the input's; only the password is masked.
    if (isUri(conninfo)) return maskedUri(conninfo);
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        if (error) PQfreemem(error);
        // A fixed text, so an unparsed string, password and all, never reaches a message.
        return "(a connection string that does not parse)";
    }
    std::string described;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        if (!described.empty()) described += ' ';
        described += o->keyword;
        described += '=';
        described += std::strcmp(o->keyword, "password") == 0 ? std::string(kMask) : o->val;
    }
    PQconninfoFree(options);
    return described;
}

bool isUri(std::string_view name) { return name.starts_with("postgresql://") || name.starts_with("postgres://"); }

bool isConninfo(const std::string& name)
{
    if (isUri(name)) return true;
    // A string without '=' can be no keyword string, so the parser is not asked; its error text is
    // freed whether or not parsing succeeded.
    if (name.find('=') == std::string::npos) return false;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(name.c_str(), &error);
    if (error) PQfreemem(error);
    if (!options) return false;
    PQconninfoFree(options);
    return true;
}

}  // namespace procdb::pg
