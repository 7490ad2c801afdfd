// The control's window: the list view, the toolbar with the date picker, the
// layout and column fitting, the font, and what window destruction saves.

#include <QApplication>
#include <QDateEdit>
#include <QLocale>
#include <QStyle>

#include <array>
#include <cmath>

#include "alarmlist/columnwidths.h"
#include "alarmlist/listitems.h"
#include "alarmlist/macroexpansion.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/oledate.h"
#include "platform/framework/controlmoduleapp.h"
#include "platform/resources/resourcehandle.h"

namespace {

using B = ToolBarButton;
// Left to right; images of bitmap 5202: 0 all events, 1 active, 2 not
// acknowledged, 3 refresh, 4 filter row, 5 details, 6 save, 7 print.
constexpr std::array<ToolBarButton, 11> kButtons{{
    {CTaroxAlarmListCtrl::ID_FILTER_ALL, 0, B::Radio, true},
    {CTaroxAlarmListCtrl::ID_FILTER_ACTIVE, 1, B::Radio},
    {CTaroxAlarmListCtrl::ID_FILTER_UNACKNOWLEDGED, 2, B::Radio},
    {0, -1, B::Separator},
    {CTaroxAlarmListCtrl::ID_REFRESH, 3, B::Push},
    {CTaroxAlarmListCtrl::ID_FILTER_ROW, 4, B::Check},
    {0, -1, B::Separator},
    {CTaroxAlarmListCtrl::ID_DETAILS, 5, B::Push},
    {0, -1, B::Separator},
    {CTaroxAlarmListCtrl::ID_SAVE, 6, B::Push},
    {CTaroxAlarmListCtrl::ID_PRINT, 7, B::Push},
}};
constexpr std::uint32_t IDB_TOOLBAR = 5202;
// Each image in bitmap 5202 is this many pixels wide, and the image index in kButtons picks one of
// these strips.
constexpr int kImageWidth = 16;
// Profile section and entry under which onCreate reads the three column widths and onDestroy
// writes them back, in the text form of ColumnWidthsText.
constexpr const char* kProfileSection = "AlarmList";
constexpr const char* kColumnWidthsEntry = "ColumnWidths";

// A size of zero or less keeps QFont's default point size instead of being passed to
// setPointSizeF; the four style flags map one to one.
QFont toQFont(const FontDescription& d)
{
    QFont font(QString::fromStdString(d.name));
    if (d.size > 0) font.setPointSizeF(d.size);
    font.setBold(d.bold);
    font.setItalic(d.italic);
    font.setUnderline(d.underline);
    font.setStrikeOut(d.strikethrough);
    return font;
}

// This is taken from the application style. It reserves room for the drop-down button in the date
// picker's width, and for the vertical scroll bar when columns are fitted.
int scrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace

// The list is built first, and its columns are sized from the profile before the first layout, so
// FitColumns starts from the stored widths. The database is connected and events are read only
// after the window is laid out.
void CTaroxAlarmListCtrl::onCreate()
{
    // The callbacks capture this; onDestroy resets m_listItems before the control goes away.
    m_listItems = std::make_unique<AlarmListItems>(*this, window(),
                                                   FilterListNotifications{
                                                       [this](int, int, QPoint) { OnListClick(); },
                                                       [this] { OnListDoubleClick(); },
                                                       [this](int column) { OnColumnClick(column); },
                                                       [this] { UpdateToolBarState(); },
                                                       [this] { OnFilterChanged(); },
                                                   });
    m_list = m_listItems.get();
    ApplyFont();
    const ControlModuleApp* app = ControlModuleApp::current();
    // Without a current application the stored text is empty, so InitialColumnWidths gives columns
    // 1 and 2 the widths w and 3 w (for a positive w).
    const std::string stored = app ? app->profile().getString(kProfileSection, kColumnWidthsEntry, "") : std::string();
    const ColumnWidths widths = InitialColumnWidths(stored, TimeColumnWidth());
    for (int column = 0; column < 3; ++column) m_listItems->list()->setColumnWidth(column, widths[column]);
    // A toolbar height of 0 builds no toolbar even when m_toolBarVisible is set.
    if (m_toolBarVisible && m_toolBarHeight != 0) CreateToolBar();
    LayoutWindow(clientSize().width(), clientSize().height());
    ConnectDatabaseEvents();
    ReloadEvents();
}

void CTaroxAlarmListCtrl::onDestroy()
{
    // Database notifications and the read timer stop first, so nothing reaches the list while it
    // is torn down; the widths are saved while the list still exists.
    DisconnectDatabaseEvents();
    killTimer(TIMER_READ);
    if (CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr) {
        if (ControlModuleApp* app = ControlModuleApp::current()) {
            const ColumnWidths widths{list->columnWidth(0), list->columnWidth(1), list->columnWidth(2)};
            app->profile().writeString(kProfileSection, kColumnWidthsEntry, ColumnWidthsText(widths));
        }
    }
    DestroyToolBar();
    delete m_statusLine.data();
    // m_list may point at the items object, so it is cleared before that object is destroyed.
    if (m_list == m_listItems.get()) m_list = nullptr;
    m_listItems.reset();
    // The filter row goes with the list, and what was typed into it with the row.
    m_filter.reset();
}

void CTaroxAlarmListCtrl::CreateToolBar()
{
    // The toolbar gets width 0 here; LayoutWindow gives it the client width.
    m_toolBar = new ToolBar(window(), tarox::loadBitmap(IDB_TOOLBAR), kImageWidth, kButtons,
                            [this](unsigned id) { OnCommand(id); });
    m_toolBar->setProperty("windowId", kToolBarId);
    m_toolBar->setGeometry(0, 0, 0, m_toolBarHeight);
    m_datePicker = new QDateEdit(m_toolBar);
    m_datePicker->setProperty("windowId", kDatePickerId);
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // m_maximumAge days before now, floored to a whole day in DATE units, gives midnight of the
    // first shown day; e.g. now 45000.6 and age 7 give 44993.0.
    m_datePicker->setDate(dateToQDateTime(std::floor(now() - m_maximumAge)).date());
    m_datePicker->setFont(toQFont(font()));
    // The picker is the connection's context object, so the connection ends when DestroyToolBar
    // deletes the picker.
    QObject::connect(m_datePicker, &QDateEdit::dateChanged, m_datePicker, [this] { OnDateChanged(); });
    m_toolBar->show();
    m_datePicker->show();
    // This is skipped while the window has no size yet; onCreate lays out afterwards anyway.
    if (!clientSize().isEmpty()) LayoutWindow(clientSize().width(), clientSize().height());
}

void CTaroxAlarmListCtrl::DestroyToolBar()
{
    // The picker is the toolbar's child and is deleted before it; the layout is then redone for
    // the widgets that remain.
    delete m_datePicker.data();
    delete m_toolBar.data();
    if (hasWindow()) LayoutWindow(clientSize().width(), clientSize().height());
}

void CTaroxAlarmListCtrl::SetToolBarVisible(bool value)
{
    // The property is stored and reported even without a window. The toolbar is built or removed
    // only when a window exists and its presence differs from value.
    m_toolBarVisible = value;
    changed(0);
    if (!hasWindow()) return;
    if (value && !m_toolBar)
        CreateToolBar();
    else if (!value && m_toolBar)
        DestroyToolBar();
}

void CTaroxAlarmListCtrl::onSize(int width, int height) { LayoutWindow(width, height); }

void CTaroxAlarmListCtrl::LayoutWindow(int cx, int cy)
{
    // The window is stacked from the top: the toolbar row, then the status line at its height for
    // cx if it is shown, then the list in whatever height remains.
    const int h = m_toolBar ? m_toolBarHeight : 0;
    if (m_toolBar) m_toolBar->setGeometry(0, 0, cx, h);
    if (m_datePicker) {
        const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        constexpr int kBorder = 1;
        // The picker is the width of today's short date plus both borders, a 10-pixel margin and a
        // scroll-bar width for the button. E.g. text 70 and scroll bar 17 give 99; it sits 2
        // pixels from the right edge, the top and the bottom.
        const int d = m_datePicker->fontMetrics().horizontalAdvance(today) + 2 * kBorder + 10 + scrollBarWidth();
        m_datePicker->setGeometry(cx - d - 2, 2, d, h - 4);
    }
    int top = h;
    if (m_statusLine && m_statusLine->isVisibleTo(window())) {
        const int height = m_statusLine->heightForWidth(cx);
        m_statusLine->setGeometry(0, top, cx, height);
        top += height;
    }
    if (CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr) {
        list->setGeometry(0, top, cx, cy - top);
        FitColumns(cx);
    }
}

int CTaroxAlarmListCtrl::TimeColumnWidth() const
{
    // The widest time rather than the present one, whose hour or day may have a digit less.
    const CFilterListCtrl& list = *m_listItems->list();
    // m_listItems must hold a list here, since nothing checks it for null.
    const int year = dateToQDateTime(now()).date().year();
    const std::string widest = WidestTimeText(m_timeFormat, year, [&list](const std::string& text) {
        return list.stringWidth(QString::fromStdString(text));
    });
    return list.cellWidth(0, QString::fromStdString(widest));
}

void CTaroxAlarmListCtrl::RedrawItems(bool timeFormatChanged)
{
    CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr;
    if (!list) return;
    // Only a change of time format resizes column 0 to the widest time of the new format and
    // refits the other columns; every call refreshes the model's items.
    if (timeFormatChanged) {
        list->setColumnWidth(0, TimeColumnWidth());
        FitColumns(clientSize().width());
    }
    list->listModel().refreshItems();
}

void CTaroxAlarmListCtrl::FitColumns(int cx)
{
    CFilterListCtrl* list = m_listItems->list();
    const ColumnWidths widths{list->columnWidth(0), list->columnWidth(1), list->columnWidth(2)};
    // When the window is too narrow, FitColumnWidths returns nothing and the columns keep their
    // widths.
    if (const auto fitted = FitColumnWidths(widths, cx - scrollBarWidth(), TimeColumnWidth()))
        for (int column = 0; column < 3; ++column) list->setColumnWidth(column, (*fitted)[column]);
}

void CTaroxAlarmListCtrl::ApplyFont()
{
    if (!m_listItems || !m_listItems->list()) return;
    const QFont qfont = toQFont(font());
    m_listItems->list()->applyFont(qfont);
    // The picker's font changes as well, so the relayout below recomputes its width.
    if (m_datePicker) m_datePicker->setFont(qfont);
    LayoutWindow(clientSize().width(), clientSize().height());
    invalidateControl();
}

void CTaroxAlarmListCtrl::onFontChanged() { ApplyFont(); }

void CTaroxAlarmListCtrl::OnDateChanged()
{
    const QDate picked = m_datePicker ? m_datePicker->date() : QDate();
    if (!picked.isValid()) return;
    // This is the age in whole days from the picked date's midnight to now; e.g. now 45000.6 and
    // picked 44993.0 give floor(7.6) = 7. An unchanged age posts nothing.
    const double m = std::floor(now() - qDateTimeToDate(QDateTime(picked, QTime(0, 0))));
    if (m == m_maximumAge) return;
    // Set directly: the picker changes the view, not the stored configuration.
    m_maximumAge = m;
    // The refresh is posted rather than run inside the picker's signal; OnCommand treats
    // WM_APP_REFRESH like the refresh button.
    postCommand(WM_APP_REFRESH);
}
