// The libpq wrapper against a real PostgreSQL server: values cross in binary
// format unchanged, statements are prepared once, COPY loads rows, errors
// carry the server's SQLSTATE, notifications arrive on the socket, and no
// password shows in a message.

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "procdb/postgres.h"
#include "support/postgresserver.h"

using procdb::pg::Connection;
using procdb::pg::Error;
using procdb::pg::Params;

namespace {

// Each test program has a database of its own: CTest runs them side by side on one server.
class PostgresTest : public ::testing::Test {
protected:
    // Declared before connection because members initialise in declaration order, and connection
    // needs uri.
    const std::string uri = testserver::server().createDatabase("wrapper_" + std::to_string(getpid()));
    Connection connection{uri};
};

// Waits until the socket has something to read, at most a second.
bool readable(int socket)
{
    // poll returns 1 when the one descriptor is ready, 0 on timeout and -1 on error, so only
    // readiness yields true.
    pollfd fd{socket, POLLIN, 0};
    return poll(&fd, 1, 1000) == 1;
}

}  // namespace

TEST_F(PostgresTest, ValuesRoundTripInBinaryFormat)
{
    // The values cover signed zero, a repeating fraction, a huge negative, the smallest subnormal
    // and both infinities. signbit catches a -0.0 that == would accept.
    for (const double value : {0.0, -0.0, 1.0 / 3.0, -1e308, 4.9e-324, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        const double back = connection.query("SELECT $1::float8", Params().add(value)).real(0, 0);
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << value;
        EXPECT_EQ(back, value);
    }
    // NaN never equals itself, so isnan checks it instead.
    EXPECT_TRUE(std::isnan(connection.query("SELECT $1::float8", Params().add(std::nan(""))).real(0, 0)));
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()})
        EXPECT_EQ(connection.query("SELECT $1::int8", Params().add(value)).integer(0, 0), value);
    // Only column 0 of the two is read. The next line shows integer also reads a 16-bit column.
    EXPECT_EQ(connection.query("SELECT $1::int4, 7::int2", Params().add(std::int32_t{-123456})).integer(0, 0), -123456);
    EXPECT_EQ(connection.query("SELECT 7::int2").integer(0, 0), 7);
    for (const bool value : {false, true}) EXPECT_EQ(connection.query("SELECT $1", Params().add(value)).boolean(0, 0), value);
    // Empty text, UTF-8 beyond ASCII, and characters special to SQL quoting or COPY text must come
    // back byte for byte.
    for (const std::string_view text : {"", "Kühlwasser °C", "a\tb\nc\\d'e\""})
        EXPECT_EQ(connection.query("SELECT $1::text", Params().add(text)).text(0, 0), text);
    // Instants to the millisecond, before and after the server's epoch of 2000.
    for (const Instant instant : {Instant{0}, Instant{-1}, Instant{946'684'799'999}, Instant{1'792'890'000'123}}) {
        // Instants are milliseconds since the Unix epoch. The second column is the server's own
        // reading of the same moment, in seconds.
        const auto result = connection.query("SELECT $1::timestamptz, extract(epoch FROM $1::timestamptz)::float8",
                                             Params().addInstant(instant));
        EXPECT_EQ(result.instant(0, 0), instant);
        // For example, Instant{-1} must read back as -0.001 seconds.
        EXPECT_DOUBLE_EQ(result.real(0, 1), static_cast<double>(instant) / 1000.0);
    }
    // One null parameter serves both columns. Reading the null as a number throws rather than
    // giving zero.
    const auto nulls = connection.query("SELECT $1::float8 IS NULL, $1::float8", Params().addNull());
    EXPECT_TRUE(nulls.boolean(0, 0));
    EXPECT_TRUE(nulls.isNull(0, 1));
    EXPECT_THROW(nulls.real(0, 1), Error) << "a null read as a number";
    EXPECT_THROW(connection.query("SELECT 'x'::text").real(0, 0), Error) << "a text read as a number";
}

TEST_F(PostgresTest, PreparedStatementsCopyAndTransactions)
{
    connection.exec("CREATE TABLE sample (id int8 PRIMARY KEY, value float8 NOT NULL)");
    // COPY text format: tab-separated columns, newline-ended rows.
    connection.copyIn("COPY sample (id, value) FROM STDIN", "1\t0.5\n2\t1.5\n3\t-2\n");
    for (std::int64_t id = 4; id <= 6; ++id)
        connection.prepared("INSERT INTO sample VALUES ($1, $2)", Params().add(id).add(id * 10.0));
    const auto sums = connection.prepared("SELECT count(*), sum(value) FROM sample WHERE id >= $1", Params().add(std::int64_t{1}));
    EXPECT_EQ(sums.integer(0, 0), 6);
    // 0.5 + 1.5 − 2 = 0 from the COPY, plus 40 + 50 + 60 from the inserts, gives 150.
    EXPECT_DOUBLE_EQ(sums.real(0, 1), 150.0);
    {
        procdb::pg::Transaction transaction(connection);
        // affected counts the deleted rows, ids 4, 5 and 6.
        EXPECT_EQ(connection.query("DELETE FROM sample WHERE id > $1", Params().add(std::int64_t{3})).affected(), 3);
        // Left without commit: rolled back.
    }
    // The transaction ended without commit, so the delete was rolled back and six rows remain.
    EXPECT_EQ(connection.query("SELECT count(*) FROM sample").integer(0, 0), 6);
    {
        procdb::pg::Transaction transaction(connection);
        connection.query("DELETE FROM sample WHERE id > $1", Params().add(std::int64_t{3}));
        transaction.commit();
    }
    EXPECT_EQ(connection.query("SELECT count(*) FROM sample").integer(0, 0), 3);
    try {
        connection.prepared("INSERT INTO sample VALUES ($1, $2)", Params().add(std::int64_t{1}).add(1.0));
        FAIL() << "a duplicate key was accepted";
    } catch (const Error& e) {
        // 23505 is the standard SQLSTATE for a unique violation. The message names the primary-key
        // index.
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_NE(std::string(e.what()).find("sample_pkey"), std::string::npos) << e.what();
    }
    // The bad second field fails the whole COPY, so no row of it is kept.
    EXPECT_THROW(connection.copyIn("COPY sample FROM STDIN", "7\tnot a number\n"), Error);
    EXPECT_EQ(connection.query("SELECT count(*) FROM sample").integer(0, 0), 3) << "the failed COPY left nothing";
}

TEST_F(PostgresTest, NotificationsArriveOnTheSocketWithTheirSender)
{
    connection.exec("LISTEN plant");
    Connection other(uri);
    {
        procdb::pg::Transaction transaction(other);
        other.query("SELECT pg_notify('plant', $1)", Params().add(std::string_view("17,3")));
        // A notification is held until the sending transaction commits.
        EXPECT_TRUE(connection.notifications().empty()) << "nothing before the commit";
        transaction.commit();
    }
    // Notifications arrive asynchronously, so the test waits for the socket before draining them.
    ASSERT_TRUE(readable(connection.socket()));
    const auto received = connection.notifications();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].channel, "plant");
    EXPECT_EQ(received[0].payload, "17,3");
    // senderPid is the server process ID of the sending session.
    EXPECT_EQ(received[0].senderPid, other.backendPid());
}

TEST(PostgresConnection, AFailedLoginNamesTheCauseAndNoPasswordShows)
{
    const std::string uri = testserver::server().uri();
    std::string wrong = uri;
    // Puts a wrong password just before the @ that ends the URI's user part.
    wrong.insert(wrong.find('@'), ":Geheim42");
    try {
        Connection connection(wrong);
        FAIL() << "a wrong password was accepted";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("password authentication failed"), std::string::npos) << message;
        // The message must carry the server's reason but not the password.
        EXPECT_EQ(message.find("Geheim42"), std::string::npos) << message;
    }
    const std::string masked = procdb::pg::maskedConninfo(wrong);
    EXPECT_EQ(masked.find("Geheim42"), std::string::npos) << masked;
    // In URI form the password becomes eight asterisks, while scheme, host and port stay.
    EXPECT_NE(masked.find(":********@127.0.0.1:"), std::string::npos) << masked;
    EXPECT_TRUE(masked.starts_with("postgresql://")) << masked;
    // A password given as a query parameter is masked too, and the other parameters are kept.
    EXPECT_EQ(procdb::pg::maskedConninfo("postgresql://op@db.plant/plant?password=s3cret&sslmode=require"),
              "postgresql://op@db.plant/plant?password=********&sslmode=require");
    // In key=value form the other keys survive and the password's value is removed.
    EXPECT_NE(procdb::pg::maskedConninfo("host=db.plant password=s3cret dbname=plant").find("dbname=plant"),
              std::string::npos);
    EXPECT_EQ(procdb::pg::maskedConninfo("host=db.plant password=s3cret").find("s3cret"), std::string::npos);
}
