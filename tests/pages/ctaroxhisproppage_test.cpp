// The datapoints page over real history controls: the list texts and check
// boxes, the selected datapoint's fields, and each change reaching its record.

#include "pages/ctaroxhisproppage.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include "pagetest.h"
#include "platform/widgets/colourbutton.h"

namespace {

using P = CTaroxHisPropPage;

class HisPropPageTest : public PageTest {
protected:
    // Adds a datapoint and returns its record from EnsureAttributes so a test can set fields on it
    // before the page opens.
    CAttributes& addDatapoint(const std::string& name, const std::string& text, std::int16_t propId,
                              const std::string& propertyName = {})
    {
        auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
        info->name = name;
        info->text = text;
        info->propId = propId;
        info->propertyName = propertyName;
        CAttributes& record = *ctrl->EnsureAttributes(*info);
        ctrl->m_valueInfos.push_back(std::move(info));
        return record;
    }
    // Selects a row as a click would, which fills the fields from that datapoint's record.
    void selectRow(int row) { list(P::IDC_DATAPOINTS)->setCurrentRow(row); }
};

}  // namespace

TEST_F(HisPropPageTest, ListsEachDatapointWithItsProperty)
{
    addDatapoint("K1", "Kessel 1", -3006);
    addDatapoint("P7", "Pumpe 7", 0);
    addDatapoint("TI101", "", -3002, "Istwert");
    addDatapoint("V3", "Ventil", -3003).inStrip = false;
    open<P>();
    // Each item reads text and property in brackets: the name stands in for an empty text, id 0
    // shows as #0, and a given property name is shown as it is.
    EXPECT_EQ(texts(P::IDC_DATAPOINTS), (std::vector<std::string>{"Kessel 1 (AlarmValue)", "Pumpe 7 (#0)",
                                                                   "TI101 (Istwert)", "Ventil (Status)"}));
    QListWidget* l = list(P::IDC_DATAPOINTS);
    EXPECT_TRUE(l->isEnabled());
    // The check box mirrors inStrip: V3 was added with inStrip false and shows unchecked.
    EXPECT_EQ(l->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(l->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(l->currentRow(), 0);
}

TEST_F(HisPropPageTest, SelectingShowsTheDatapointsFields)
{
    addDatapoint("A", "a", 0);
    CAttributes& b = addDatapoint("B", "b", 0);
    b.label = "Druck";
    b.color = 0x00FF8000;
    b.lineType = 3;
    b.lineWidth = 4;
    ctrl->SetStripCount(3);
    b.stripIndex = 2;
    open<P>();
    selectRow(1);
    EXPECT_EQ(edit(P::IDC_LEGENDTEXT)->text(), "Druck");
    EXPECT_EQ(combo(P::IDC_LINETYPE)->currentIndex(), 3);
    EXPECT_EQ(edit(P::IDC_LINEWIDTH)->text(), "4");
    EXPECT_EQ(texts(P::IDC_STRIP), (std::vector<std::string>{"3", "2", "1"}));
    // Strips are listed highest first, so index 2 of three shows as "3".
    EXPECT_EQ(combo(P::IDC_STRIP)->currentText(), "3");
    // The colour button shows the record's colour as it is.
    auto* button = item<QPushButton>(P::IDC_COLOR);
    const QImage shot = button->grab().toImage();
    // 0x00FF8000 shows as red 0x00, green 0x80, blue 0xFF: the lowest byte of the stored value is
    // red.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0x00, 0x80, 0xFF));
}

TEST_F(HisPropPageTest, LineTypeSevenShowsNoneAndAChoiceStoresIt)
{
    addDatapoint("A", "a", 0).lineType = 7;
    open<P>();
    // Line type 7 is past the entries, so none is current; choosing entry 1 then stores 1.
    EXPECT_EQ(combo(P::IDC_LINETYPE)->currentIndex(), -1);
    choose(P::IDC_LINETYPE, 1);
    EXPECT_EQ(ctrl->FindAttributes("A", 0, false)->lineType, 1);
}

TEST_F(HisPropPageTest, EachInputChangesTheSelectedRecordAndAnnouncesTheLegend)
{
    const CAttributes& a = addDatapoint("A", "a", 0);
    const std::string aLabel = a.label;
    CAttributes& b = addDatapoint("B", "b", 0);
    ctrl->SetStripCount(2);
    open<P>();
    selectRow(1);
    const auto changes = recordChanges(*ctrl);
    type(P::IDC_LEGENDTEXT, "Temperatur");
    type(P::IDC_LINEWIDTH, "25");
    // With two strips entry 0 is number 2, index 1.
    choose(P::IDC_STRIP, 0);  // strip 2
    // Unchecking the item clears inStrip of that datapoint.
    list(P::IDC_DATAPOINTS)->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(b.label, "Temperatur");
    EXPECT_EQ(b.lineWidth, 25) << "typing goes past the arrows' range";
    EXPECT_EQ(b.stripIndex, 1);
    EXPECT_FALSE(b.inStrip);
    EXPECT_EQ(b.lineType, 0) << "the hidden datapoint keeps its other settings";
    EXPECT_EQ(a.label, aLabel) << "the other datapoint is not touched";
    EXPECT_EQ(a.stripIndex, 0);
    // Each of the four inputs announces the same DISPID once.
    EXPECT_EQ(changes->changes, (std::vector<DISPID>{4, 4, 4, 4}));
}

TEST_F(HisPropPageTest, StripChangeWithHiddenLegendIsStoredWithoutRebuild)
{
    CAttributes& a = addDatapoint("A", "a", 0);
    ctrl->SetStripCount(2);
    ctrl->BuildChart();
    ctrl->m_legend = false;
    open<P>();
    // The first display pointer is kept to tell whether the strip change rebuilds the chart.
    const auto* before = ctrl->m_displays.empty() ? nullptr : ctrl->m_displays.front();
    choose(P::IDC_STRIP, 0);
    EXPECT_EQ(a.stripIndex, 1);
    EXPECT_EQ(ctrl->m_displays.empty() ? nullptr : ctrl->m_displays.front(), before) << "the chart is not rebuilt";
    ctrl->m_legend = true;
    // With the legend shown again, entry 1, number 1, stores index 0; only the stored index is
    // checked on this path.
    choose(P::IDC_STRIP, 1);
    EXPECT_EQ(a.stripIndex, 0);
}

TEST_F(HisPropPageTest, ColourPickIsStoredInTheRecord)
{
    addDatapoint("A", "a", 0);
    open<P>();
    QDialog* window = page->window();
    // A colour pick reaches the page as a window message carrying the button's id and the colour,
    // sent here straight to the page window.
    WindowMessageEvent pick(WM_COLOURPICKED, P::IDC_COLOR, 0x0000FF);
    QApplication::sendEvent(window, &pick);
    EXPECT_EQ(ctrl->FindAttributes("A", 0, false)->color, 0x0000FFu);
}

TEST_F(HisPropPageTest, ActivatingThePageAgainOffersNewStrips)
{
    addDatapoint("A", "a", 0);
    open<P>();
    EXPECT_EQ(texts(P::IDC_STRIP), std::vector<std::string>{"1"});
    page->window()->hide();
    ctrl->SetStripCount(2);
    // Showing the window again activates the page, which reads the strip count anew and now lists
    // two strips.
    page->window()->show();
    EXPECT_EQ(texts(P::IDC_STRIP), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(combo(P::IDC_STRIP)->currentText(), "1") << "the datapoint's strip stays selected";
}

TEST_F(HisPropPageTest, WithoutDatapointsOrControlTheListIsDisabled)
{
    open<P>();
    // With no datapoints the list is disabled.
    EXPECT_FALSE(list(P::IDC_DATAPOINTS)->isEnabled());
    page->Deactivate();
    const std::string label = addDatapoint("A", "a", 0).label;
    auto other = makeComObject<CTaroxHisCtrl>();
    // With two controls, the second not initialised, the list stays empty and disabled, the strip
    // box has no entries and typed legend text leaves A's label as it was.
    open<P>({unknownOf(ctrl), unknownOf(other)});
    EXPECT_FALSE(list(P::IDC_DATAPOINTS)->isEnabled());
    EXPECT_EQ(list(P::IDC_DATAPOINTS)->count(), 0);
    EXPECT_TRUE(texts(P::IDC_STRIP).empty());
    type(P::IDC_LEGENDTEXT, "x");
    EXPECT_EQ(ctrl->FindAttributes("A", 0, false)->label, label);
}
