// The one way files are written: the new content replaces the old only when
// all of it reached the disk.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/automation/automationexception.h"
#include "platform/automation/outputfile.h"
#include "support/filesizelimit.h"
#include "support/scopeduserlocale.h"

namespace {

// Each test works inside its own temporary folder, which QTemporaryDir removes afterwards; path
// joins a file name onto that folder.
class OutputFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Reads the file as raw bytes, so the comparisons see its exact content.
    static std::string contentOf(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Writes the starting content directly, without OutputFile, so each test begins from a known
    // old file.
    static void put(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // The folder's entries: no temporary file may stay behind.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
};

TEST_F(OutputFileTest, ReplacesTheOldContentOnlyOnCommit)
{
    const std::string file = path("settings.json");
    put(file, "old");
    {
        OutputFile out(file);
        out.write("new ");
        out.write("content");
        EXPECT_EQ(contentOf(file), "old") << "nothing replaced before commit";
        out.commit();
    }
    EXPECT_EQ(contentOf(file), "new content");
    {
        // Destroyed without commit: the old content must survive, and entries must not show the
        // abandoned temporary file.
        OutputFile dropped(file);
        dropped.write("never committed");
    }
    EXPECT_EQ(contentOf(file), "new content");
    EXPECT_EQ(entries(), QStringList{"settings.json"});
}

TEST_F(OutputFileTest, AWriteThatDoesNotReachTheDiskKeepsTheOldFileAndRaisesTheReason)
{
    const std::string file = path("settings.json");
    put(file, "old settings");
    const std::string small = "new settings", big(100000, 'x');
    // Bytes a buffer holds fail only when flushed; bytes beyond the buffer fail at once.
    for (const std::string* text : {&small, &big}) {
        try {
            // While this limit is in scope, writes are expected to fail with EFBIG. Because it is
            // declared in the try block, it ends before the file is read back below.
            const FileSizeLimit full(0);
            OutputFile out(file);
            out.write(*text);
            out.commit();
            ADD_FAILURE() << "committed " << text->size() << " bytes that could not be written";
        } catch (const AutomationException& e) {
            // The description is the target path followed by the system's text for the error.
            EXPECT_EQ(e.description(), file + ": " + std::strerror(EFBIG));
        }
        // The old file must be untouched whether the failure came from write or from commit.
        EXPECT_EQ(contentOf(file), "old settings");
        EXPECT_EQ(entries(), QStringList{"settings.json"});
    }
}

TEST_F(OutputFileTest, KeepsTheReplacedFilesPermissionsAndWritesThroughALink)
{
    const std::string file = path("target.txt");
    put(file, "old");
    // Mode 0640, which the replaced file must keep after the write.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    std::filesystem::create_symlink(file, path("link.txt"));
    // Writing through the link must replace the target's content and leave the link itself a
    // symlink.
    writeFile(path("link.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
    EXPECT_EQ(contentOf(file), "new");
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(OutputFileTest, DevicesAreWrittenDirectlyAndFoldersRefused)
{
    // Fixes the locale so that the English error texts compared below are the ones produced.
    const ScopedUserLocale locale("en_US.UTF-8");
    // A device takes the bytes directly, with nothing written beside it.
    EXPECT_NO_THROW(writeFile("/dev/null", "discarded"));
    // Writing to /dev/full must fail with ENOSPC, and naming the folder itself must fail with
    // EISDIR; both must throw.
    for (const auto& [target, error] : {std::pair{std::string("/dev/full"), ENOSPC}, {dir.path().toStdString(), EISDIR}}) {
        try {
            writeFile(target, "x");
            ADD_FAILURE() << target;
        } catch (const AutomationException& e) {
            // ENOSPC is expected as its own English message rather than strerror's text, while
            // EISDIR uses strerror.
            EXPECT_EQ(e.description(), target + ": " + (error == ENOSPC ? "There is not enough space on the disk."
                                                                        : std::strerror(EISDIR)));
        }
    }
}

TEST_F(OutputFileTest, QtWritersStreamThroughTheDeviceAndTheirFailureIsRaisedOnCommit)
{
    const std::string file = path("image.bin");
    put(file, "old");
    {
        // The QIODevice form of OutputFile: a Qt writer writes into it, and commit replaces the
        // file just as OutputFile does.
        OutputFileDevice device(file);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        EXPECT_EQ(device.write("new"), 3);
        device.commit();
    }
    EXPECT_EQ(contentOf(file), "new");

    OutputFileDevice device(file);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    {
        const FileSizeLimit full(0);
        // Failure is reported the QIODevice way, as -1 from write, instead of an exception.
        EXPECT_EQ(device.write(QByteArray(100000, 'x')), -1);
    }
    // The device keeps the reason, so commit can raise it later while the old content stays in
    // place.
    EXPECT_EQ(device.errorText(), file + ": " + std::strerror(EFBIG));
    EXPECT_THROW(device.commit(), AutomationException);
    EXPECT_EQ(contentOf(file), "new");

    const ScopedUserLocale locale("en_US.UTF-8");
    // The folder does not exist, so open fails, and errorText carries the path-not-found message.
    OutputFileDevice missing(path("missing/image.bin"));
    EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(missing.errorText(), path("missing/image.bin") + ": The system cannot find the path specified.");
}

}  // namespace
