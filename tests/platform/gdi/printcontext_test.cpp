// Print jobs on a PDF file: page order, failures and abort.

#include "gditest.h"

#include "platform/gdi/printcontext.h"

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

class PrintContextTest : public GdiTest {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("job.pdf");
    std::unique_ptr<QPdfWriter> writer = makePdfWriter(path, 300, QPageSize(QPageSize::A4), QMarginsF(10, 10, 10, 10));

    int pagesIn(const QString& file)
    {
        QFile pdf(file);
        if (!pdf.open(QIODevice::ReadOnly)) return -1;
        return int(pdf.readAll().count("/Type /Page\n"));
    }
};

TEST_F(PrintContextTest, JobWritesOnePdfPagePerStartedPage)
{
    PrintContext dc(*writer, path);
    EXPECT_EQ(dc.startPage(), SP_ERROR);  // no document yet
    ASSERT_GT(dc.startDoc("Kessel"), 0);
    EXPECT_EQ(dc.startDoc("Kessel"), SP_ERROR);
    EXPECT_EQ(dc.endPage(), SP_ERROR);  // no page yet
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(dc.startPage(), 0);
        EXPECT_EQ(dc.startPage(), SP_ERROR);
        dc.textOut(0, 0, "Seite");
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
        PrintContext dc(*writer, path);
        ASSERT_GT(dc.startDoc("Kessel"), 0);
        dc.startPage();
        dc.textOut(0, 0, "Seite");
        EXPECT_GT(dc.abortDoc(), 0);
        EXPECT_EQ(dc.abortDoc(), SP_ERROR);
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PrintContextTest, UnwritableFileFailsToStart)
{
    const QString bad = dir.filePath("missing/folder/job.pdf");
    auto badWriter = makePdfWriter(bad, 300, QPageSize(QPageSize::A4), QMarginsF());
    PrintContext dc(*badWriter, bad);
    EXPECT_EQ(dc.startDoc("Kessel"), SP_ERROR);
    EXPECT_EQ(dc.startPage(), SP_ERROR);
}

}  // namespace
