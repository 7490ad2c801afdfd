// Which events the list window shows and in which order: the state filter
// with its per-datapoint trimming, the filter row, the sort order and the
// column headings, against a real process database.

#include "alarmlistwindowtest.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "alarmlist/sortorder.h"

using Ids = std::vector<std::u16string>;

namespace {

const Variant i16(std::int16_t v) { return Variant(v); }

}  // namespace

// Datapoint 1, oldest first: came, went, came, acknowledged (newest first: Q, A, N, A).
class TrimmingTest : public AlarmListWindowTest {
protected:
    TrimmingTest()
    {
        came1 = addEvent(50, 1, 1, u'A');
        went = addEvent(40, 1, 0, u'N');
        came2 = addEvent(30, 1, 1, u'A');
        ack = addEvent(20, 1, 1, u'Q', EVENT_Acknowledgement);
        other = addEvent(45, 2, -1, u'A');
    }
    std::u16string came1, went, came2, ack, other;
};

TEST_F(TrimmingTest, StateFiltersKeepADatapointsEventsBackToItsLatestComingAlarm)
{
    create();
    struct Case {
        std::int16_t filter;
        Ids expected;  // newest first
    };
    const Case cases[] = {
        {0, {ack, came2, went, other, came1}},
        {1, {ack, came2, other}},
        {2, {other}},  // datapoint 1's present state is Q
        {7, {ack, came2, other}},  // no state condition; trimming as for 1
    };
    for (const Case& c : cases) {
        put(u"AlarmStateFilter", i16(c.filter));
        EXPECT_EQ(shown(), c.expected) << c.filter;
        ASSERT_EQ(model().rowCount(), static_cast<int>(c.expected.size()));
    }

    // The alarm goes: datapoint 1 disappears under the state filters, live and after a rebuild.
    put(u"AlarmStateFilter", i16(1));
    const auto gone = addEvent(10, 1, 0, u'N');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(shown(), Ids{other});
    ctrl->Refresh();
    EXPECT_EQ(shown(), Ids{other});
    put(u"AlarmStateFilter", i16(0));
    EXPECT_EQ(shown().front(), gone);
}

// The list as the plain procedure makes it: each event inserted before the
// first greater item or older equal one, judged by the state of its
// datapoint's newest held event (found by a walk), then the datapoint's items
// walked from the top.
class PlainList {
public:
    explicit PlainList(const CTaroxAlarmListCtrl& c) : c_(c) {}

    void filterAndInsert(const AlarmListEvent& e)
    {
        const std::int16_t f = c_.m_alarmStateFilter;
        std::uint16_t letter = 0;
        for (auto held = c_.m_events.end(); held != c_.m_events.begin();)
            if ((--held)->datapointId == e.datapointId) {
                letter = held->alarmState;
                break;
            }
        bool passes = !((f == 1 && letter != u'A' && letter != u'Q') || (f == 2 && letter != u'A'));
        if (passes && c_.m_filter) passes = c_.m_filter->Matches(e);
        if (passes) {
            auto at = items.begin();
            for (; at != items.end(); ++at) {
                const int order = CompareEvents(*at, e, c_.m_sortColumn, c_.m_sortAscending);
                if (order > 0 || (order == 0 && at->id < e.id)) break;
            }
            items.insert(at, e);
        }
        if (f == 0) return;
        bool remove = letter == u'N' || (f == 2 && letter == u'Q');
        for (auto item = items.begin(); item != items.end();) {
            if (item->datapointId != e.datapointId) {
                ++item;
            } else if (remove) {
                item = items.erase(item);
            } else {
                remove = item->kind == EVENT_AlarmValueChange && item->alarmValue != 0;
                ++item;
            }
        }
    }
    void rebuild()
    {
        items.clear();
        for (auto e = c_.m_events.end(); e != c_.m_events.begin();) filterAndInsert(*--e);
    }
    Ids ids() const
    {
        Ids result;
        for (const auto& item : items) result.emplace_back(item.id.view());
        return result;
    }

    std::vector<AlarmListEvent> items;

private:
    const CTaroxAlarmListCtrl& c_;
};

TEST_F(TrimmingTest, LiveInsertionsAndRebuildsShowWhatThePlainProcedureShows)
{
    struct Case {
        std::int16_t filter, column;
        bool ascending;
    };
    const Case cases[] = {{1, 0, false}, {1, 1, true}, {0, 2, true}, {2, 0, true}, {1, 5, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.column << " " << c.ascending);
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& conn) { conn.exec("DELETE FROM AlarmEvent"); });
        create();
        put(u"AlarmStateFilter", i16(c.filter));
        put(u"SortColumn", i16(c.column));
        put(u"SortAscending", Variant(c.ascending));
        PlainList plain(*ctrl);
        const std::tuple<double, std::int32_t, std::int32_t, char16_t, std::int16_t> events[] = {
            {50, 1, 1, u'A', 258}, {48, 2, -1, u'A', 258}, {40, 1, 0, u'N', 258}, {35, 2, -1, u'Q', 259},
            {30, 1, 1, u'A', 258}, {25, 3, 1, u'A', 258},  {20, 1, 1, u'Q', 259}, {15, 3, 0, u'N', 258},
            {12, 2, -1, u'A', 258}, {8, 4, 1, u'A', 258}};
        for (const auto& [ago, dp, value, state, kind] : events) {
            addEvent(ago, dp, value, state, kind);
            ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
            plain.filterAndInsert(ctrl->m_events.back());
            ASSERT_EQ(shown(), plain.ids()) << "after the event " << ago << " minutes ago";
        }
        ctrl->listItems()->RebuildView();
        plain.rebuild();
        EXPECT_EQ(shown(), plain.ids()) << "rebuilt";
        EXPECT_EQ(model().rowCount(), static_cast<int>(shown().size()));
    }
}

TEST_F(TrimmingTest, TrimmingFollowsTheDisplayOrder)
{
    create();
    // By the event column, ascending: Gegangen, Gekommen (newer), Gekommen, Quittiert ...
    put(u"SortColumn", i16(1));
    put(u"SortAscending", Variant(true));
    EXPECT_EQ(shown(), (Ids{came2, other, ack})) << "a sort change does not trim again";
    ctrl->Refresh();
    // Equal texts keep the order of the held events, newest identifier first (the
    // other datapoint's event was added last).
    EXPECT_EQ(shown(), (Ids{went, other, came2}))
        << "below the datapoint's first coming alarm in this order: the older one and the acknowledgement";
}

TEST_F(TrimmingTest, ALiveEventIsInsertedAsARowAndKeepsTheSelection)
{
    create();
    put(u"AlarmStateFilter", i16(0));
    list().selectRow(1);
    ASSERT_EQ(get(u"SelectedAlarmEventID"), Variant(came2));
    QObject scope;
    int resets = 0, inserts = 0;
    QObject::connect(&model(), &QAbstractItemModel::modelReset, &scope, [&] { ++resets; });
    QObject::connect(&model(), &QAbstractItemModel::rowsInserted, &scope, [&] { ++inserts; });
    const auto newest = addEvent(5, 3, 1, u'A');
    ctrl->onTimer(CTaroxAlarmListCtrl::TIMER_READ);
    EXPECT_EQ(shown().front(), newest);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(get(u"SelectedAlarmEventID"), Variant(came2)) << "the selection stays on its event";
    EXPECT_EQ(list().currentIndex().row(), 2);
}

// A change of the alarm group reloads and rebuilds the list; the read 200 ms
// after a datapoint's alarm changed then brings the datapoint's current alarm.
// Where that orders equal to the alarm shown before (in the same second, or
// sorted by text, where all items of a datapoint are equal), it goes above it,
// as a rebuild puts it, so "not acknowledged" shows the current alarm and not
// the older one, without switching the filter.
TEST_F(AlarmListWindowTest, AfterAGroupChangeTheReadAfterANotificationShowsTheCurrentAlarm)
{
    procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
        procdb::addAlarmGroup(c, "Boiler", "Kessel");
        c.exec("UPDATE Datapoint SET AlarmGroup = 'Boiler' WHERE DatapointID <= 2");
    });
    struct Case {
        const char* order;
        std::int16_t column;
        bool ascending;
        double minutesAgo;  // of the current alarm; the older one came 10 minutes ago
    };
    const Case cases[] = {{"by time, in the same second", 0, false, 10}, {"by text", 2, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& conn) { conn.exec("DELETE FROM AlarmEvent"); });
        const auto older = addEvent(10, 1, 1, u'A');
        addEvent(20, 3, 1, u'A');  // outside the group
        create();
        put(u"AlarmStateFilter", i16(2));
        put(u"SortColumn", i16(c.column));
        put(u"SortAscending", Variant(c.ascending));
        put(u"AlarmGroup", Variant(u"Boiler"));
        ASSERT_EQ(shown(), Ids{older});

        const auto current = addEvent(c.minutesAgo, 1, -1, u'A');
        const procdb::PropertyChange change{PROP_AlarmValue, 1};
        database->announce({&change, 1});
        QElapsedTimer waited;
        waited.start();
        while (ctrl->m_events.size() < 2 && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(ctrl->m_events.size(), 2u) << "the read after the notification";
        EXPECT_EQ(shown(), Ids{current});
        put(u"AlarmStateFilter", i16(2));
        EXPECT_EQ(shown(), Ids{current}) << "rebuilt";
    }
}

TEST_F(AlarmListWindowTest, TheFilterRowMatchesTextsWithoutRegardToLetterCase)
{
    addEvent(40, 1, 1, u'A');
    addEvent(30, 2, 1, u'A');
    addEvent(20, 3, 1, u'A');
    const auto valve = addEvent(10, 4, 1, u'A');
    create();
    put(u"AlarmStateFilter", i16(0));
    EXPECT_FALSE(get(u"FilterRowVisible").boolVal());
    put(u"FilterRowVisible", Variant(true));
    ASSERT_TRUE(get(u"FilterRowVisible").boolVal());

    typeFilter(2, "err");
    EXPECT_EQ(shown().size(), 3u) << "ERR, Err and err";
    for (int row = 0; row < 3; ++row) EXPECT_NE(cell(row, 2), "Ventil");
    typeFilter(2, "VENT");
    EXPECT_EQ(shown(), Ids{valve});

    // An empty event column is hidden by any event filter.
    typeFilter(2, "");
    put(u"EventFormat", Variant(u""), {i16(2)});
    typeFilter(1, "g");
    EXPECT_TRUE(shown().empty());
    typeFilter(1, "");
    EXPECT_EQ(shown().size(), 4u) << "all filters empty: no criteria";
    EXPECT_EQ(ctrl->m_filter, nullptr);

    // Hiding the row drops the criteria and shows everything again.
    typeFilter(2, "pumpe");
    EXPECT_EQ(shown().size(), 1u);
    put(u"FilterRowVisible", Variant(false));
    EXPECT_EQ(ctrl->m_filter, nullptr);
    EXPECT_EQ(shown().size(), 4u);
}

TEST_F(AlarmListWindowTest, TheHeadingMakesRoomForTheFilterRowAtOnce)
{
    create();
    ctrl->window()->show();
    FilterHeader& header = list().header();
    const int labels = header.height();
    // Where the rows start: right below the heading, whatever its height.
    const auto rowsStartBelowTheHeading = [&] {
        return list().viewport()->geometry().top() == header.geometry().bottom() + 1;
    };
    ASSERT_TRUE(rowsStartBelowTheHeading());

    ctrl->OnCommand(CTaroxAlarmListCtrl::ID_FILTER_ROW);  // no resize follows
    ASSERT_TRUE(get(u"FilterRowVisible").boolVal());
    const QLineEdit* editor = header.filterEditor(0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(header.height(), header.sizeHint().height());
    EXPECT_EQ(header.height(), labels + editor->sizeHint().height());
    EXPECT_EQ(editor->geometry(), QRect(0, labels, list().columnWidth(0), editor->sizeHint().height()));
    EXPECT_TRUE(rowsStartBelowTheHeading());

    ctrl->OnCommand(CTaroxAlarmListCtrl::ID_FILTER_ROW);
    ASSERT_FALSE(get(u"FilterRowVisible").boolVal());
    EXPECT_EQ(header.height(), labels) << "no empty room is left";
    EXPECT_TRUE(rowsStartBelowTheHeading());
}

TEST_F(AlarmListWindowTest, TheTimeFilterKeepsTheFormatItWasTypedUnder)
{
    addEvent(60, 1, 1, u'A');  // 09:30
    addEvent(10, 2, 1, u'A');  // 10:20
    create();
    ctrl->SetTimeFormat("hh:nn");
    ctrl->ShowFilterRow(true);
    typeFilter(0, "10:");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(cell(0, 0), "10:20");
    ctrl->SetTimeFormat("dd.mm.yy");
    put(u"AlarmStateFilter", i16(0));  // rebuilds
    EXPECT_EQ(shown().size(), 1u) << "matched as 10:20, not 13.12.26";
    EXPECT_EQ(cell(0, 0), "13.12.26") << "shown in the new format";

    // The same texts again do not rebuild.
    QObject scope;
    int resets = 0;
    QObject::connect(&model(), &QAbstractItemModel::modelReset, &scope, [&] { ++resets; });
    typeFilter(0, "10:");
    EXPECT_EQ(resets, 0);
    typeFilter(0, "09:");
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(shown().empty()) << "new texts take the time format in force now";
}

TEST_F(AlarmListWindowTest, HeadingClicksSortAndShowTheirArrow)
{
    const auto older = addEvent(30, 4, 1, u'A');  // Ventil
    const auto newer = addEvent(20, 1, 1, u'A');  // Kessel ERR
    create();
    FilterHeader& header = list().header();
    const auto arrows = [&] {
        return std::vector<int>{header.sectionImage(0), header.sectionImage(1), header.sectionImage(2)};
    };
    EXPECT_EQ(shown(), (Ids{newer, older}));
    EXPECT_EQ(arrows(), (std::vector<int>{2, -1, -1})) << "time, descending";

    struct Click {
        int column;
        std::int16_t sortColumn;
        bool ascending;
        Ids order;
        std::vector<int> arrows;
    };
    const Click clicks[] = {
        {0, 0, true, {older, newer}, {1, -1, -1}},  // the sort column: its direction turns
        {0, 0, false, {newer, older}, {2, -1, -1}},
        {2, 2, true, {newer, older}, {-1, -1, 1}},  // another column: ascending
        {2, 2, false, {older, newer}, {-1, -1, 2}},
    };
    for (const Click& c : clicks) {
        emit header.sectionClicked(c.column);
        EXPECT_EQ(get(u"SortColumn"), i16(c.sortColumn));
        EXPECT_EQ(get(u"SortAscending").boolVal(), c.ascending);
        EXPECT_EQ(shown(), c.order);
        EXPECT_EQ(arrows(), c.arrows);
    }
    EXPECT_TRUE(ctrl->isModified());

    put(u"SortColumn", i16(5));
    EXPECT_EQ(shown(), (Ids{older, newer})) << "no order: the items stay";
    EXPECT_EQ(arrows(), (std::vector<int>{-1, -1, -1}));
}

TEST_F(AlarmListWindowTest, TheSortedHeadingShowsItsArrowRightOfItsText)
{
    addEvent(30, 4, 1, u'A');
    create();
    ctrl->window()->show();
    FilterHeader& header = list().header();
    // The arrow's dark pixels in a section, right of its heading's text.
    const auto arrowColumns = [&](int section) {
        const QImage shot = header.grab().toImage();
        const QString text = model().headerData(section, Qt::Horizontal).toString();
        const int right = header.sectionViewportPosition(section) + header.sectionSize(section);
        int dark = 0;
        for (int x = header.sectionViewportPosition(section) + header.fontMetrics().horizontalAdvance(text) + 4; x < right; ++x)
            for (int y = 0; y < shot.height(); ++y) dark += shot.pixelColor(x, y) == QColor(0x40, 0x40, 0x40);
        return dark;
    };
    EXPECT_GT(arrowColumns(0), 10) << "the time heading, descending";
    EXPECT_EQ(arrowColumns(2), 0);
    emit header.sectionClicked(2);
    EXPECT_EQ(arrowColumns(0), 0);
    EXPECT_GT(arrowColumns(2), 10) << "the text heading, ascending";
}

TEST_F(AlarmListWindowTest, StateFilterButtonsSetTheFilterAndAreChecked)
{
    addEvent(30, 1, 1, u'A');
    addEvent(20, 1, 0, u'N');
    create();
    ToolBar& toolBar = *ctrl->toolBar();
    for (const unsigned id : {38210u, 38212u, 38211u}) {
        toolBar.action(id)->trigger();
        const std::int16_t filter = static_cast<std::int16_t>(id - 38210);
        EXPECT_EQ(get(u"AlarmStateFilter"), i16(filter));
        EXPECT_EQ(shown().size(), filter == 0 ? 2u : 0u);
        for (const unsigned button : {38210u, 38211u, 38212u})
            EXPECT_EQ(toolBar.action(button)->isChecked(), button == id) << id << " " << button;
    }
}
