// Opening a database to read it: the file stays as it was, other processes'
// locks do not keep the reader out, and a damaged layout is refused.

#include <QDir>
#include <QFile>

#include <unistd.h>

#include "demodatabase.h"
#include "filehash.h"
#include "platform/automation/oledate.h"
#include "platform/automation/safearray.h"
#include "procdb/history.h"
#include "procdb/sqlite.h"

namespace {

std::string journalMode(const std::string& path)
{
    procdb::Connection c(path, procdb::Access::ReadOnly);
    auto mode = c.prepare("PRAGMA journal_mode");
    EXPECT_TRUE(mode.step());
    return mode.text(0);
}

}  // namespace

TEST_F(procdbDemoDatabase, ReaderOfARollbackJournalFileChangesNothingAndIgnoresOtherReaders)
{
    database = nullptr;
    {
        procdb::Connection c(path(), procdb::Access::ReadWrite);
        c.exec("PRAGMA journal_mode = DELETE");
    }
    const QByteArray before = contentOf(path());
    const QStringList filesBefore = QDir(folder()).entryList(QDir::Files);

    // Another process keeps a read transaction open, as `sqlite3 plant.db` with BEGIN and a SELECT does.
    procdb::Connection other(path(), procdb::Access::ReadWrite);
    other.exec("BEGIN");
    other.exec("SELECT count(*) FROM HistoryValue");

    database = procdb::Database::open(path());
    Variant times, values;
    ASSERT_EQ(database->historyById(1)->GetValues(Variant(), Variant::fromDate(procdb::dateOfSecond(end - 60)), &times,
                                                  &values),
              S_OK);
    EXPECT_GT(times.array().size(), 0u);
    database = nullptr;
    other.exec("COMMIT");

    EXPECT_EQ(contentOf(path()), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(journalMode(path()), "delete");
}

TEST_F(procdbDemoDatabase, SimulatingNeedsTheFileOpenedForWriting)
{
    database = procdb::Database::open(path());
    EXPECT_THROW(procdb::Simulator(database, procdb::demoPlant()), std::runtime_error);
}

TEST_F(procdbDemoDatabase, FileLackingAColumnIsRefusedNamingIt)
{
    database = nullptr;
    const struct {
        const char* table;
        const char* column;
    } cases[] = {{"HistoryValue", "Value"}, {"Datapoint", "AlarmState"}, {"AlarmEvent", "Comment"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::string rename = std::string("ALTER TABLE ") + c.table + " RENAME COLUMN " + c.column;
        procdb::Connection(path(), procdb::Access::ReadWrite).exec(rename + " TO Renamed");
        for (const auto access : {procdb::Access::ReadOnly, procdb::Access::ReadWrite}) {
            try {
                procdb::Database::open(path(), access);
                ADD_FAILURE() << "opened";
            } catch (const procdb::SqliteError& e) {
                EXPECT_EQ(std::string(e.what()), std::string("the process database's table ") + c.table +
                                                     " lacks the column " + c.column);
            }
        }
        procdb::Connection(path(), procdb::Access::ReadWrite).exec(std::string("ALTER TABLE ") + c.table +
                                                                  " RENAME COLUMN Renamed TO " + c.column);
        EXPECT_NO_THROW(procdb::Database::open(path()));
    }
}

// A WAL file that no program has open, read by a user who may not write its
// folder or does not own it: the reader reads it and leaves nothing beside it.
TEST_F(procdbDemoDatabase, ReaderOfAnIdleWalFileItMayNotWriteBesideLeavesNothing)
{
    database = nullptr;
    ASSERT_EQ(journalMode(path()), "wal");
    QFile::remove(QString::fromStdString(path()) + "-wal");
    QFile::remove(QString::fromStdString(path()) + "-shm");
    const QStringList filesBefore = QDir(folder()).entryList(QDir::Files);
    const QByteArray before = contentOf(path());
    // Root may write any folder: as root the file gets another owner instead.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path().c_str(), 65534, 65534), 0);
    } else {
        ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
    }
    database = procdb::Database::open(path());
    Variant times, values;
    EXPECT_EQ(database->historyById(1)->GetValues(Variant(), Variant::fromDate(procdb::dateOfSecond(end - 60)), &times,
                                                  &values),
              S_OK);
    EXPECT_EQ(times.array().size(), 61u);
    database = nullptr;
    if (!root) QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(contentOf(path()), before);
}
