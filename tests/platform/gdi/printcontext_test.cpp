// Print jobs on a PDF file: page order, failures and abort.

#include "gditest.h"

#include "platform/gdi/printcontext.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstring>

#include "support/filesizelimit.h"

namespace {

class PrintContextTest : public GdiTest {
protected:
    // dir is declared before path and writer, which are built from it in that order; each test
    // gets its own empty folder.
    QTemporaryDir dir;
    QString path = dir.filePath("job.pdf");
    std::unique_ptr<PdfFileWriter> writer = makePdfWriter(path, 300, QPageSize(QPageSize::A4), QMarginsF(10, 10, 10, 10));

    // Counts the page objects in the raw PDF bytes, or returns -1 if the file cannot be opened;
    // the trailing newline keeps "/Type /Pages" out of the count.
    int pagesIn(const QString& file)
    {
        QFile pdf(file);
        if (!pdf.open(QIODevice::ReadOnly)) return -1;
        return int(pdf.readAll().count("/Type /Page\n"));
    }
};

TEST_F(PrintContextTest, JobWritesOnePdfPagePerStartedPage)
{
    PrintContext dc(*writer);
    // Calls must come in the order startDoc, startPage, endPage, endDoc; each call made out of
    // turn or repeated returns SP_ERROR.
    EXPECT_EQ(dc.startPage(), SP_ERROR);  // no document yet
    ASSERT_GT(dc.startDoc("Kessel"), 0);
    EXPECT_EQ(dc.startDoc("Kessel"), SP_ERROR);
    EXPECT_EQ(dc.endPage(), SP_ERROR);  // no page yet
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(dc.startPage(), 0);
        EXPECT_EQ(dc.startPage(), SP_ERROR);
        dc.textOut(0, 0, "Seite");
        // Draws a frame over the whole printable area given by HORZRES and VERTRES.
        dc.rectangle(0, 0, dc.getDeviceCaps(HORZRES), dc.getDeviceCaps(VERTRES));
        ASSERT_GT(dc.endPage(), 0);
    }
    ASSERT_GT(dc.endDoc(), 0);
    EXPECT_EQ(dc.endDoc(), SP_ERROR);
    EXPECT_EQ(pagesIn(path), 3);
}

TEST_F(PrintContextTest, AbortLeavesNoFile)
{
    {
        PrintContext dc(*writer);
        ASSERT_GT(dc.startDoc("Kessel"), 0);
        dc.startPage();
        dc.textOut(0, 0, "Seite");
        // Aborting ends the job, so a second abort finds no job and fails.
        EXPECT_GT(dc.abortDoc(), 0);
        EXPECT_EQ(dc.abortDoc(), SP_ERROR);
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PrintContextTest, AJobThatCannotBeWrittenOrIsAbortedLeavesTheEarlierFile)
{
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    const auto contentOf = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const bool abort : {true, false}) {
        PrintContext dc(*writer);
        ASSERT_GT(dc.startDoc("Kessel"), 0);
        ASSERT_GT(dc.startPage(), 0);
        dc.textOut(0, 0, "Seite");
        ASSERT_GT(dc.endPage(), 0);
        if (abort) {
            EXPECT_GT(dc.abortDoc(), 0);
        } else {
            // While full lives, endDoc is expected to fail, and errorText to give the path with
            // the file-too-large message.
            const FileSizeLimit full(0);
            EXPECT_EQ(dc.endDoc(), SP_ERROR) << "a document that did not reach the disk";
            EXPECT_EQ(dc.errorText(), path.toStdString() + ": " + std::strerror(EFBIG));
        }
        // Neither an abort nor a failed write may replace the file that was there before.
        EXPECT_EQ(contentOf(), "earlier") << abort;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"job.pdf"}) << "no temporary file is left";
}

TEST_F(PrintContextTest, UnwritableFileFailsToStart)
{
    const QString bad = dir.filePath("missing/folder/job.pdf");
    auto badWriter = makePdfWriter(bad, 300, QPageSize(QPageSize::A4), QMarginsF());
    PrintContext dc(*badWriter);
    // The folder does not exist, so the document cannot start and no page can follow.
    EXPECT_EQ(dc.startDoc("Kessel"), SP_ERROR);
    EXPECT_EQ(dc.startPage(), SP_ERROR);
}

}  // namespace
