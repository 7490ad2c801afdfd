// Printing a report list: the pages measured on the screen, the heading on
// every page and each page's rows right below it, with the texts the list shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <memory>
#include <vector>

#include "platform/gdi/devicecaps.h"
#include "platform/gdi/devicecontext.h"
#include "platform/widgets/filterlistctrl.h"
#include "platform/widgets/listprint.h"
#include "support/qtapplication.h"
#include "support/textrecorder.h"

namespace {

// Items whose texts name their item and column: "I2C1".
class NamedItems final : public VirtualListSource {
public:
    explicit NamedItems(int count) : count_(count) {}
    int ItemCount() const override { return count_; }
    QString ItemText(int item, int column) const override { return QStringLiteral("I%1C%2").arg(item).arg(column); }
    int ItemImage(int) const override { return 0; }
    QColor ItemTextColor(int) const override { return Qt::red; }

private:
    int count_;
};

TEST(ListRowsPerPage, RowsOfTheScaledRowHeightLessEightAtLeastOne)
{
    struct Case {
        int printableHeight, rowHeight, deviceDpi, screenDpi, expected;
    };
    for (const Case& c : {
             Case{4724, 20, 600, 96, 29},  // a row is 125 pixels at 600 dpi: 37 rows less 8
             Case{4724, 19, 600, 96, 32},  // 118.75 counts as 118: 40 less 8
             Case{260, 20, 96, 96, 5},     // 13 rows less 8
             Case{160, 20, 96, 96, 1},     // 8 rows leave none: one all the same
             Case{100, 0, 96, 96, 92},     // no height counts as one pixel: no division by zero
         }) {
        EXPECT_EQ(listRowsPerPage(c.printableHeight, c.rowHeight, c.deviceDpi, c.screenDpi), c.expected)
            << c.printableHeight << " / " << c.rowHeight;
    }
}

class ListPrintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication<QApplication>(); }

    explicit ListPrintTest(int items = 6) : items_(items), list(items_, {"Zeit", "Zustand", "Text"}, {}, nullptr)
    {
        list.resize(500, 300);
        list.show();
    }

    // Prints every page on recorders of `height` pixels at the screen's resolution.
    std::vector<std::unique_ptr<TextRecorder>> printAll(int height)
    {
        const int dpi = DisplayContext().getDeviceCaps(LOGPIXELSY);
        ListPrint job(list);
        std::vector<std::unique_ptr<TextRecorder>> pages;
        for (bool last = false; !last;) {
            if (pages.size() == 5) {
                ADD_FAILURE() << "no last page";
                break;
            }
            pages.push_back(std::make_unique<TextRecorder>(800, height, dpi));
            DeviceContext dc(*pages.back());
            EXPECT_TRUE(job.preparePages(dc));
            last = job.printPage(dc, static_cast<int>(pages.size()));
        }
        rowsPerPage = job.metrics().rowsPerPage;
        return pages;
    }

    NamedItems items_;
    CFilterListCtrl list;
    int rowsPerPage = 0;
};

TEST_F(ListPrintTest, EveryPageHasTheHeadingWithItsRowsRightBelowIt)
{
    const int r = list.rowHeight(0);
    // Thirteen rows high: five rows on a page, the sixth item on a second page.
    const auto pages = printAll(13 * r);
    EXPECT_EQ(rowsPerPage, 5);
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages)
        for (const char* heading : {"Zeit", "Zustand", "Text"}) ASSERT_TRUE(page->find(heading)) << heading;
    EXPECT_EQ(pages[1]->find("Zeit")->at, pages[0]->find("Zeit")->at);

    for (int item = 0; item < 6; ++item)
        for (int column = 0; column < 3; ++column) {
            const QString text = QStringLiteral("I%1C%2").arg(item).arg(column);
            EXPECT_EQ(pages[0]->find(text) != nullptr, item < 5) << text.toStdString();
            EXPECT_EQ(pages[1]->find(text) != nullptr, item == 5) << text.toStdString();
        }
    // The second page's only row where the first page's first row is: right below the heading.
    EXPECT_EQ(pages[1]->find("I5C0")->at, pages[0]->find("I0C0")->at);
    const QPointF heading = pages[0]->find("Zeit")->at, first = pages[0]->find("I0C0")->at,
                  second = pages[0]->find("I1C0")->at;
    EXPECT_GT(first.y(), heading.y());
    EXPECT_LT(first.y() - heading.y(), 2 * (second.y() - first.y())) << "no gap between heading and rows";
    EXPECT_GT(pages[0]->find("I0C1")->at.x(), first.x());
    EXPECT_GT(pages[0]->find("I0C2")->at.x(), pages[0]->find("I0C1")->at.x());
    // Margins: eight average characters on the left, four rows on top (and the heading's height).
    EXPECT_GT(heading.x(), 0);
    EXPECT_GT(heading.y(), 4 * r);
}

TEST_F(ListPrintTest, ARowAndTwelveCharactersFillTheWidth)
{
    const int r = list.rowHeight(0);
    list.setColumnWidth(2, list.columnWidth(2) * 3);  // the row grows: it is drawn narrower
    const auto wide = printAll(13 * r);
    list.setColumnWidth(2, list.columnWidth(2) / 3);
    const auto narrow = printAll(13 * r);
    EXPECT_LT(wide[0]->find("I0C2")->at.x(), narrow[0]->find("I0C2")->at.x());
    EXPECT_EQ(wide[0]->find("I1C0")->at.y(), narrow[0]->find("I1C0")->at.y()) << "rows keep their height";
}

TEST_F(ListPrintTest, TheHeadingIsPrintedWholeAboveItsColumnsAlsoWhenTheListIsScrolled)
{
    const int r = list.rowHeight(0);
    const auto whole = printAll(13 * r);
    // How far a heading stands from its column's texts on a page of a list showing every column.
    const auto headingToCell = [](const TextRecorder& page) {
        return page.find("Zustand")->at.x() - page.find("I0C1")->at.x();
    };

    // Too narrow for its columns and scrolled to their end: "Zeit" and the
    // filter text under it are not on the screen.
    list.header().setFilterBarVisible(true);
    list.header().filterEditor(0)->setText("Filtertext");
    list.resize(list.columnWidth(0) / 2, 300);
    QApplication::processEvents();
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    ASSERT_GT(list.header().offset(), 0);
    const int shownOffset = list.header().offset();
    const auto scrolled = printAll(13 * r);
    for (const char* text : {"Zeit", "Zustand", "Text", "Filtertext"})
        EXPECT_TRUE(scrolled[0]->find(text)) << text;
    ASSERT_TRUE(scrolled[0]->find("Zustand") && scrolled[0]->find("I0C1"));
    EXPECT_NEAR(headingToCell(*scrolled[0]), headingToCell(*whole[0]), 1.0);
    EXPECT_EQ(list.header().offset(), shownOffset) << "the screen's heading stays scrolled";
}

class EmptyListPrintTest : public ListPrintTest {
protected:
    EmptyListPrintTest() : ListPrintTest(0) {}
};

TEST_F(EmptyListPrintTest, AnEmptyListHasNoPages)
{
    TextRecorder page(800, 600, DisplayContext().getDeviceCaps(LOGPIXELSY));
    DeviceContext dc(page);
    ListPrint job(list);
    EXPECT_FALSE(job.preparePages(dc));
    EXPECT_EQ(dc.getMapMode(), MM_TEXT) << "the context is left alone";
    EXPECT_TRUE(page.texts.empty());
}

}  // namespace
