// The automation interface of the history control: its dispatch map and the
// property accessors. Strips and datapoints count from 1 here.

#include "history/taroxhisctrl.h"

#include "history/timewindow.h"
#include "platform/automation/automationexception.h"

namespace {

// More strips than a screen has room for (each needs a few dozen pixels) only
// cost memory and time.
constexpr std::int32_t kMaxStripCount = 100;

// The ids count up from 1 in declaration order, so a new entry belongs at the end; inserting one
// earlier moves the id of every entry after it.
enum : DISPID {
    DISPID_TIMESPAN = 1,
    DISPID_TIMESPANUNIT,
    DISPID_AUTOSCALE,
    DISPID_LEGEND,
    DISPID_SCALEMIN,
    DISPID_SCALEMAX,
    DISPID_HISTORY,
    DISPID_DISPLAYASTABLE,
    DISPID_SHOWXGRID,
    DISPID_SHOWYGRID,
    DISPID_SHOWTOOLBAR,
    DISPID_ENDTIME,
    DISPID_TIMERANGE,
    DISPID_STRIPCOUNT,
    DISPID_STRIPHEIGHT,
    DISPID_STRIPISDIGITAL,
    DISPID_STRIPLABEL,
    DISPID_STRIPMINVALUE,
    DISPID_STRIPMAXVALUE,
    DISPID_STRIPAUTOSCALE,
    DISPID_DATAPOINTCOUNT,
    DISPID_DATAPOINTNAME,
    DISPID_DATAPOINTPROPERTY,
    DISPID_DATAPOINTLABEL,
    DISPID_DATAPOINTSTRIP,
    DISPID_DATAPOINTCOLOR,
    DISPID_DATAPOINTLINETYPE,
    DISPID_DATAPOINTLINEWIDTH,
    DISPID_ONLINE,
    DISPID_RENDER,
    DISPID_SAVETOCSV,
};

// The toolbar's height while it is shown; ShowToolbar is read back as "height above zero", so 0 is
// the hidden state.
constexpr std::int16_t kToolBarHeight = 28;

}  // namespace

// Built once, on the first call, as a function-local static and shared by every control. Each
// entry binds a getter (and setter, if any) to an id and a name; DatapointCount, DatapointName and
// DatapointProperty have no setter. AboutBox, Font and BackColor use the platform's stock ids.
const DispatchMap<CTaroxHisCtrl>& CTaroxHisCtrl::dispatchMap()
{
    using C = CTaroxHisCtrl;
    static const auto map =
        DispatchMap<C>()
            .method<&C::AboutBox>(DISPID_ABOUTBOX, "AboutBox")
            .property<&C::GetFont, &C::SetFontProperty>(DISPID_FONT, "Font")
            .property<&C::GetBackColor, &C::SetBackColorProperty>(DISPID_BACKCOLOR, "BackColor")
            .property<&C::GetTimeSpan, &C::SetTimeSpan>(DISPID_TIMESPAN, "TimeSpan")
            .property<&C::GetTimeSpanUnit, &C::SetTimeSpanUnit>(DISPID_TIMESPANUNIT, "TimeSpanUnit")
            .property<&C::GetAutoScale, &C::SetAutoScale>(DISPID_AUTOSCALE, "AutoScale")
            .property<&C::GetLegend, &C::SetLegend>(DISPID_LEGEND, "Legend")
            .property<&C::GetScaleMin, &C::SetScaleMin>(DISPID_SCALEMIN, "ScaleMin")
            .property<&C::GetScaleMax, &C::SetScaleMax>(DISPID_SCALEMAX, "ScaleMax")
            .property<&C::GetHistory, &C::SetHistory>(DISPID_HISTORY, "History", DISPATTR_NONE)
            .property<&C::GetDisplayAsTable, &C::SetDisplayAsTableProperty>(DISPID_DISPLAYASTABLE, "DisplayAsTable")
            .property<&C::GetShowXGrid, &C::SetShowXGrid>(DISPID_SHOWXGRID, "ShowXGrid")
            .property<&C::GetShowYGrid, &C::SetShowYGrid>(DISPID_SHOWYGRID, "ShowYGrid")
            .property<&C::GetShowToolbar, &C::SetShowToolbar>(DISPID_SHOWTOOLBAR, "ShowToolbar")
            .property<&C::GetEndTime, &C::SetEndTime>(DISPID_ENDTIME, "EndTime")
            .property<&C::GetTimeRange, &C::SetTimeRangeProperty>(DISPID_TIMERANGE, "TimeRange")
            .property<&C::GetStripCount, &C::SetStripCount>(DISPID_STRIPCOUNT, "StripCount")
            .property<&C::GetStripHeight, &C::SetStripHeight>(DISPID_STRIPHEIGHT, "StripHeight")
            .property<&C::GetStripIsDigital, &C::SetStripIsDigital>(DISPID_STRIPISDIGITAL, "StripIsDigital")
            .property<&C::GetStripLabel, &C::SetStripLabel>(DISPID_STRIPLABEL, "StripLabel")
            .property<&C::GetStripMinValue, &C::SetStripMinValue>(DISPID_STRIPMINVALUE, "StripMinValue")
            .property<&C::GetStripMaxValue, &C::SetStripMaxValue>(DISPID_STRIPMAXVALUE, "StripMaxValue")
            .property<&C::GetStripAutoScale, &C::SetStripAutoScale>(DISPID_STRIPAUTOSCALE, "StripAutoScale")
            .property<&C::GetDatapointCount>(DISPID_DATAPOINTCOUNT, "DatapointCount")
            .property<&C::GetDatapointName>(DISPID_DATAPOINTNAME, "DatapointName")
            .property<&C::GetDatapointProperty>(DISPID_DATAPOINTPROPERTY, "DatapointProperty")
            .property<&C::GetDatapointLabel, &C::SetDatapointLabel>(DISPID_DATAPOINTLABEL, "DatapointLabel")
            .property<&C::GetDatapointStrip, &C::SetDatapointStrip>(DISPID_DATAPOINTSTRIP, "DatapointStrip")
            .property<&C::GetDatapointColor, &C::SetDatapointColor>(DISPID_DATAPOINTCOLOR, "DatapointColor")
            .property<&C::GetDatapointLineType, &C::SetDatapointLineType>(DISPID_DATAPOINTLINETYPE,
                                                                         "DatapointLineType")
            .property<&C::GetDatapointLineWidth, &C::SetDatapointLineWidth>(DISPID_DATAPOINTLINEWIDTH,
                                                                           "DatapointLineWidth")
            .property<&C::GetOnline, &C::SetOnline>(DISPID_ONLINE, "Online")
            .method<&C::Render>(DISPID_RENDER, "Render")
            .method<&C::SaveToCsv>(DISPID_SAVETOCSV, "SaveToCsv");
    return map;
}

// The chart is rebuilt only once it exists, so property writes made before it is built only mark
// the control modified and raise the notification. The rebuild happens first, then the modified
// flag, then the notification.
void CTaroxHisCtrl::changed(DISPID id, bool rebuild)
{
    if (rebuild && m_chart) BuildChart();
    setModifiedFlag();
    boundPropertyChanged(id);
}

// Turns the interface's 1-based strip number into a vector index: with 3 strips, strip 3 is
// m_strips[2], while 0 or 4 raises DISP_E_BADINDEX.
CStrip& CTaroxHisCtrl::stripAt(std::int16_t strip) const
{
    if (strip < 1 || static_cast<std::size_t>(strip) > m_strips.size()) throw AutomationException(DISP_E_BADINDEX);
    return *m_strips[static_cast<std::size_t>(strip - 1)];
}

// The same 1-based check and mapping for datapoints, over m_valueInfos.
const CTaroxHisCtrl::VALUE_INFO& CTaroxHisCtrl::valueInfoAt(std::int16_t index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > m_valueInfos.size()) throw AutomationException(DISP_E_BADINDEX);
    return *m_valueInfos[static_cast<std::size_t>(index - 1)];
}

// A write of the current value returns early: no rebuild, no modified flag, no notification.
template <class Field>
void CTaroxHisCtrl::setStripField(std::int16_t strip, Field CStrip::*field, const Field& value, DISPID id)
{
    CStrip& s = stripAt(strip);
    if (s.*field == value) return;
    s.*field = value;
    changed(id);
}

// FindAttributes runs with create set before the comparison, so even a write of the current value
// leaves the datapoint with a record. The value is cast to the field's type first and compared
// after the cast.
template <class Field, class Value>
void CTaroxHisCtrl::setAttribute(std::int16_t index, Field CAttributes::*field, Value value, DISPID id)
{
    const VALUE_INFO& info = valueInfoAt(index);
    CAttributes* a = FindAttributes(info.name, info.propId, true);
    if (a->*field == static_cast<Field>(value)) return;
    a->*field = static_cast<Field>(value);
    changed(id);
}

// FindAttributes is not const, hence the cast; with create false it makes no record, and callers
// treat a null result as "no record yet".
CAttributes* CTaroxHisCtrl::attributesOf(std::int16_t index) const
{
    const VALUE_INFO& info = valueInfoAt(index);
    return const_cast<CTaroxHisCtrl*>(this)->FindAttributes(info.name, info.propId, false);
}

// ---- time ----

void CTaroxHisCtrl::SetTimeSpan(std::int32_t value)
{
    // No comparison: writing the same span still recomputes the range and notifies. The range is
    // not rounded to a step. Example: 90 with unit 2 gives 90 × 60000 / 86400000 = 0.0625 days.
    // Units other than 0 (days), 2 (minutes) and 3 (seconds) count as hours. rebuild is false
    // here, so changed() does not rebuild the chart.
    m_timeSpan = value;
    SetTimeRange(spanOfTimeSpan(m_timeSpan, m_timeSpanUnit), false);
    changed(DISPID_TIMESPAN, false);
}

void CTaroxHisCtrl::SetTimeSpanUnit(std::int16_t value)
{
    // Recomputes the range from the stored TimeSpan under the new unit, just as SetTimeSpan does
    // under the stored unit.
    m_timeSpanUnit = value;
    SetTimeRange(spanOfTimeSpan(m_timeSpan, m_timeSpanUnit), false);
    changed(DISPID_TIMESPANUNIT, false);
}

// Fold::Later means a local time that occurs twice (the repeated autumn hour) is taken at its
// second occurrence. The range is kept and the end is rounded to the step. Only the notification
// is raised; changed() is not called, so the modified flag is not set.
void CTaroxHisCtrl::SetEndTime(AutomationDate value)
{
    // A window ends at the last instant the clock showed its end.
    SetTimeWindow(steadyDateOfLocal(value.value, Fold::Later), m_timeRange.value, true);
    boundPropertyChanged(DISPID_ENDTIME);
}

// The range is stored unrounded first, so that SetTimeWindow reads the new m_timeRange.value; it
// then rebuilds the window at the same end with rounding on.
void CTaroxHisCtrl::SetTimeRangeProperty(double value)
{
    if (value < 0) throw AutomationException(E_INVALIDARG, "TimeRange is a span of days, not negative");
    SetTimeRange(value, false);
    SetTimeWindow(m_endTime.value, m_timeRange.value, true);
    boundPropertyChanged(DISPID_TIMERANGE);
}

// In both directions the window is moved to end at now(), so leaving live mode leaves the window
// showing the latest span.
void CTaroxHisCtrl::SetOnline(bool value)
{
    if (value == m_online) return;
    m_online = value;
    SetTimeWindow(now(), m_timeRange.value, true);
    boundPropertyChanged(DISPID_ONLINE);
}

// ---- strip 1 shortcuts ----

bool CTaroxHisCtrl::GetAutoScale() const { return m_strips.empty() ? true : m_strips[0]->autoScale; }

// With no strips the write is dropped without notification. Otherwise there is no comparison, so
// every write rebuilds and notifies.
void CTaroxHisCtrl::SetAutoScale(bool value)
{
    if (m_strips.empty()) return;
    m_strips[0]->autoScale = value;
    changed(DISPID_AUTOSCALE);
}

// Without strips the strip-1 shortcuts read as auto-scale on, a minimum of 0.0 and a maximum of
// 100.0.
double CTaroxHisCtrl::GetScaleMin() const { return m_strips.empty() ? 0.0 : m_strips[0]->minValue; }

void CTaroxHisCtrl::SetScaleMin(double value)
{
    if (m_strips.empty()) return;
    m_strips[0]->minValue = value;
    changed(DISPID_SCALEMIN);
}

double CTaroxHisCtrl::GetScaleMax() const { return m_strips.empty() ? 100.0 : m_strips[0]->maxValue; }

void CTaroxHisCtrl::SetScaleMax(double value)
{
    if (m_strips.empty()) return;
    m_strips[0]->maxValue = value;
    changed(DISPID_SCALEMAX);
}

// ---- display switches ----

void CTaroxHisCtrl::SetLegend(bool value)
{
    // Like the grid switches below, there is no comparison: every write rebuilds the chart (if
    // built) and notifies.
    m_legend = value;
    changed(DISPID_LEGEND);
}

void CTaroxHisCtrl::SetShowXGrid(bool value)
{
    m_showXGrid = value;
    changed(DISPID_SHOWXGRID);
}

void CTaroxHisCtrl::SetShowYGrid(bool value)
{
    m_showYGrid = value;
    changed(DISPID_SHOWYGRID);
}

void CTaroxHisCtrl::SetShowToolbar(bool value)
{
    // Compared by visibility rather than by height, so showing an already shown toolbar changes
    // nothing.
    if (value == GetShowToolbar()) return;
    m_toolBarHeight = value ? kToolBarHeight : 0;
    changed(DISPID_SHOWTOOLBAR);
}

void CTaroxHisCtrl::SetDisplayAsTableProperty(bool value)
{
    // SetDisplayAsTable does the switch itself; this wrapper adds only the notification, not the
    // modified flag.
    SetDisplayAsTable(value);
    boundPropertyChanged(DISPID_DISPLAYASTABLE);
}

// ---- strips ----

void CTaroxHisCtrl::SetStripCount(std::int32_t value)
{
    // 0 to 100 inclusive; for example 101 raises "StripCount is 0 to 100, not 101".
    if (value < 0 || value > kMaxStripCount)
        throw AutomationException(E_INVALIDARG,
                                  "StripCount is 0 to " + std::to_string(kMaxStripCount) + ", not " + std::to_string(value));
    const auto count = static_cast<std::size_t>(value);
    // An unchanged count returns before notifying.
    if (count == m_strips.size()) return;
    while (m_strips.size() < count) m_strips.push_back(std::make_unique<CStrip>());
    // Growing is done by the loop above, which adds default strips, so resize only ever shrinks
    // here and destroys the strips past count. Datapoints assigned to a removed strip keep their
    // stripIndex.
    m_strips.resize(count);
    changed(DISPID_STRIPCOUNT);
}

std::int16_t CTaroxHisCtrl::GetStripHeight(std::int16_t strip) const
{
    const CStrip& s = stripAt(strip);
    // -1 is reported for an auto-height strip, whatever heightMm holds.
    return s.autoHeight ? -1 : static_cast<std::int16_t>(s.heightMm);
}

// Any negative value selects auto height and keeps heightMm for later. Example: a strip on auto
// with heightMm 40, set to 40, still counts as a change, because autoHeight flips to false.
void CTaroxHisCtrl::SetStripHeight(std::int16_t strip, std::int16_t value)
{
    CStrip& s = stripAt(strip);
    if (value < 0) {
        if (s.autoHeight) return;
        s.autoHeight = true;
    } else {
        if (!s.autoHeight && s.heightMm == value) return;
        s.autoHeight = false;
        s.heightMm = value;
    }
    changed(DISPID_STRIPHEIGHT);
}

bool CTaroxHisCtrl::GetStripIsDigital(std::int16_t strip) const { return stripAt(strip).isDigital; }

void CTaroxHisCtrl::SetStripIsDigital(std::int16_t strip, bool value)
{
    CStrip& s = stripAt(strip);
    if (s.isDigital == value) return;
    s.isDigital = value;
    // Turning digital on forces a fixed 0 to 1 scale with auto-scale off; turning it off leaves
    // the scale as it is.
    if (value) {
        s.autoScale = false;
        s.minValue = 0.0;
        s.maxValue = 1.0;
    }
    changed(DISPID_STRIPISDIGITAL);
}

std::string CTaroxHisCtrl::GetStripLabel(std::int16_t strip) const { return stripAt(strip).label; }

void CTaroxHisCtrl::SetStripLabel(std::int16_t strip, const std::string& value)
{
    setStripField(strip, &CStrip::label, value, DISPID_STRIPLABEL);
}

double CTaroxHisCtrl::GetStripMinValue(std::int16_t strip) const { return stripAt(strip).minValue; }

void CTaroxHisCtrl::SetStripMinValue(std::int16_t strip, double value)
{
    setStripField(strip, &CStrip::minValue, value, DISPID_STRIPMINVALUE);
}

double CTaroxHisCtrl::GetStripMaxValue(std::int16_t strip) const { return stripAt(strip).maxValue; }

void CTaroxHisCtrl::SetStripMaxValue(std::int16_t strip, double value)
{
    setStripField(strip, &CStrip::maxValue, value, DISPID_STRIPMAXVALUE);
}

bool CTaroxHisCtrl::GetStripAutoScale(std::int16_t strip) const { return stripAt(strip).autoScale; }

void CTaroxHisCtrl::SetStripAutoScale(std::int16_t strip, bool value)
{
    setStripField(strip, &CStrip::autoScale, value, DISPID_STRIPAUTOSCALE);
}

// ---- datapoints ----

std::string CTaroxHisCtrl::GetDatapointName(std::int16_t index) const { return valueInfoAt(index).name; }

std::string CTaroxHisCtrl::GetDatapointProperty(std::int16_t index) const
{
    const VALUE_INFO& info = valueInfoAt(index);
    if (!info.propertyName.empty()) return info.propertyName;
    // A name stored with the datapoint wins; otherwise it is derived from propId, with a zero
    // propId looked up as -3002.
    return PropertyNameOf(info.propId == 0 ? std::int16_t{-3002} : info.propId);
}

// With no record, the label is empty even for an existing datapoint. Otherwise it falls back from
// the record's label to the description text, then to the name.
std::string CTaroxHisCtrl::GetDatapointLabel(std::int16_t index) const
{
    const VALUE_INFO& info = valueInfoAt(index);
    const CAttributes* a = attributesOf(index);
    if (!a) return {};
    if (!a->label.empty()) return a->label;
    return info.text.empty() ? info.name : info.text;
}

void CTaroxHisCtrl::SetDatapointLabel(std::int16_t index, const std::string& value)
{
    setAttribute(index, &CAttributes::label, value, DISPID_DATAPOINTLABEL);
}

std::int32_t CTaroxHisCtrl::GetDatapointStrip(std::int16_t index) const
{
    const CAttributes* a = attributesOf(index);
    // Reported 1-based; 0 means no record, or a record not in any strip.
    return a && a->inStrip ? a->stripIndex + 1 : 0;
}

// valueInfoAt raises for a bad datapoint index before the strip number is checked. The range check
// comes before FindAttributes, so a rejected value creates no record. 0 takes the datapoint out of
// all strips; value 2 stores stripIndex 1.
void CTaroxHisCtrl::SetDatapointStrip(std::int16_t index, std::int32_t value)
{
    const VALUE_INFO& info = valueInfoAt(index);
    if (value < 0 || value > GetStripCount()) throw AutomationException(DISP_E_BADINDEX);
    CAttributes* a = FindAttributes(info.name, info.propId, true);
    if (value == 0) {
        if (!a->inStrip) return;
        a->inStrip = false;
    } else {
        const auto strip = static_cast<std::int16_t>(value - 1);
        if (a->inStrip && a->stripIndex == strip) return;
        a->inStrip = true;
        a->stripIndex = strip;
    }
    changed(DISPID_DATAPOINTSTRIP);
}

OleColor CTaroxHisCtrl::GetDatapointColor(std::int16_t index) const
{
    const CAttributes* a = attributesOf(index);
    // Without a record the colour, line type and line width below all read as 0.
    return {a ? a->color : 0};
}

void CTaroxHisCtrl::SetDatapointColor(std::int16_t index, OleColor value)
{
    // The OleColor's raw value is passed on; setAttribute casts it to the field's type.
    setAttribute(index, &CAttributes::color, value.value, DISPID_DATAPOINTCOLOR);
}

std::int16_t CTaroxHisCtrl::GetDatapointLineType(std::int16_t index) const
{
    const CAttributes* a = attributesOf(index);
    return static_cast<std::int16_t>(a ? a->lineType : 0);
}

void CTaroxHisCtrl::SetDatapointLineType(std::int16_t index, std::int16_t value)
{
    setAttribute(index, &CAttributes::lineType, value, DISPID_DATAPOINTLINETYPE);
}

std::int16_t CTaroxHisCtrl::GetDatapointLineWidth(std::int16_t index) const
{
    const CAttributes* a = attributesOf(index);
    return static_cast<std::int16_t>(a ? a->lineWidth : 0);
}

void CTaroxHisCtrl::SetDatapointLineWidth(std::int16_t index, std::int16_t value)
{
    setAttribute(index, &CAttributes::lineWidth, value, DISPID_DATAPOINTLINEWIDTH);
}


