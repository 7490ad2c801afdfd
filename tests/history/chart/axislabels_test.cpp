// The texts around the plots as they are painted: value labels and strip
// titles never cut or drawn over one another, a 72-dpi paint laid out in
// proportion, and the legend's line samples in the pens of their curves.

#include <optional>

#include "paintingtest.h"
#include "platform/gdi/textformat.h"

namespace {

bool ink(QRgb pixel) { return (pixel & 0xFFFFFF) != kWhite; }

// Where `text`, drawn black on white in `font` at the image's resolution and
// aligned by `align` (DT_LEFT, DT_CENTER, DT_RIGHT) in a box as wide as the
// text, appears whole within `area` of the image, ink and paper pixel for pixel
// over the text's ink box; none where it does not (cut, or drawn over). The
// alignment matters: it decides the fraction of a pixel the text starts at.
std::optional<QRect> findText(const QImage& image, const std::string& text, const Font& font, const QRect& area,
                              unsigned align)
{
    const int dpi = qRound(image.dotsPerMeterX() * 0.0254);
    QImage sample = makeImage(8 * static_cast<int>(text.size()) * dpi / 24 + 40, 4 * dpi / 6 + 40, dpi);
    {
        DeviceContext dc(sample);
        dc.selectFont(font);
        dc.setTextColor(0);
        dc.setBkMode(TRANSPARENT);
        RECT box{0, 0, 0, 0};
        dc.drawText(text, box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        box = {10, 10, 10 + box.right - box.left, 10 + box.bottom - box.top};
        dc.drawText(text, box, align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    QRect inked;
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x)
            if (ink(sample.pixel(x, y))) inked |= QRect(x, y, 1, 1);
    if (inked.isEmpty()) return std::nullopt;
    const QRect within = area.intersected(image.rect());
    for (int top = within.top(); top + inked.height() <= within.bottom() + 1; ++top) {
        for (int left = within.left(); left + inked.width() <= within.right() + 1; ++left) {
            bool same = true;
            for (int y = 0; same && y < inked.height(); ++y)
                for (int x = 0; same && x < inked.width(); ++x)
                    same = ink(image.pixel(left + x, top + y)) == ink(sample.pixel(inked.left() + x, inked.top() + y));
            if (same) return QRect(left, top, inked.width(), inked.height());
        }
    }
    return std::nullopt;
}

class AxisLabelsTest : public PaintingTest {
protected:
    AxisLabelsTest()
    {
        ctrl->SetBackColorProperty({0xFFFFFF});  // black texts on white
        ctrl->SetStripCount(2);
        for (auto& strip : ctrl->m_strips) strip->autoScale = false;
    }

    // Every value label of strip i is found whole in the value band left of its
    // plot: not cut at the control's edge, and not drawn over by the strip's
    // title, which is written upwards across the middle of the band.
    void expectValueLabelsWhole(const QImage& image, std::size_t i)
    {
        const ChartDecimalScale& scale = *ctrl->m_compoundDisplays[i]->valueScale();
        ASSERT_FALSE(scale.labels().empty()) << "strip " << i;
        const QRect band(0, 0, ctrl->m_displays[i]->rect().left, image.height());
        for (const ScaleLabel& label : scale.labels())
            EXPECT_TRUE(findText(image, label.text, scale.textStyle().font, band, DT_RIGHT)) << "strip " << i << ": '" << label.text << "'";
    }
};

TEST_F(AxisLabelsTest, ValueLabelsAndTitlesAreNeverCutOrDrawnOverEachOther)
{
    const struct {
        const char* name;
        double fontSize;
        double low, high;
        bool digital;
        const char* lowText;
        const char* highText;
    } cases[] = {
        {"negative values with decimals", 8, -60.16, 100, false, "", ""},
        {"state texts", 8, 0, 1, true, "Stopped", "Running normally"},
        {"six digits", 8, 100000, 900000, false, "", ""},
        {"12-point font", 12, 0, 100, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontDescription font = ctrl->font();
        font.size = c.fontSize;
        ctrl->setFont(font);
        CStrip& upper = *ctrl->m_strips[1];
        upper.label = "Temperatur Reaktor";
        upper.minValue = c.low;
        upper.maxValue = c.high;
        upper.isDigital = c.digital;
        upper.lowText = c.lowText;
        upper.highText = c.highText;
        buildHistoric();
        const QImage image = paint(600, 400);
        expectValueLabelsWhole(image, 0);
        expectValueLabelsWhole(image, 1);
        EXPECT_EQ(ctrl->m_displays[0]->rect().left, ctrl->m_displays[1]->rect().left) << "one left edge for all plots";
    }
}

TEST_F(AxisLabelsTest, SeventyTwoDpiPaintIsLaidOutInProportion)
{
    ctrl->SetStripCount(1);
    CAttributes& a = addDatapoint("TI101", 0x0000FF);
    a.label = "Temperatur";
    buildHistoric(true);
    const QImage image = paint(600, 450, 72);
    EXPECT_EQ(plot().left, 42) << "56 × 3/4";
    EXPECT_EQ(plot().top, -1 + 12) << "16 × 3/4";
    expectValueLabelsWhole(image, 0);

    // The time labels stand in the time band, above the legend, and the
    // window's end is labelled.
    const int legendTop = ctrl->m_legendBox->rect().top;
    EXPECT_GE(legendTop, plot().bottom + 56) << "time band of 75 × 3/4";
    const ChartDateScale& time = *ctrl->m_timeAxis;
    ASSERT_GE(time.labels().size(), 2u);
    const QRect band(0, plot().bottom, image.width(), legendTop - plot().bottom);
    EXPECT_TRUE(findText(image, time.labels().back().text, time.textStyle().font, band, DT_CENTER)) << time.labels().back().text;
    EXPECT_TRUE(findText(image, "Temperatur", ctrl->m_legendBox->textStyle().font,
                         QRect(0, legendTop, image.width(), image.height() - legendTop), DT_LEFT));
}

TEST_F(AxisLabelsTest, LegendSampleShowsThePenOfItsCurve)
{
    // A line type outside 0 .. 4 draws with the default pen of the series
    // counter its plot gives it: in the upper strip (groups 2 and 3) counter
    // 2, blue.
    CAttributes& lower = addDatapoint("TI101", 0x404040);
    lower.label = "lower";
    CAttributes& upper = addDatapoint("TI102", 0x00FF00, 5);
    upper.label = "upper";
    upper.stripIndex = 1;
    buildHistoric(true);
    ctrl->AddSample(upper, at(0.1), 20, {}, false);
    ctrl->AddSample(upper, at(0.9), 80, {}, false);
    const QImage image = paint(600, 400);
    constexpr QRgb kBlue = 0x0000FF, kGreen = 0x008000;
    const RECT& p = ctrl->m_displays[1]->rect();
    EXPECT_GT(countColor(image, kBlue, QRect(p.left, p.top, p.right - p.left, p.bottom - p.top)), 50) << "the curve";
    const RECT& l = ctrl->m_legendBox->rect();
    const QRect legend(l.left, l.top, l.right - l.left, l.bottom - l.top);
    EXPECT_GT(countColor(image, kBlue, legend), 10) << "its legend sample";
    EXPECT_EQ(countColor(image, kGreen, legend), 0) << "not the legend's own numbering";
}

}  // namespace
