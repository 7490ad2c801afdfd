// The alarm list's general and display pages over real alarm lists, one or
// two selected, and a process database whose alarm groups the general page
// offers: start values, writes at once to every control, validation, the
// time format's preview, the event types and their symbols.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>

#include "alarmlist/macroexpansion.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "pages/cpalettewell.h"
#include "pages/ctaroxalarmlistproppagedisplay.h"
#include "pages/ctaroxalarmlistproppagegeneral.h"
#include "pagetest.h"
#include "platform/automation/oledate.h"
#include "platform/automation/varianttext.h"
#include "platform/framework/controlmoduleapp.h"
#include "platform/framework/frameworkstrings.h"
#include "platform/resources/resourcehandle.h"
#include "procdb/database.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"
#include "support/bothlanguages.h"
#include "support/modaldialog.h"
#include "support/scopeduserlocale.h"

namespace {

using G = CTaroxAlarmListPropPageGeneral;
using D = CTaroxAlarmListPropPageDisplay;
using Alarms = ComPtr<CTaroxAlarmListCtrl>;

// An object that answers every property get with 0 and refuses every put, as a
// control does whose property is read-only.
class RefusingObject final : public ComObject<IDispatch> {
public:
    // Reports no type information, so a caller cannot learn names or types from this object.
    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    // Every name is unknown, so only calls that give a DISPID directly reach Invoke.
    HRESULT GetIDsOfNames(REFIID, const char16_t* const*, std::uint32_t, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    // Any call whose flags include a property get answers 0 with S_OK. Every other call fills
    // EXCEPINFO with a description and returns DISP_E_EXCEPTION, and the page is expected to show
    // that description text.
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t flags, DISPPARAMS*, Variant* result, EXCEPINFO* info,
                   std::uint32_t*) override
    {
        if (flags & DISPATCH_PROPERTYGET) {
            if (result) *result = Variant(std::int32_t{0});
            return S_OK;
        }
        info->scode = hr(0x800A017F);
        info->bstrDescription = u"Eigenschaft ist schreibgeschützt";
        return DISP_E_EXCEPTION;
    }
};

class AlarmListPagesTest : public PageTest {
protected:
    // Both lists get the same fixed clock, so whatever they do with the current time sees one
    // instant.
    AlarmListPagesTest()
    {
        for (const Alarms& a : {alarms, other}) a->setClock([] { return makeDate(2026, 3, 4, 10, 0); });
    }

    // A process database with the alarm groups, assigned to the first alarm list.
    void useDatabase(const std::vector<std::string>& groups)
    {
        // The database file lives in the fixture's temporary folder. Each group gets the text
        // "<group> text", and only the first list is given the database.
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
            for (const std::string& group : groups) procdb::addAlarmGroup(c, group, group + " text");
        });
        alarms->SetDatabase(database.as<IDispatch>());
    }

    // With no controls given, the page opens over the first list alone. Objects reach the page in
    // the order given, and the first one supplies the values shown.
    template <class Page>
    Page& openOver(std::vector<Alarms> controls = {})
    {
        if (controls.empty()) controls.push_back(alarms);
        std::vector<ComPtr<IUnknown>> objects;
        for (const Alarms& c : controls) objects.push_back(unknownOf(c));
        return open<Page>(objects);
    }

    // Types text into an editable combo box as the user does; the box keeps the focus.
    void typeInto(int id, const QString& text) const
    {
        QLineEdit* line = combo(id)->lineEdit();
        line->setText(text);
        emit line->textEdited(text);
    }
    // The FocusOut event goes straight to the combo box, which triggers the page's write-on-leave
    // without moving real focus.
    void leaveCombo(int id) const
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(combo(id), &out);
    }
    // Picks colour index of the 48-colour grid with the colour button id.
    void pickColour(int id, int index) const
    {
        item<QPushButton>(id)->click();
        CPaletteWell* popup = shownPaletteWell();
        ASSERT_NE(popup, nullptr);
        popup->pick(index);
    }
    // Formats in the user's locale, so the text typed or expected matches what the page parses and
    // shows.
    static QString number(double value)
    {
        return QString::fromStdU16String(formatNumberText(value, 15, LOCALE_USER_DEFAULT));
    }

    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
    Alarms alarms = makeComObject<CTaroxAlarmListCtrl>();
    Alarms other = makeComObject<CTaroxAlarmListCtrl>();
};

}  // namespace

// The active language is found from the caption string rather than from the order in which
// forBothLanguages runs the body.
TEST_F(AlarmListPagesTest, TemplatesInBothLanguages)
{
    forBothLanguages(ENGLISH_SATELLITE, [&] {
        const bool german = tarox::loadString(G::IDS_CAPTION) == "Alarmliste";
        auto& general = openOver<G>();
        PROPPAGEINFO info;
        general.GetPageInfo(info);
        EXPECT_EQ(info.title, german ? "Alarmliste" : "Alarm List");
        using Texts = std::vector<std::string>;
        EXPECT_EQ(texts(G::IDC_STATEFILTER),
                  (german ? Texts{"Alle", "Aktive", "Nicht bestätigte"} : Texts{"All", "Active", "Unacknowledged"}));
        EXPECT_EQ(texts(G::IDC_SORTCOLUMN),
                  (german ? Texts{"Zeit", "Zustand", "Text"} : Texts{"Time", "State", "Text"}));
        item<QRadioButton>(G::IDC_DESCENDING);
        item<QCheckBox>(G::IDC_TOOLBAR);
        auto& display = openOver<D>();
        display.GetPageInfo(info);
        EXPECT_EQ(info.title, german ? "Anzeige" : "Display");
        EXPECT_EQ(texts(D::IDC_TYPES).front(), german ? "Quittiert" : "Acknowledged");
        EXPECT_TRUE(combo(D::IDC_TIMEFORMAT)->isEditable());
        item<QLabel>(D::IDC_PREVIEW);
        for (const int id : {D::IDC_BACKCOLOR, D::IDC_TEXTCOLOR}) item<QPushButton>(id);
    });
}

TEST_F(AlarmListPagesTest, WithoutADatabaseTheGroupIsTypedAndAnEmptyOneListsEveryGroup)
{
    // Without a database the group is a free-text edit. Each typed change is written at once, and
    // empty text clears the group.
    alarms->SetAlarmGroup("Kessel");
    openOver<G>();
    EXPECT_FALSE(edit(G::IDC_GROUP)->isHidden());
    EXPECT_TRUE(combo(G::IDC_GROUPLIST)->isHidden());
    EXPECT_EQ(edit(G::IDC_GROUP)->text(), "Kessel");
    type(G::IDC_GROUP, "Nord");
    EXPECT_EQ(alarms->m_alarmGroup, "Nord");
    type(G::IDC_GROUP, "");
    EXPECT_EQ(alarms->m_alarmGroup, "");
}

TEST_F(AlarmListPagesTest, TheDatabasesGroupsAreListedSortedAfterAnEmptyEntry)
{
    // The groups go in unsorted, so the listed order shows that the page sorts them behind a
    // leading empty entry.
    useDatabase({"Nord", "Kessel"});
    openOver<G>();
    EXPECT_TRUE(edit(G::IDC_GROUP)->isHidden());
    EXPECT_FALSE(combo(G::IDC_GROUPLIST)->isHidden());
    EXPECT_EQ(texts(G::IDC_GROUPLIST), (std::vector<std::string>{"", "Kessel", "Nord"}));
    EXPECT_EQ(combo(G::IDC_GROUPLIST)->currentIndex(), 0) << "the empty group of a new control";
    choose(G::IDC_GROUPLIST, 2);
    EXPECT_EQ(alarms->m_alarmGroup, "Nord") << "written at once";
}

TEST_F(AlarmListPagesTest, AGroupNoLongerInTheDatabaseMatchesNoItemAndTheEmptyEntryClearsIt)
{
    useDatabase({"Nord", "Kessel"});
    alarms->SetAlarmGroup("Alt");
    openOver<G>();
    // "Alt" matches no item, so nothing is selected.
    EXPECT_EQ(combo(G::IDC_GROUPLIST)->currentIndex(), -1);
    // Another field's change leaves the group as it is.
    choose(G::IDC_STATEFILTER, 0);
    EXPECT_EQ(alarms->m_alarmGroup, "Alt");
    choose(G::IDC_GROUPLIST, 0);
    EXPECT_EQ(alarms->m_alarmGroup, "");
}

TEST_F(AlarmListPagesTest, TwoSelectedListsShowTheFirstsValuesAndBothGetEveryChange)
{
    // Only the first list gets values that are not defaults, so the fields can only show them if
    // they come from the first object.
    alarms->SetAlarmStateFilter(2);
    alarms->SetMaximumAge({3.0});
    alarms->SetSortColumn(2);
    alarms->SetSortAscending(true);
    alarms->SetToolBarVisible(false);
    openOver<G>({alarms, other});
    EXPECT_EQ(combo(G::IDC_STATEFILTER)->currentIndex(), 2);
    EXPECT_EQ(edit(G::IDC_MAXIMUMAGE)->text(), number(3.0));
    EXPECT_EQ(combo(G::IDC_SORTCOLUMN)->currentIndex(), 2);
    EXPECT_TRUE(item<QRadioButton>(G::IDC_ASCENDING)->isChecked());
    EXPECT_FALSE(item<QCheckBox>(G::IDC_TOOLBAR)->isChecked());

    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool(const CTaroxAlarmListCtrl&)> holds;
    };
    // The cases run in order, and each one sets a value the previous state does not hold.
    // Descending is clicked before ascending, and the toolbar starts unchecked, so its click must
    // turn it on.
    const Case cases[] = {
        {"state filter", [&] { choose(G::IDC_STATEFILTER, 1); },
         [](const CTaroxAlarmListCtrl& c) { return c.m_alarmStateFilter == 1; }},
        {"maximum age 7.5 days", [&] { type(G::IDC_MAXIMUMAGE, number(7.5)); },
         [](const CTaroxAlarmListCtrl& c) { return c.m_maximumAge == 7.5; }},
        {"sort column", [&] { choose(G::IDC_SORTCOLUMN, 1); },
         [](const CTaroxAlarmListCtrl& c) { return c.m_sortColumn == 1; }},
        {"descending", [&] { click(G::IDC_DESCENDING); },
         [](const CTaroxAlarmListCtrl& c) { return !c.m_sortAscending; }},
        {"ascending", [&] { click(G::IDC_ASCENDING); },
         [](const CTaroxAlarmListCtrl& c) { return c.m_sortAscending; }},
        {"toolbar", [&] { click(G::IDC_TOOLBAR); },
         [](const CTaroxAlarmListCtrl& c) { return c.m_toolBarVisible; }},
        {"typed group", [&] { type(G::IDC_GROUP, "Kessel"); },
         [](const CTaroxAlarmListCtrl& c) { return c.m_alarmGroup == "Kessel"; }},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_TRUE(c.holds(*alarms)) << c.what;
        EXPECT_TRUE(c.holds(*other)) << c.what;
    }
    // Valid input raises no message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(AlarmListPagesTest, AMaximumAgeThatIsNoNumberIsRefusedAndNothingWritten)
{
    // The recorder is subscribed as the first list's property-change sink, so every notification
    // the control sends is counted.
    const auto recorder = makeComObject<ChangeRecorder>();
    ComPtr<IConnectionPoint> point;
    alarms->FindConnectionPoint(IPropertyNotifySink::iid, point.put());
    std::uint32_t cookie = 0;
    point->Advise(recorder.get(), &cookie);
    openOver<G>();
    type(G::IDC_MAXIMUMAGE, "sieben");
    EXPECT_EQ(messages, std::vector<std::string>{tarox::loadString(AFX_IDP_PARSE_REAL)});
    // 1.0 is the starting age the test expects of a new list, so the refused text wrote nothing.
    EXPECT_EQ(alarms->m_maximumAge, 1.0);
    EXPECT_TRUE(recorder->changes.empty());
    type(G::IDC_MAXIMUMAGE, number(2.0));
    EXPECT_EQ(alarms->m_maximumAge, 2.0);
    // The control announces the property, then the page that any may have changed.
    EXPECT_EQ(recorder->changes, (std::vector<DISPID>{10, DISPID_UNKNOWN}));
    point->Unadvise(cookie);
}

TEST_F(AlarmListPagesTest, TheMaximumAgeTakesAPointInEveryLocaleAndRefusesNegativeAges)
{
    // In the German locale the comma is the decimal separator, yet the page also takes a point as
    // one: "1.000" gives 1.0, not a thousand. Surrounding spaces are accepted.
    const ScopedUserLocale german("de_DE.UTF-8");
    openOver<G>();
    struct Accepted {
        const char* typed;
        double age;
    };
    // A point is never a group separator here.
    const Accepted accepted[] = {{"7.5", 7.5}, {"7,5", 7.5}, {"1.000", 1.0}, {" 0 ", 0.0}, {"2", 2.0}};
    for (const Accepted& a : accepted) {
        type(G::IDC_MAXIMUMAGE, a.typed);
        EXPECT_EQ(alarms->m_maximumAge, a.age) << a.typed;
    }
    EXPECT_TRUE(messages.empty());

    struct Refused {
        const char* typed;
        std::uint32_t message;
    };
    // -1e308 is a valid, finite number, so it is refused for being negative rather than as a parse
    // error. In "7.5.1" the second point makes the text no number at all.
    const Refused refused[] = {{"-3", G::IDS_NEGATIVE_AGE},
                               {"-1e308", G::IDS_NEGATIVE_AGE},
                               {"abc", AFX_IDP_PARSE_REAL},
                               {"7.5.1", AFX_IDP_PARSE_REAL}};
    // The last accepted entry left 2.0, which every refusal must keep.
    for (const Refused& r : refused) {
        messages.clear();
        type(G::IDC_MAXIMUMAGE, r.typed);
        EXPECT_EQ(messages, std::vector<std::string>{tarox::loadString(r.message)}) << r.typed;
        EXPECT_EQ(alarms->m_maximumAge, 2.0) << r.typed << ": nothing written";
        EXPECT_EQ(edit(G::IDC_MAXIMUMAGE)->text(), r.typed) << "the typed text stays to be corrected";
    }
}

TEST_F(AlarmListPagesTest, TheRefusalIsTitledWithTheModulesName)
{
    // The message box's title is taken from the application name set here.
    ControlModuleApp app;
    app.setAppName("Tarox History Control");
    openOver<G>();
    // Clearing the handler returns the recording one, so a real modal box appears; the recording
    // handler is put back afterwards.
    const MessageBoxHandler recording = setMessageBoxHandler({});
    std::string title;
    // The first function raises the box by typing; the second receives the dialog, reads its title
    // and accepts it to close it.
    runModal(
        [&] {
            type(G::IDC_MAXIMUMAGE, "abc");
            return 0;
        },
        [&](QDialog& box) {
            title = box.windowTitle().toStdString();
            box.accept();
        });
    setMessageBoxHandler(recording);
    EXPECT_EQ(title, "Tarox History Control");
}

TEST_F(AlarmListPagesTest, AFailingPutIsShownAndTheObjectsAfterItAreNotWritten)
{
    // The refusing object sits between the two lists. Writes go in object order: the first list
    // takes the sort column, the refusal is shown, and the list after it keeps 0.
    const auto refusing = makeComObject<RefusingObject>();
    ComPtr<IUnknown> refusingUnknown;
    refusing->QueryInterface(IUnknown::iid, refusingUnknown.putVoid());
    open<G>({unknownOf(alarms), refusingUnknown, unknownOf(other)});
    choose(G::IDC_SORTCOLUMN, 2);
    EXPECT_EQ(messages, std::vector<std::string>{"Eigenschaft ist schreibgeschützt"});
    EXPECT_EQ(alarms->m_sortColumn, 2);
    EXPECT_EQ(other->m_sortColumn, 0);
    // A toolbar the object cannot show is no error.
    messages.clear();
    // The toolbar click writes false to the first list, and the refusal that follows raises no
    // message for this property.
    click(G::IDC_TOOLBAR);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(alarms->m_toolBarVisible);
}

TEST_F(AlarmListPagesTest, TheDisplayPageOpensOnAcknowledgedWithItsValues)
{
    // Type 0's symbol and text colour are set before the page opens, so the page's start values
    // can be checked against them.
    alarms->SetSymbol(0, 5);
    alarms->SetTextColor(0, {0x00123456});
    alarms->SetBackColorProperty({0x00FFFFFF});
    auto& page = openOver<D>();
    EXPECT_EQ(list(D::IDC_TYPES)->currentRow(), 0);
    EXPECT_EQ(texts(D::IDC_TYPES),
              (std::vector<std::string>{"Quittiert", "Gegangen", "oberer Alarm", "unterer Alarm"}));
    EXPECT_EQ(edit(D::IDC_EVENTTEXT)->text().toStdString(), alarms->GetEventFormat(0));
    EXPECT_EQ(edit(D::IDC_TEXT)->text().toStdString(), alarms->GetTextFormat(0));
    // Eight symbols; item 5 shows an icon and no text.
    EXPECT_EQ(combo(D::IDC_SYMBOL)->count(), 8);
    EXPECT_EQ(combo(D::IDC_SYMBOL)->currentIndex(), 5);
    EXPECT_TRUE(combo(D::IDC_SYMBOL)->itemText(5).isEmpty());
    EXPECT_FALSE(combo(D::IDC_SYMBOL)->itemIcon(5).isNull());
    EXPECT_EQ(page.m_textColors[0], 0x00123456u);
    EXPECT_EQ(texts(D::IDC_TIMEFORMAT),
              (std::vector<std::string>{"", "General Date", "Long Time", "Short Time", "yyyy-MM-dd hh:mm:ss"}));
}

TEST_F(AlarmListPagesTest, ChoosingATimeFormatPreviewsItAndWritesIt)
{
    openOver<D>({alarms, other});
    // The preview formats the current time, and a second may pass during the choice, so a preview
    // from either reading is accepted.
    const DATE before = currentLocalDate();
    choose(D::IDC_TIMEFORMAT, 2);
    const DATE after = currentLocalDate();
    const QString preview = item<QLabel>(D::IDC_PREVIEW)->text();
    EXPECT_FALSE(preview.isEmpty());
    EXPECT_TRUE(preview.toStdString() == FormatTime(before, "Long Time") ||
                preview.toStdString() == FormatTime(after, "Long Time"))
        << preview.toStdString();
    for (const Alarms& a : {alarms, other}) EXPECT_EQ(a->m_timeFormat, "Long Time");
}

TEST_F(AlarmListPagesTest, TypingAFormatPreviewsEachKeystrokeAndWritesOnLeaving)
{
    openOver<D>();
    // "yy" previews the year's last two digits, the same as the four-digit year with its first two
    // dropped.
    const std::string year = FormatTime(currentLocalDate(), "yyyy");
    typeInto(D::IDC_TIMEFORMAT, "yy");
    EXPECT_EQ(item<QLabel>(D::IDC_PREVIEW)->text().toStdString(), year.substr(2));
    typeInto(D::IDC_TIMEFORMAT, "yyyy");
    EXPECT_EQ(item<QLabel>(D::IDC_PREVIEW)->text().toStdString(), year);
    EXPECT_EQ(alarms->m_timeFormat, "") << "nothing before the box loses the focus";
    leaveCombo(D::IDC_TIMEFORMAT);
    EXPECT_EQ(alarms->m_timeFormat, "yyyy");
    // A format the formatting refuses is stored anyway and previews nothing.
    typeInto(D::IDC_TIMEFORMAT, "\"");
    leaveCombo(D::IDC_TIMEFORMAT);
    EXPECT_EQ(item<QLabel>(D::IDC_PREVIEW)->text(), "");
    EXPECT_EQ(alarms->m_timeFormat, "\"");
}

TEST_F(AlarmListPagesTest, EachEventTypeKeepsItsFieldsAndWritesWhenTheEditIsLeft)
{
    openOver<D>();
    // The page keeps fields per event type. Row 1's edited text survives switching to row 2 and
    // back, but it reaches the control only when the edit is left.
    list(D::IDC_TYPES)->setCurrentRow(1);
    edit(D::IDC_EVENTTEXT)->setText("Weg");
    list(D::IDC_TYPES)->setCurrentRow(2);
    EXPECT_EQ(edit(D::IDC_EVENTTEXT)->text().toStdString(), alarms->GetEventFormat(2));
    EXPECT_EQ(alarms->GetEventFormat(1), "Gegangen") << "a selection change writes nothing";
    list(D::IDC_TYPES)->setCurrentRow(1);
    EXPECT_EQ(edit(D::IDC_EVENTTEXT)->text(), "Weg") << "the page kept what the field held";
    leave(D::IDC_EVENTTEXT);
    EXPECT_EQ(alarms->GetEventFormat(1), "Weg");
    type(D::IDC_TEXT, "$(Datapoint.Name)");
    EXPECT_EQ(alarms->GetTextFormat(1), "$(Datapoint.Name)");
    // Row 0 keeps its default, so the typed text went only to the current type.
    EXPECT_EQ(alarms->GetTextFormat(0), "$(Datapoint.Text)");
}

TEST_F(AlarmListPagesTest, SymbolAndColoursGoToTheCurrentTypeOfEveryList)
{
    openOver<D>({alarms, other});
    list(D::IDC_TYPES)->setCurrentRow(3);
    choose(D::IDC_SYMBOL, 3);
    pickColour(D::IDC_TEXTCOLOR, 8);          // red, 0xFF0000 as red-green-blue
    pickColour(D::IDC_BACKCOLOR, 5 * 8 + 5);  // 0xC0C0C0
    for (const Alarms& a : {alarms, other}) {
        EXPECT_EQ(a->GetSymbol(3), 3);
        EXPECT_EQ(a->GetSymbol(0), 0);
        // A COLORREF holds red in its low byte, so red reads 0x000000FF.
        EXPECT_EQ(a->GetTextColor(3).value, 0x000000FFu);
        // All three components are equal, so the value reads the same in either byte order.
        EXPECT_EQ(a->backColor(), 0x00C0C0C0u);
    }
}
