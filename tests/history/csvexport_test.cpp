/*
 * Tests the writing of a window of history samples to a tab-separated file, the formatting of
 * single value cells, and the mapping of file errors to result codes. The Samples helper builds
 * the time vector newest first and a value matrix of count cells per sample. writeCsvFile receives
 * these together with the columns, each a header text and a datapoint index, and a sampling
 * interval that chooses the time format. Each test sets a scoped user locale because value cells
 * follow it, while time cells keep the C runtime's default form.
 */
#include "history/output/csvexport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/automation/fileerror.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/oledate.h"
#include "support/scopeduserlocale.h"

namespace {

// Sample times newest first and their values, count cells per sample.
struct Samples {
    // One date per sample, newest first.
    SafeArray times;
    // count × samples variants; the cells of one sample lie next to each other.
    SafeArray values;
};

// The cells list holds count values per sample, in the order of the times. In the first test, "on
// \"A\"", "hidden" and 7 belong to the newest time, 10:02.
Samples samples(std::size_t count, const std::vector<DATE>& newestFirst, const std::vector<Variant>& cells)
{
    const auto n = static_cast<std::uint32_t>(newestFirst.size());
    Samples s{SafeArray::vector(VT_DATE, n), SafeArray::matrix(VT_VARIANT, static_cast<std::uint32_t>(count), n)};
    std::ranges::copy(newestFirst, s.times.data<double>().begin());
    std::ranges::copy(cells, s.values.data<Variant>().begin());
    return s;
}

// Each test gets its own temporary folder, which is removed together with the fixture.
class CsvExport : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }

    static std::string contents(const std::string& file)
    {
        // The file is read in binary mode so the "\r\n" line ends are compared exactly as written.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    QTemporaryDir dir_;
};

TEST_F(CsvExport, WritesDisplayedColumnsOldestFirstOverAnyOldContent)
{
    const ScopedUserLocale locale("en_US.UTF-8");
    const std::string file = path("window.csv");
    // The 500-character filler is longer than the expected output, so the equality check shows
    // that the old content was truncated.
    std::ofstream(file) << std::string(500, 'x');

    // Three datapoints; the second is not displayed but still takes its cells.
    const Samples s = samples(3,
                              {makeDate(2025, 12, 24, 10, 2), makeDate(2025, 12, 24, 10, 1, 30),
                               makeDate(2025, 12, 24, 10, 0)},
                              {
                                  Variant::fromAnsi("on \"A\""), Variant::fromAnsi("hidden"), Variant(std::int32_t{7}),
                                  Variant(true), Variant::fromAnsi("hidden"), Variant::null(),
                                  Variant(21.5), Variant::fromAnsi("hidden"), Variant(false),
                              });
    // Datapoint 1 has no column, so its "hidden" cells are skipped. The header starts with a tab
    // for the time column, and quotes in the header and in text cells are doubled.
    const std::vector<CsvColumn> columns{{"Temp \"inner\"", 0}, {"Flow", 2}};

    writeCsvFile(file, columns, 3, s.times, s.values, 60);

    EXPECT_EQ(contents(file),
              "\tTemp \"\"inner\"\"\tFlow\r\n"
              "12/24/25 10:00:00\t21.5\t0\r\n"
              "12/24/25 10:01:30\t1\t\r\n"
              "12/24/25 10:02:00\ton \"\"A\"\"\t7\r\n");
}

TEST_F(CsvExport, WindowWithoutSamplesGivesTheHeaderOnly)
{
    const std::string file = path("empty.csv");
    const Samples s = samples(2, {}, {});
    // The non-ASCII bytes of the header name are written unchanged.
    writeCsvFile(file, {{"Temp", 0}, {"\xC3\x9C" "berlauf", 1}}, 2, s.times, s.values, -1);
    EXPECT_EQ(contents(file), "\tTemp\t\xC3\x9C" "berlauf\r\n");
}

TEST_F(CsvExport, TimeFormatFollowsTheSamplingInterval)
{
    const struct {
        std::int32_t interval;
        const char* time;
    } cases[] = {
        {-1, "12/24/25 10:00:05"},   {60, "12/24/25 10:00:05"},    {600, "12/24/25 10:00:05"},
        {1439, "12/24/25 10:00:05"}, {1440, "12/24/25 10:00"},     {3600, "12/24/25 10:00"},
        {86399, "12/24/25 10:00"},   {86400, "12/24/25"},          {604800, "12/24/25"},
    };
    // The time cells stay in the C runtime's default form under any user locale.
    const ScopedUserLocale locale("de_DE.UTF-8");
    const Samples s = samples(0, {makeDate(2025, 12, 24, 10, 0, 5)}, {});
    // Seconds are shown below an interval of 1440, and also for -1. Minutes are shown from 1440 to
    // 86399, and the date alone from 86400 upward. Each case writes over the same file.
    for (const auto& c : cases) {
        const std::string file = path("times.csv");
        writeCsvFile(file, {}, 0, s.times, s.values, c.interval);
        EXPECT_EQ(contents(file), std::string("\r\n") + c.time + "\r\n") << c.interval;
    }
}

TEST(CsvValueCell, ByVariantTypeInTheUserLocale)
{
    const struct {
        const char* locale;
        Variant value;
        const char* cell;
    } cases[] = {
        {"de_DE.UTF-8", Variant(), ""},
        {"de_DE.UTF-8", Variant::null(), ""},
        {"de_DE.UTF-8", Variant::fromAnsi("a \"b\"\tc"), "a \"b\"\tc"},
        {"de_DE.UTF-8", Variant(true), "1"},
        {"de_DE.UTF-8", Variant(false), "0"},
        {"de_DE.UTF-8", Variant(12.5), "12,5"},
        {"en_US.UTF-8", Variant(12.5), "12.5"},
        {"de_DE.UTF-8", Variant(std::int16_t{-3}), "-3"},
        {"de_DE.UTF-8", Variant::fromDate(makeDate(2025, 12, 24, 10, 0)), "24.12.2025 10:00:00"},
        {"de_DE.UTF-8", Variant::error(E_FAIL), ""},
    };
    // csvValueCell leaves quotes and tabs alone; the doubling of quotes happens only in the file
    // writer. Empty, null and error variants give an empty cell.
    for (const auto& c : cases) {
        const ScopedUserLocale locale(c.locale);
        EXPECT_EQ(csvValueCell(c.value), c.cell) << c.locale << " type " << c.value.vt();
    }
}

TEST(CsvFileError, ErrorNumbersMapToResultCodes)
{
    const struct {
        int error;
        HRESULT code;
    } cases[] = {
        {ENOENT, hr(0x80070003)}, {EACCES, E_ACCESSDENIED}, {EPERM, E_ACCESSDENIED},
        {ENOSPC, hr(0x80070070)}, {EISDIR, E_FAIL},         {EROFS, E_FAIL},
    };
    // ENOENT and ENOSPC map to the path-not-found and disk-full codes named in the messages below.
    // EISDIR and EROFS fall back to E_FAIL.
    for (const auto& c : cases) EXPECT_EQ(hresultFromErrno(c.error), c.code) << c.error;
}

// Writes an empty window to file and returns the error it raised.
AutomationException writeFailure(const std::string& file)
{
    const Samples s = samples(1, {makeDate(2025, 12, 24, 10, 0)}, {Variant(1.0)});
    // The single sample makes sure the write actually reaches the file's data.
    try {
        writeCsvFile(file, {{"Temp", 0}}, 1, s.times, s.values, 60);
    } catch (const AutomationException& e) {
        return e;
    }
    // Returning an exception with S_OK makes the caller's code comparison fail as well.
    ADD_FAILURE() << file << " was written";
    return AutomationException(S_OK);
}

TEST_F(CsvExport, FileThatCannotBeCreatedOrWrittenRaisesTheSystemError)
{
    const ScopedUserLocale locale("en_US.UTF-8");
    const struct {
        std::string file;
        HRESULT code;
        std::string reason;
    } cases[] = {
        {path("missing/window.csv"), hr(0x80070003), "The system cannot find the path specified."},
        {path(""), E_FAIL, std::strerror(EISDIR)},
        // Created, then the disk is full when the data reaches it.
        {"/dev/full", hr(0x80070070), "There is not enough space on the disk."},
    };
    // The description is the file name, a colon and the reason. An empty name opens the folder
    // itself and gives the EISDIR text.
    for (const auto& c : cases) {
        const AutomationException e = writeFailure(c.file);
        EXPECT_EQ(e.code(), c.code) << c.file;
        EXPECT_EQ(e.description(), c.file + ": " + c.reason);
    }
}

TEST_F(CsvExport, FileInAFolderWithoutWriteAccessRaisesAccessDenied)
{
    // The superuser can write despite the permissions, so the check would not hold for it.
    if (geteuid() == 0) GTEST_SKIP() << "access rights do not bind the superuser";
    const std::string folder = path("readonly");
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(writeFailure(folder + "/window.csv").code(), E_ACCESSDENIED);
    // Write access is restored so that the temporary folder can be removed. EXPECT_EQ above does
    // not return early, so this line always runs.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

}  // namespace
