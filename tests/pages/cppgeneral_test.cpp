// The display page over real history controls: start values, the span's
// validation, the unit and check boxes applied at once, several controls.

#include "pages/cppgeneral.h"

#include <QCheckBox>
#include <QPushButton>

#include "pagetest.h"
#include "pages/cpalettewell.h"
#include "platform/widgets/colourbutton.h"

namespace {

using P = CPpGeneral;

// Range message the page shows with the German resources for a span below 1 or above 1000; the
// span test expects it for 0 and 1001.
const char* const kSpanRange = "Geben Sie eine ganze Zahl zwischen 1 und 1000 ein.";

class PpGeneralTest : public PageTest {
protected:
    // Reads the check state the page shows for the box with this resource id, not the control's
    // field behind it.
    bool checked(int id) const { return item<QCheckBox>(id)->isChecked(); }
};

}  // namespace

TEST_F(PpGeneralTest, ShowsTheControlsValuesAndTheUnitTexts)
{
    ctrl->m_legend = false;
    ctrl->m_showXGrid = true;
    ctrl->m_timeSpan = 12;
    // Unit 2 is the third entry of the unit box, so "Minute" is expected as the current text.
    ctrl->m_timeSpanUnit = 2;
    open<P>();
    EXPECT_FALSE(checked(P::IDC_LEGEND));
    EXPECT_TRUE(checked(P::IDC_VGRID));
    EXPECT_FALSE(checked(P::IDC_HGRID));
    EXPECT_EQ(edit(P::IDC_SPAN)->text(), "12");
    EXPECT_EQ(texts(P::IDC_UNIT), (std::vector<std::string>{"Tag", "Stunde", "Minute", "Sekunde"}));
    EXPECT_EQ(combo(P::IDC_UNIT)->currentText(), "Minute");
}

TEST_F(PpGeneralTest, TwoSelectedControlsShowStartValuesAndGetNoChange)
{
    auto other = makeComObject<CTaroxHisCtrl>();
    other->InitNew();
    ctrl->m_legend = false;
    ctrl->m_timeSpan = 5;
    // With two controls the page shows start values instead of either control's: legend checked,
    // span 1 and no unit, although ctrl has the legend off and span 5.
    open<P>({unknownOf(ctrl), unknownOf(other)});
    EXPECT_TRUE(checked(P::IDC_LEGEND));
    EXPECT_EQ(edit(P::IDC_SPAN)->text(), "1");
    EXPECT_EQ(combo(P::IDC_UNIT)->currentIndex(), -1);
    type(P::IDC_SPAN, "30");
    click(P::IDC_HGRID);
    choose(P::IDC_UNIT, 0);
    // Neither control takes the typed span, the grid click or the unit choice: ctrl keeps its own
    // span 5, the fresh control its 1, and both keep unit 1 and the Y grid off.
    for (const auto& c : {ctrl, other}) {
        EXPECT_EQ(c->m_timeSpan, c == ctrl ? 5 : 1);
        EXPECT_FALSE(c->m_showYGrid);
        EXPECT_EQ(c->m_timeSpanUnit, 1);
    }
}

TEST_F(PpGeneralTest, SpanOutsideOneToThousandIsRefusedWithTheRangeMessage)
{
    ctrl->m_timeSpan = 4;
    open<P>();
    struct Case {
        const char* text;
        std::int32_t span;  // the control's span afterwards
        const char* message;
    };
    const Case cases[] = {
        {"0", 4, kSpanRange},
        {"1001", 4, kSpanRange},
        {"abc", 4, "Geben Sie eine ganze Zahl ein."},
        {"1000", 1000, nullptr},
        {"1", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared per case so each case sees only the message its own text caused; the valid cases
        // expect none.
        messages.clear();
        type(P::IDC_SPAN, c.text);
        EXPECT_EQ(ctrl->m_timeSpan, c.span);
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(PpGeneralTest, InvalidSpanStopsAnyOtherChange)
{
    open<P>();
    // setText leaves the span uncommitted; the later click on another box brings the range message
    // and its own change is dropped.
    edit(P::IDC_SPAN)->setText("0");
    click(P::IDC_LEGEND);
    EXPECT_EQ(messages, std::vector<std::string>{kSpanRange});
    EXPECT_FALSE(checked(P::IDC_LEGEND)) << "the box shows the click";
    EXPECT_TRUE(ctrl->m_legend) << "but the legend setting is not applied";
}

TEST_F(PpGeneralTest, EachInputReachesTheControlAtOnceAndIsAnnounced)
{
    open<P>();
    const auto changes = recordChanges(*ctrl);
    const double hour = ctrl->m_timeRange.value;
    choose(P::IDC_UNIT, 2);  // "Minute"
    EXPECT_EQ(ctrl->m_timeSpanUnit, 2);
    // Choosing Minute divides m_timeRange.value by 60, so a starting window of 1.0 becomes about
    // 0.0167.
    EXPECT_NEAR(ctrl->m_timeRange.value, hour / 60, 1e-9) << "the time window follows";
    click(P::IDC_LEGEND);
    click(P::IDC_HGRID);
    click(P::IDC_VGRID);
    click(P::IDC_TABLE);
    EXPECT_FALSE(ctrl->m_legend);
    EXPECT_TRUE(ctrl->m_showYGrid);
    EXPECT_TRUE(ctrl->m_showXGrid);
    EXPECT_TRUE(ctrl->m_displayAsTable);
    EXPECT_TRUE(ctrl->isModified());
    // One announcement per input, five in all, in the order of the inputs above; a missing or
    // reordered one fails.
    EXPECT_EQ(changes->changes, (std::vector<DISPID>{2, 4, 10, 9, 8}));
}

TEST_F(PpGeneralTest, UnknownUnitShowsNoneAndAPickSetsIt)
{
    ctrl->m_timeSpanUnit = 7;
    open<P>();
    // Unit 7 is past the four entries, so no entry is current.
    EXPECT_EQ(combo(P::IDC_UNIT)->currentIndex(), -1);
    choose(P::IDC_UNIT, 1);  // "Stunde"
    EXPECT_EQ(ctrl->m_timeSpanUnit, 1);
}

TEST_F(PpGeneralTest, ColourPickSetsTheBackColour)
{
    ctrl->setBackColor(0x0000FF);
    open<P>();
    auto* button = item<QPushButton>(P::IDC_BACKCOLOR);
    button->click();
    CPaletteWell* shown = shownPaletteWell();
    ASSERT_NE(shown, nullptr) << "the click opens the colour grid";
    // The grid opened for the background colour offers no button for more colours.
    EXPECT_FALSE(shown->hasMoreColoursButton());
    // Entry 45, written as 5 * 8 + 5, is expected to set 0xC0C0C0 in place of the starting
    // 0x0000FF.
    shown->pick(5 * 8 + 5);
    EXPECT_EQ(ctrl->backColor(), 0xC0C0C0u);
}
