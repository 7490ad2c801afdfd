#pragma once
// A control painted into images: renders through its automation interface or
// paints with OnDraw, with datapoints added directly and a historic window of
// one hour ending at the test's clock.

#include <QImage>

#include "history/chart/cdisplay.h"
#include "history/hisctrltest.h"
#include "platform/gdi/dchandle.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"

inline constexpr QRgb kWhite = 0xFFFFFF;

inline int countColor(const QImage& image, QRgb color, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == color;
    return n;
}

class PaintingTest : public HisCtrlTest {
protected:
    // Renders the control through its automation interface into a new image.
    QImage render(int width, int height, int dpi = 96)
    {
        QImage image = makeImage(width, height, dpi);
        {
            DeviceContext dc(image);
            driver.invokeMethod(driver.idOfName(u"Render"),
                                {Variant(handleOfDeviceContext(dc)), Variant::fromDate(clock), Variant(1.0 / 24),
                                 Variant(0), Variant(0), Variant(width), Variant(height)});
        }
        return image;
    }

    // A historic window of one hour ending at the clock, on a chart of the
    // control's datapoints, with or without the legend; samples are added
    // afterwards with AddSample.
    void buildHistoric(bool legend = false)
    {
        ctrl->m_designSampleDone = true;
        ctrl->m_online = false;
        ctrl->m_legend = legend;
        ctrl->BuildChart();
        ctrl->SetTimeWindow(clock, hour, false);
    }

    CAttributes& addDatapoint(const std::string& name, OLE_COLOR color, int lineType = 0, int lineWidth = 0)
    {
        auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
        info->name = name;
        CAttributes* a = ctrl->EnsureAttributes(*info);
        ctrl->m_valueInfos.push_back(std::move(info));
        a->color = color;
        a->lineType = lineType;
        a->lineWidth = lineWidth;
        return *a;
    }

    // Paints the control with OnDraw, which keeps the samples as they are.
    QImage paint(int width = 400, int height = 300, int dpi = 96)
    {
        QImage image = makeImage(width, height, dpi);
        DeviceContext dc(image);
        const RECT bounds{0, 0, width, height};
        ctrl->OnDraw(dc, bounds, bounds);
        return image;
    }

    // Time of a fraction of the window.
    DATE at(double fraction) const { return clock - hour + fraction * hour; }
    const RECT& plot() const { return ctrl->m_displays[0]->rect(); }
    // The plot's mapping of the last paint.
    const CDisplay::Mapping& mapping() const { return ctrl->m_displays[0]->mapping(); }

    const double hour = 1.0 / 24;
};

