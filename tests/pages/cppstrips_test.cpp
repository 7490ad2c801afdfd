// The strips page over real history controls: the list order, selecting,
// the bounds as numbers or state texts, digital and height rules, adding
// and deleting strips with the datapoints moving along.

#include "pages/cppstrips.h"

#include <QCheckBox>
#include <QRadioButton>

#include "pagetest.h"

namespace {

using P = CPpStrips;

class PpStripsTest : public PageTest {
protected:
    // Changes the control's strip count directly; the tests call it before the page is opened.
    void setStrips(int count) { ctrl->SetStripCount(count); }
    // at() throws for an index past the last strip, so a test asking for a missing strip stops
    // there.
    CStrip& strip(int index) const { return *ctrl->m_strips.at(static_cast<std::size_t>(index)); }
    // Selects the list item with the strip number as a click does.
    void selectNumber(int number)
    {
        QListWidget* l = list(P::IDC_STRIPS);
        // The list shows the highest number first, so number n sits at row count minus n: with
        // three strips, number 3 is row 0 and number 1 is row 2.
        l->setCurrentRow(l->count() - number);
    }
    // A displayed datapoint in the strip.
    void addDatapoint(const std::string& name, std::int16_t stripIndex)
    {
        auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
        info->name = name;
        // The strip index is set on the record from EnsureAttributes before the info joins
        // m_valueInfos; stripOf reads it back by name.
        ctrl->EnsureAttributes(*info)->stripIndex = stripIndex;
        ctrl->m_valueInfos.push_back(std::move(info));
    }
    std::int16_t stripOf(const std::string& name) const { return ctrl->FindAttributes(name, 0, false)->stripIndex; }
};

}  // namespace

TEST_F(PpStripsTest, ListsStripsHighestFirstAndStartsOnStripOne)
{
    setStrips(3);
    strip(0).label = "unten";
    strip(2).label = "oben";
    open<P>();
    EXPECT_EQ(texts(P::IDC_STRIPS), (std::vector<std::string>{"3", "2", "1"}));
    // Row 2 is the bottom row, strip number 1 at index 0, so its label "unten" is shown.
    EXPECT_EQ(list(P::IDC_STRIPS)->currentRow(), 2);
    EXPECT_EQ(edit(P::IDC_LABEL)->text(), "unten");
    selectNumber(3);
    EXPECT_EQ(edit(P::IDC_LABEL)->text(), "oben");
}

TEST_F(PpStripsTest, AutomaticScaleEmptiesAndDisablesTheBounds)
{
    strip(0).autoScale = true;
    strip(0).minValue = 5.0;
    open<P>();
    EXPECT_TRUE(edit(P::IDC_MIN)->text().isEmpty());
    EXPECT_TRUE(edit(P::IDC_MAX)->text().isEmpty());
    EXPECT_FALSE(edit(P::IDC_MIN)->isEnabled());
    EXPECT_FALSE(edit(P::IDC_MAX)->isEnabled());
    click(P::IDC_AUTOSCALE);
    EXPECT_FALSE(strip(0).autoScale);
    // Turning the automatic scale off reads the emptied bound edits, so the earlier minimum 5.0 is
    // replaced.
    EXPECT_EQ(strip(0).minValue, 0.0) << "empty bound edits give 0.0";
    EXPECT_EQ(strip(0).maxValue, 0.0);
    EXPECT_TRUE(edit(P::IDC_MIN)->isEnabled());
}

TEST_F(PpStripsTest, FixedAnalogRangeIsShownAndKeptWhenLeavingTheLabel)
{
    strip(0).autoScale = false;
    strip(0).minValue = 10.0;
    strip(0).maxValue = 100.0;
    open<P>();
    EXPECT_EQ(edit(P::IDC_MIN)->text(), "10");
    EXPECT_EQ(edit(P::IDC_MAX)->text(), "100");
    const auto changes = recordChanges(*ctrl);
    leave(P::IDC_LABEL);
    EXPECT_EQ(strip(0).minValue, 10.0);
    EXPECT_EQ(strip(0).maxValue, 100.0);
    // Leaving the label edit rewrites the bounds from the edits, which still hold 10 and 100, so
    // they stay unchanged.
    EXPECT_EQ(changes->changes, std::vector<DISPID>{-1}) << "any property may have changed";
}

TEST_F(PpStripsTest, BoundsAreNumbersOrStateTexts)
{
    struct Case {
        bool digital;
        const char* lower;
        const char* upper;
        double min, max;
        const char* lowText;
        const char* highText;
    };
    // Digital strips take a state text as a bound: "Aus" stores 0.0 with the text and "Ein" 1.0,
    // while a number clears the text. Analog strips keep no text, taking the leading 12 of "12abc"
    // and 0.0 for "Aus". The starting low text "alt" is gone in every case.
    const Case cases[] = {
        {true, "Aus", "Ein", 0.0, 1.0, "Aus", "Ein"},
        {true, "0.5", "Ein", 0.5, 1.0, "", "Ein"},
        {true, "-2", "7.25", -2.0, 7.25, "", ""},
        {false, "12abc", "40", 12.0, 40.0, "", ""},
        {false, "Aus", "-1.5", 0.0, -1.5, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " / " + c.upper);
        // Each case starts from a fresh strip and a freshly opened page; Deactivate at the end of
        // the loop lets the next open start again.
        ctrl->m_strips[0] = std::make_unique<CStrip>();
        strip(0).isDigital = c.digital;
        strip(0).autoScale = false;
        strip(0).lowText = "alt";
        open<P>();
        type(P::IDC_MIN, c.lower);
        type(P::IDC_MAX, c.upper);
        EXPECT_EQ(strip(0).minValue, c.min);
        EXPECT_EQ(strip(0).maxValue, c.max);
        EXPECT_EQ(strip(0).lowText, c.lowText);
        EXPECT_EQ(strip(0).highText, c.highText);
        page->Deactivate();
    }
}

TEST_F(PpStripsTest, SwitchingToDigitalFixesTheRangeToZeroAndOne)
{
    strip(0).autoScale = true;
    strip(0).minValue = 3.0;
    strip(0).maxValue = 80.0;
    open<P>();
    click(P::IDC_DIGITAL);
    EXPECT_TRUE(strip(0).isDigital);
    // Digital forces the range 0 to 1, turns the automatic scale off and enables the bound edits,
    // whatever the range was before.
    EXPECT_FALSE(strip(0).autoScale);
    EXPECT_EQ(strip(0).minValue, 0.0);
    EXPECT_EQ(strip(0).maxValue, 1.0);
    EXPECT_FALSE(item<QCheckBox>(P::IDC_AUTOSCALE)->isChecked());
    EXPECT_EQ(edit(P::IDC_MIN)->text(), "0");
    EXPECT_EQ(edit(P::IDC_MAX)->text(), "1");
    EXPECT_TRUE(edit(P::IDC_MIN)->isEnabled());
    strip(0).lowText = "Zu";
    // Going back to analog clears the state text set directly on the strip.
    click(P::IDC_ANALOG);
    EXPECT_FALSE(strip(0).isDigital);
    EXPECT_TRUE(strip(0).lowText.empty());
}

TEST_F(PpStripsTest, FixedHeightStartsAtHundredMillimetres)
{
    open<P>();
    EXPECT_FALSE(edit(P::IDC_HEIGHT)->isEnabled());
    click(P::IDC_AUTOHEIGHT);
    EXPECT_FALSE(strip(0).autoHeight);
    // The first switch to a fixed height fills in 100 mm.
    EXPECT_EQ(strip(0).heightMm, 100);
    EXPECT_EQ(edit(P::IDC_HEIGHT)->text(), "100");
    EXPECT_TRUE(edit(P::IDC_HEIGHT)->isEnabled());
    type(P::IDC_HEIGHT, "35");
    EXPECT_EQ(strip(0).heightMm, 35);
    type(P::IDC_HEIGHT, "hoch");
    // A non-number in the height edit brings the integer message and keeps the last good height
    // 35.
    EXPECT_EQ(messages, std::vector<std::string>{"Geben Sie eine ganze Zahl ein."});
    EXPECT_EQ(strip(0).heightMm, 35);
}

TEST_F(PpStripsTest, NewStripIsAddedOnTopAndSelected)
{
    setStrips(2);
    open<P>();
    click(P::IDC_NEW);
    EXPECT_EQ(ctrl->GetStripCount(), 3);
    EXPECT_EQ(texts(P::IDC_STRIPS), (std::vector<std::string>{"3", "2", "1"}));
    // The new strip is number 3, index 2, shown at row 0 and selected, so the label typed next
    // goes to it.
    EXPECT_EQ(list(P::IDC_STRIPS)->currentRow(), 0);
    type(P::IDC_LABEL, "neu");
    EXPECT_EQ(strip(2).label, "neu");
    EXPECT_TRUE(ctrl->isModified());
}

TEST_F(PpStripsTest, DeleteIsWithoutEffectOnTheOnlyStrip)
{
    open<P>();
    click(P::IDC_DELETE);
    // With one strip, delete leaves both the control and the list as they were.
    EXPECT_EQ(ctrl->GetStripCount(), 1);
    EXPECT_EQ(texts(P::IDC_STRIPS), std::vector<std::string>{"1"});
}

TEST_F(PpStripsTest, DeletingAMiddleStripMovesTheUpperDatapointsDown)
{
    setStrips(3);
    strip(2).label = "drei";
    addDatapoint("A", 0);
    addDatapoint("B", 1);
    addDatapoint("C", 2);
    ctrl->BuildChart();
    open<P>();
    // Number 2 is index 1, the strip holding B.
    selectNumber(2);
    click(P::IDC_DELETE);
    EXPECT_EQ(ctrl->GetStripCount(), 2);
    EXPECT_EQ(texts(P::IDC_STRIPS), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(list(P::IDC_STRIPS)->currentRow(), 0) << "the selection is on the new strip 2";
    EXPECT_EQ(edit(P::IDC_LABEL)->text(), "drei");
    // After index 1 is deleted, C moves from index 2 to 1 with its strip, A below stays at 0, and
    // the upper strip labelled "drei" becomes number 2 at row 0.
    EXPECT_EQ(stripOf("A"), 0);
    EXPECT_EQ(stripOf("B"), 1) << "the deleted strip's datapoints keep their index";
    EXPECT_EQ(stripOf("C"), 1);
}

TEST_F(PpStripsTest, DeletingTheHighestStripSelectsTheOneBelow)
{
    setStrips(3);
    strip(1).label = "zwei";
    open<P>();
    selectNumber(3);
    click(P::IDC_DELETE);
    EXPECT_EQ(texts(P::IDC_STRIPS), (std::vector<std::string>{"2", "1"}));
    // Number 3 is gone, so the selection falls to the new top row, index 1 with label "zwei".
    EXPECT_EQ(list(P::IDC_STRIPS)->currentRow(), 0);
    EXPECT_EQ(edit(P::IDC_LABEL)->text(), "zwei");
}

TEST_F(PpStripsTest, WithoutOneControlEveryActionDoesNothing)
{
    auto other = makeComObject<CTaroxHisCtrl>();
    other->InitNew();
    open<P>({unknownOf(ctrl), unknownOf(other)});
    // With two controls the strips list stays empty, and New and the automatic scale change
    // neither control; strip 0 keeps its automatic scale on.
    EXPECT_TRUE(texts(P::IDC_STRIPS).empty());
    click(P::IDC_NEW);
    click(P::IDC_AUTOSCALE);
    EXPECT_EQ(ctrl->GetStripCount(), 1);
    EXPECT_EQ(other->GetStripCount(), 1);
    EXPECT_TRUE(strip(0).autoScale);
}
