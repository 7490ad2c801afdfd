#pragma once
// The history (trend) control: plots datapoint values over a time window in
// stacked strips, live or historic.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/interfaces.h"
#include "history/attributes.h"
#include "history/chart/cdisplay.h"
#include "history/strip.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "platform/automation/instant.h"
#include "platform/chart/chart.h"
#include "platform/chart/compounddisplay.h"
#include "platform/chart/legend.h"
#include "platform/chart/message.h"
#include "platform/framework/olecontrol.h"
#include "platform/framework/persistfileimpl.h"
#include "platform/widgets/popupcalendar.h"
#include "platform/widgets/toolbar.h"

#include <QLabel>
#include <QPointer>

class CTableView;
class PrintContext;
struct StripLayout;

class CTaroxHisCtrl final : public ComObject<DispatchImpl<CTaroxHisCtrl>, OleControl> {
public:
    struct VALUE_INFO {
        std::string name;          // datapoint name
        std::string text;          // datapoint description
        std::string propertyName;  // may be empty: derived from propId
        std::int16_t propId = 0;
        std::int32_t valueType = 1;
    };

    // Timer and command ids.
    static constexpr unsigned TIMER_UPDATE = 1;
    static constexpr unsigned TIMER_HOVER = 2;
    enum Command : unsigned {
        ID_SETTINGS = 38200,
        ID_PRINT = 38201,
        ID_PAGE_BACK = 38202,
        ID_PAGE_FORWARD = 38203,
        ID_TIME_SECTION = 38204,
        ID_LIVE = 38205,
        ID_ZOOM_IN = 38206,
        ID_ZOOM_OUT = 38207,
        ID_CHART_VIEW = 38208,
        ID_TABLE_VIEW = 38209,
    };
    // A time or span with the validity flag of the platform's date types.
    struct TimeValue {
        double value = 0.0;
        bool valid = true;
    };

    static constexpr std::uint32_t IDB_TOOLBAR = 5201;
    static constexpr std::uint32_t IDR_CONTEXTMENU = 5220;
    static constexpr int kToolBarId = 1000;

    // What the settings dialog edits; the module gives the dialog that shows it.
    struct SettingsValues {
        std::uint32_t refreshInterval = 0;
        TimeValue from;
        TimeValue to;
        bool table = false;
        bool online = true;
        float samplingInterval = 0.0f;
    };
    // Fills and runs the settings dialog; true when the user confirmed a change.
    using SettingsDialog = std::function<bool(SettingsValues&)>;
    static SettingsDialog& settingsDialog();

    CTaroxHisCtrl();
    ~CTaroxHisCtrl() override;

    static const DispatchMap<CTaroxHisCtrl>& dispatchMap();

    // A new control without stored properties: the window takes the length
    // of TimeSpan and TimeSpanUnit, rounded to whole steps, as loading does.
    void InitNew();
    // The persisted properties, saved or loaded (format version 1.12; 1.4 to 1.12 are read).
    void DoPropExchange(PropExchange& px) override;

    // The display, strips and datapoints pages, then the stock colour page.
    std::vector<CLSID> propertyPages() const override;

    // ---- automation interface (indexes count from 1) ----
    std::int32_t GetTimeSpan() const { return m_timeSpan; }
    void SetTimeSpan(std::int32_t value);
    std::int16_t GetTimeSpanUnit() const { return m_timeSpanUnit; }
    void SetTimeSpanUnit(std::int16_t value);
    bool GetAutoScale() const;
    void SetAutoScale(bool value);
    bool GetLegend() const { return m_legend; }
    void SetLegend(bool value);
    double GetScaleMin() const;
    void SetScaleMin(double value);
    double GetScaleMax() const;
    void SetScaleMax(double value);
    ComPtr<IDispatch> GetHistory() const;
    void SetHistory(const ComPtr<IDispatch>& value);
    bool GetDisplayAsTable() const { return m_displayAsTable; }
    void SetDisplayAsTableProperty(bool value);
    bool GetShowXGrid() const { return m_showXGrid; }
    void SetShowXGrid(bool value);
    bool GetShowYGrid() const { return m_showYGrid; }
    void SetShowYGrid(bool value);
    bool GetShowToolbar() const { return m_toolBarHeight > 0; }
    void SetShowToolbar(bool value);
    AutomationDate GetEndTime() const { return {localDateOfSteady(m_endTime.value)}; }
    void SetEndTime(AutomationDate value);
    double GetTimeRange() const { return m_timeRange.value; }
    void SetTimeRangeProperty(double value);
    std::int32_t GetStripCount() const { return static_cast<std::int32_t>(m_strips.size()); }
    void SetStripCount(std::int32_t value);
    std::int16_t GetStripHeight(std::int16_t strip) const;
    void SetStripHeight(std::int16_t strip, std::int16_t value);
    bool GetStripIsDigital(std::int16_t strip) const;
    void SetStripIsDigital(std::int16_t strip, bool value);
    std::string GetStripLabel(std::int16_t strip) const;
    void SetStripLabel(std::int16_t strip, const std::string& value);
    double GetStripMinValue(std::int16_t strip) const;
    void SetStripMinValue(std::int16_t strip, double value);
    double GetStripMaxValue(std::int16_t strip) const;
    void SetStripMaxValue(std::int16_t strip, double value);
    bool GetStripAutoScale(std::int16_t strip) const;
    void SetStripAutoScale(std::int16_t strip, bool value);
    std::int32_t GetDatapointCount() const { return static_cast<std::int32_t>(m_valueInfos.size()); }
    std::string GetDatapointName(std::int16_t index) const;
    std::string GetDatapointProperty(std::int16_t index) const;
    std::string GetDatapointLabel(std::int16_t index) const;
    void SetDatapointLabel(std::int16_t index, const std::string& value);
    std::int32_t GetDatapointStrip(std::int16_t index) const;
    void SetDatapointStrip(std::int16_t index, std::int32_t value);
    OleColor GetDatapointColor(std::int16_t index) const;
    void SetDatapointColor(std::int16_t index, OleColor value);
    std::int16_t GetDatapointLineType(std::int16_t index) const;
    void SetDatapointLineType(std::int16_t index, std::int16_t value);
    std::int16_t GetDatapointLineWidth(std::int16_t index) const;
    void SetDatapointLineWidth(std::int16_t index, std::int16_t value);
    bool GetOnline() const { return m_online; }
    void SetOnline(bool value);
    void Render(std::int32_t dc, AutomationDate end, double range, std::int32_t x, std::int32_t y, std::int32_t cx,
                std::int32_t cy);
    void SaveToCsv(const std::string& file, AutomationDate end, double range);
    void AboutBox();
    OleColor GetBackColor() const { return {backColor()}; }
    void SetBackColorProperty(OleColor value) { setBackColor(value.value); }
    ComPtr<IDispatch> GetFont() { return fontObject(); }
    void SetFontProperty(const ComPtr<IDispatch>& font) { setFontObject(font); }

    // ---- operations on the model ----
    CAttributes* FindAttributes(const std::string& name, std::int16_t propId, bool create);
    CAttributes* EnsureAttributes(const VALUE_INFO& info);
    void RemoveAttributes(const std::string& name, std::int16_t propId);
    // Displayed datapoints whose strip exists; those of a removed strip keep
    // their strip index and are drawn again once the strip is back.
    bool isDrawn(const CAttributes* attributes) const;
    void CountDisplayed();
    void AssignSeriesIndexes(std::vector<std::int16_t>& firstOfStrip);
    VALUE_INFO* ValueInfoOfSeries(int series);
    void ClearDatapoints();
    static std::string PropertyNameOf(std::int16_t propId);
    void ReleaseChart();
    void ReleaseHistory();
    void BuildChart();
    // Places every strip frame, plot and the legend for one paint of the chart rectangle into dc.
    void LayoutStrips(const RECT& chartRect, DeviceContext& dc);
    // Paints the control into dc within bounds (the invalid rectangle is not used).
    void OnDraw(DeviceContext& dc, const RECT& bounds, const RECT& invalid) override;
    // What the plot area says over (or in place of) the curves, empty when
    // nothing needs saying: that the window could not be read, that a live
    // window has had no new value for three sampling intervals (30 s at
    // least), or that the window holds no data. Every paint of the chart,
    // on screen, into an image or PDF and on paper, shows it.
    std::string PlotMessage() const;

    // ---- data (datapoint loading and value retrieval) ----
    void LoadDatapointsFromHistory();
    void LoadDatapointsFromDatabase(IDispatch& record);
    void PrepareSeries();
    void FetchValues();
    void AddSample(const CAttributes& attributes, DATE time, double value, const std::string& text, bool null);
    void TrackStripRange(int strip, double value);
    void TrimSeries(const CAttributes& attributes, DATE cutoff);

    // ---- time window ----
    void SetTimeRange(double span, bool rounding);
    DATE RoundToStep(DATE time) const;
    void SetTimeWindow(DATE end, double range, bool rounding);
    // Toolbar and menu commands; true when the id is one of the control's.
    bool OnCommand(unsigned id) override;

    // ---- window ----
    // Enables and checks the toolbar's buttons by the control's state.
    void UpdateToolBarState();
    // Switches between chart and table; also the DisplayAsTable property's write.
    void SetDisplayAsTable(bool table);
    // Prints the chart on one page, or the table over as many as it needs,
    // on the printer the user chooses (or the file printing is set up for).
    void Print();
    // Shows the value of the drawn sample under the mouse in the value tooltip.
    void ShowValueTip(const ChartHit& hit);
    // Hides the value tooltip, which names a sample where the mouse was.
    void HideValueTip();
    // The text of the value tooltip for a drawn sample: " (time, value) ".
    std::string ValueTipText(const ChartHit& hit) const;

    // The current time on the steady clock, which every time of the window,
    // the axis and the series is kept on: it runs on through both clock
    // changes, so the repeated autumn hour is drawn once per pass. Tests and
    // benchmarks replace the clock with one of local times.
    DATE now() const;
    void setClock(std::function<DATE()> clock) { m_clock = std::move(clock); }

    // ---- state (members as the behaviour texts name them) ----
    std::int32_t m_timeSpan = 1;
    std::int16_t m_timeSpanUnit = 1;
    bool m_legend = true;
    bool m_showXGrid = false;
    bool m_showYGrid = false;
    bool m_displayAsTable = false;
    std::vector<std::unique_ptr<CStrip>> m_strips;
    std::vector<std::unique_ptr<CAttributes>> m_attributes;
    std::int32_t m_toolBarHeight = 28;

    bool m_online = true;
    TimeValue m_endTime;
    TimeValue m_timeRange;
    TimeValue m_step;
    std::int32_t m_updateInterval = 10;
    DATE m_lastSampleTime = 0.0;
    bool m_fetchBusy = false;
    // Why the last fetch failed; none after a fetch that worked.
    std::optional<AutomationException> m_fetchError;
    bool m_placeholders = false;
    bool m_updateTimerOn = false;

    ComPtr<IHistory> m_history;
    std::int32_t m_sampleInterval = -1;
    std::vector<std::unique_ptr<VALUE_INFO>> m_valueInfos;
    std::int32_t m_displayedCount = 0;

    std::unique_ptr<Chart> m_chart;
    ChartComponent* m_background = nullptr;
    ChartDateScale* m_timeAxis = nullptr;
    ChartLegend* m_legendBox = nullptr;
    ChartMessage* m_plotMessage = nullptr;  // over the plots, drawn last
    bool m_designSampleDone = false;  // the design-time sample was made, or a History object was assigned
    ChartTextLabel* m_title = nullptr;
    std::vector<ChartCompoundDisplay*> m_compoundDisplays;
    std::vector<CDisplay*> m_displays;

    QPointer<ToolBar> m_toolBar;
    std::unique_ptr<CTableView> m_tableView;
    QPointer<QLabel> m_valueTip;
    QPointer<PopupCalendar> m_calendar;
    bool m_hoverTimerOn = false;
    QPoint m_lastMousePoint{-1, -1};

protected:
    // Hosts load and save the persisted properties through IPersistFile.
    void* queryExtra(REFIID riid) override;

    void onCreate() override;
    void onDestroy() override;
    void onTimer(unsigned id) override;
    void onSize(int width, int height) override;
    void onMouseMove(QPoint client) override;
    void onMouseGone() override { HideValueTip(); }
    void onContextMenu(QPoint screen) override;
    void onFontChanged() override;
    void onBackColorChanged() override;

private:
    CStrip& stripAt(std::int16_t strip) const;                 // interface index from 1; bad index raises
    const VALUE_INFO& valueInfoAt(std::int16_t index) const;   // interface index from 1; bad index raises
    CAttributes* attributesOf(std::int16_t index) const;       // the record of a datapoint, if any
    // A strip setter: changes the field only when the value differs.
    template <class Field>
    void setStripField(std::int16_t strip, Field CStrip::*field, const Field& value, DISPID id);
    // A datapoint setter: finds or makes the record, and changes the field only when the value differs.
    template <class Field, class Value>
    void setAttribute(std::int16_t index, Field CAttributes::*field, Value value, DISPID id);
    // After a property write: rebuild the chart if it exists, mark modified, notify.
    void changed(DISPID id, bool rebuild = true);
    void readUpdateInterval();
    // Parts of the property exchange.
    void exchangeProperties(PropExchange& px, std::uint32_t version);
    void exchangeStrips(PropExchange& px, std::uint16_t blobAbove, bool apply);
    void exchangeAttributes(PropExchange& px, std::uint32_t version);
    void correctLoadedAttributes(std::uint32_t version);
    // The series' two data groups.
    ChartDataGroup& timeGroup(int series);
    ChartDataGroup& valueGroup(int series);
    void setDisplaysTimeRange();
    // The time scale's step, range and label format for the current window.
    void configureTimeAxis();
    // The red "Sample" curve a control without a History object shows.
    void MakeDesignSample();
    // The rules of AddSample and TrackStripRange once the strip and groups are known.
    static void appendSample(ChartDataGroup& times, ChartDataGroup& values, const CStrip& strip, DATE time,
                             double value, std::string_view text, bool null);
    static void trackRange(CStrip& strip, ChartDisplay& display, double value);
    // The steps of FetchValues over the samples one fetch brought.
    struct FetchColumn;
    struct FetchedSamples;
    // The bounds of the next fetch; an empty bound is an empty Variant.
    void fetchBounds(Variant& upper, Variant& lower) const;
    // The rows of the history's arrays later than the newest sample held and
    // the columns of the drawn datapoints; m_lastSampleTime moves to the newest row.
    FetchedSamples newSamples(const Variant& times, const Variant& values, DATE lower);
    // Removes the placeholder point of every series, if the series hold them.
    void dropPlaceholders();
    // Takes one cell into its series, widening an auto-scaled strip's range.
    static void ingestSample(const FetchedSamples& samples, const FetchColumn& column, std::size_t row);
    // Live: sample by sample in time order, moving the window and trimming every series.
    void ingestLive(const FetchedSamples& samples, bool& changed);
    // Historic: in blocks of rows, series by series.
    static void ingestHistoric(const FetchedSamples& samples, bool& changed);
    void pageBack();
    void pageForward();
    void toggleLive();
    void zoom(double factor);
    void openSettings();
    // The print job's name: the history object's name, at most 31 characters.
    std::string documentName() const;
    // The chart laid out for the page, half an inch inside the printable area, drawn without fills.
    void printChartPage(PrintContext& dc);
    // Gives the strip frames, plots and legend the rectangles of a layout,
    // and the plot message the area of all plots and its present text.
    void placeComponents(const StripLayout& layout);
    // Whether a drawn series has a sample with a value in the time window.
    bool windowHasValues() const;
    // The widest value band the strips' value axes need on dc with the plot
    // heights of layout (their labels depend on the heights).
    int valueAxisWidth(DeviceContext& dc, const StripLayout& layout);
    void openCalendar();
    // The calendar ended with a day chosen (0x602) or without (0x603).
    void calendarClosed(unsigned message);
    // The table window over the client area above the toolbar.
    void createTableWindow();
    void hoverTimer();

    std::function<DATE()> m_clock;
    PersistFileImpl m_persistFile;
};
