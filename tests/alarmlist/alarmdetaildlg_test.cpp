// The alarm details dialog against a real process database: what it shows of
// a datapoint's alarm, when it lets the operator acknowledge, the
// acknowledgement arriving in the database, the close warning and errors.

#include "alarmlist/alarmdetaildlg.h"

#include "alarmlisttest.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "alarmlist/macroexpansion.h"
#include "database/databasecalls.h"
#include "platform/framework/dialogtemplate.h"
#include "platform/automation/errortext.h"
#include "platform/automation/oledate.h"
#include "platform/framework/messagebox.h"
#include "procdb/database.h"
#include "procdb/faults.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"
#include "support/bothlanguages.h"
#include "support/guiapplication.h"
#include "support/modaldialog.h"
#include "support/scopeduserlocale.h"

namespace {

using D = CAlarmDetailDlg;

// The exact warning text expected each time the dialog closes with an unsent comment.
const char* const kCommentNotSent =
    "Sie haben einen Kommentar eingegeben, aber den Alarm nicht quittiert. Wenn Sie fortfahren, wird der Alarm "
    "nicht quittiert.";

// A missing or non-label control fails the expectation and yields an empty string, so the test
// goes on.
std::string text(const QDialog& window, int id)
{
    auto* label = qobject_cast<QLabel*>(dialogItem(window, id));
    EXPECT_TRUE(label) << "label " << id;
    return label ? label->text().toStdString() : std::string();
}

// The cast is not checked; the templates test confirms the control is a QPlainTextEdit.
QPlainTextEdit& comment(const QDialog& window) { return *qobject_cast<QPlainTextEdit*>(dialogItem(window, D::IDC_COMMENT)); }

QPushButton& button(const QDialog& window, int id) { return *qobject_cast<QPushButton*>(dialogItem(window, id)); }

void type(QDialog& window, const QString& text)
{
    // Focus first, as a user would click into the field before typing.
    comment(window).setFocus();
    comment(window).insertPlainText(text);  // as typing does: the document becomes modified
}

class AlarmDetailDialog : public ::testing::Test {
protected:
    AlarmDetailDialog()
    {
        ensureApplication();
        // Every box's text is recorded; OK/Cancel boxes get the answer the test sets, all others
        // OK.
        previousHandler_ = setMessageBoxHandler([this](const std::string& text, unsigned type) {
            messages.push_back(text);
            return (type & MB_TYPEMASK) == MB_OKCANCEL ? answer : IDOK;
        });
        // A fresh database file in the temporary directory for each test, with datapoint 1 whose
        // limits 10.5 and 90.25 and actual value 95.5 the expectations below check.
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
            procdb::DatapointDef d;
            d.id = 1;
            d.name = "TI101";
            d.text = "Kesseltemperatur";
            d.alarmLoLimit = Variant(10.5);
            d.alarmHiLimit = Variant(90.25);
            d.unit = "°C";
            procdb::addDatapoint(c, d);
            procdb::setActualValue(c, 1, Variant(95.5));
        });
    }
    ~AlarmDetailDialog() override
    {
        // The handler is restored and armed faults are cleared so neither carries into the next
        // test.
        setMessageBoxHandler(previousHandler_);
        procdb::Faults::instance().clear();
    }

    void setAlarm(std::int32_t value, char16_t state)
    {
        // Writes the alarm value and state of datapoint 1.
        procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) { procdb::setAlarm(c, 1, value, state); });
    }
    int run(const std::function<void(QDialog&)>& interact)
    {
        // A new dialog for the datapoint in shown each time; interact drives it while it runs
        // modally, and DoModal's result is returned.
        D dlg(nullptr);
        dlg.m_datapoint = datapointById(*database, shown);
        return runModal([&] { return dlg.DoModal(); }, interact);
    }
    // The newest event's kind, user and comment.
    std::u16string newestEvent()
    {
        ComPtr<IDispatch> cursor;
        EXPECT_EQ(database->get_AlarmEvents(cursor.put()), S_OK);
        return ExpandMacros(*cursor, u"$(Kind) $(User): $(Comment)");
    }

    // German user locale for the whole test; texts such as "Wahr" and "14.12.2026" below are
    // expected under it.
    ScopedUserLocale german{"de_DE.UTF-8"};
    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
    std::int32_t shown = 1;  // the datapoint the dialog shows
    std::vector<std::string> messages;
    int answer = IDOK;  // to OK/Cancel boxes

private:
    MessageBoxHandler previousHandler_;
};

TEST_F(AlarmDetailDialog, ShowsTheViolatedLimitByTheLowSixteenBitsOfTheAlarmValue)
{
    // The low 16 bits decide: 0x18001 (low 0x8001) shows the lower limit, 0x0001 and 0x7FFF the
    // upper, 0x10000 (low 0) shows Normal with empty caption and limit. Limits appear with three
    // decimals and the unit.
    const struct {
        std::int32_t value;
        const char* description;
        const char* caption;
        const char* limit;
    } cases[] = {
        {0x18001, "Unterschreitung unterer Grenzwert", "Unterer Grenzwert:", "10.500 °C"},
        {0x0001, "Überschreitung oberer Grenzwert", "Oberer Grenzwert:", "90.250 °C"},
        {0x7FFF, "Überschreitung oberer Grenzwert", "Oberer Grenzwert:", "90.250 °C"},
        {0x10000, "Normal", "", ""},
    };
    for (const auto& c : cases) {
        setAlarm(c.value, u'A');
        run([&](QDialog& window) {
            EXPECT_EQ(text(window, D::IDC_NAME), "TI101");
            EXPECT_EQ(text(window, D::IDC_ACTUALVALUE), "95.500 °C");
            EXPECT_EQ(text(window, D::IDC_ALARMVALUE), c.description) << c.value;
            EXPECT_EQ(text(window, D::IDC_LIMITCAPTION), c.caption) << c.value;
            EXPECT_EQ(text(window, D::IDC_LIMIT), c.limit) << c.value;
            EXPECT_EQ(text(window, D::IDC_ALARMTEXT), "");
            window.reject();
        });
    }
    // Opening and rejecting without typing raises no box.
    EXPECT_TRUE(messages.empty());
}

TEST_F(AlarmDetailDialog, ABooleanValueShowsInTheUsersLanguage)
{
    procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
        procdb::DatapointDef d;
        d.id = 2;
        d.name = "Pumpe";
        d.valueType = DPVT_BOOL;
        procdb::addDatapoint(c, d);
        procdb::setActualValue(c, 2, Variant(true));
    });
    // Makes run open the dialog for the boolean datapoint.
    shown = 2;
    run([&](QDialog& window) {
        EXPECT_EQ(text(window, D::IDC_ACTUALVALUE), "Wahr");
        window.reject();
    });
}

TEST_F(AlarmDetailDialog, NumbersAreWrittenAsTheTableWritesTheirValueTypeWithTheUnit)
{
    // Real values get two decimals or, when small, significant digits; a short value rounds 1449.6
    // to 1450; without a unit no unit text is appended.
    const struct {
        std::int16_t valueType;
        Variant value;
        const char* unit;
        const char* text;
    } cases[] = {
        {DPVT_REAL, Variant(237.94463346652), "°C", "237.94 °C"},
        {DPVT_REAL, Variant(0.000123456), "", "0.00012346"},
        {DPVT_SHORT, Variant(1449.6), "U/min", "1450 U/min"},
        {DPVT_LONG, Variant(std::int32_t{42}), "Stk", "42 Stk"},
        {DPVT_DATE, Variant(makeDate(2026, 12, 14)), "", "14.12.2026"},
        {DPVT_TEXT, Variant(u"offen"), "", "offen"},
    };
    // Each case gets its own datapoint from 11 on, clear of datapoint 1.
    std::int32_t id = 10;
    for (const auto& c : cases) {
        shown = ++id;
        procdb::sqliteOf(database->storage()).with([&](procdb::Connection& conn) {
            procdb::DatapointDef d;
            d.id = shown;
            d.name = "P" + std::to_string(shown);
            d.valueType = c.valueType;
            d.unit = c.unit;
            procdb::addDatapoint(conn, d);
            procdb::setActualValue(conn, shown, c.value);
        });
        run([&](QDialog& window) {
            EXPECT_EQ(text(window, D::IDC_ACTUALVALUE), c.text) << "value type " << c.valueType;
            window.reject();
        });
    }
}

TEST_F(AlarmDetailDialog, OnlyAnActiveUnacknowledgedAlarmCanBeAcknowledged)
{
    // Only state 'A' enables the comment and the button; acknowledging turns 'A' into 'Q', as the
    // next test shows.
    for (const char16_t state : {u'A', u'Q', u'N'}) {
        setAlarm(state == u'N' ? 0 : 1, state);
        run([&](QDialog& window) {
            EXPECT_EQ(comment(window).isEnabled(), state == u'A');
            EXPECT_EQ(button(window, D::IDC_ACKNOWLEDGE).isEnabled(), state == u'A');
            window.reject();
        });
    }
}

TEST_F(AlarmDetailDialog, AcknowledgingWritesTheCommentAndTheAccountAndClosesWithoutWarning)
{
    setAlarm(1, u'A');
    run([&](QDialog& window) {
        type(window, "Ventil geprüft\nPumpe 2 läuft");
        // The acknowledgement happens within the click, so its effects are checked right after.
        button(window, D::IDC_ACKNOWLEDGE).click();
        EXPECT_FALSE(comment(window).isEnabled()) << "the alarm is acknowledged now";
        EXPECT_FALSE(button(window, D::IDC_ACKNOWLEDGE).isEnabled());
        EXPECT_EQ(comment(window).toPlainText(), "Ventil geprüft\nPumpe 2 läuft") << "the comment stays visible";
        // Cancel with the comment still shown gives no warning once the alarm is acknowledged.
        button(window, IDCANCEL).click();
    });
    EXPECT_TRUE(messages.empty());
    // The newest event carries kind 259, the database's user name and the multi-line comment
    // unchanged.
    EXPECT_EQ(newestEvent(), u"259 " + toUtf16(database->userName()) + u": Ventil geprüft\nPumpe 2 läuft");
    char16_t state = 0;
    EXPECT_EQ(datapointById(*database, 1)->get_AlarmState(&state), S_OK);
    EXPECT_EQ(state, u'Q');
}

TEST_F(AlarmDetailDialog, ClosingWithACommentNotSentAsksFirst)
{
    setAlarm(1, u'A');
    // The first warning is answered Cancel, so the close is refused.
    answer = IDCANCEL;
    const int result = run([&](QDialog& window) {
        type(window, "nicht gesendet");
        button(window, IDCANCEL).click();
        EXPECT_TRUE(window.isVisible()) << "Cancel keeps the dialog open";
        // The second warning is answered OK, letting the reject close the dialog.
        answer = IDOK;
        window.reject();  // Escape and the close box take the same way
        EXPECT_FALSE(window.isVisible());
    });
    // A dialog closed by reject returns IDCANCEL from DoModal.
    EXPECT_EQ(result, IDCANCEL);
    // The Cancel button and reject each showed the same warning once.
    EXPECT_EQ(messages, (std::vector<std::string>{kCommentNotSent, kCommentNotSent}));
    // No acknowledgement event with kind 259 is newest.
    EXPECT_NE(newestEvent().substr(0, 3), u"259") << "nothing was acknowledged";

    // Typed and deleted again: modified but empty, so no warning.
    messages.clear();
    run([&](QDialog& window) {
        type(window, "x");
        comment(window).textCursor().deletePreviousChar();
        // The document is modified but empty, so the warning depends on the text as well as the
        // modified flag.
        EXPECT_TRUE(comment(window).document()->isModified());
        button(window, IDCANCEL).click();
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(AlarmDetailDialog, AFailedAcknowledgementIsReportedAndTheDialogStaysOpen)
{
    setAlarm(1, u'A');
    run([&](QDialog& window) {
        type(window, "Versuch");
        // Makes the acknowledgement call fail with E_ACCESSDENIED.
        procdb::Faults::instance().arm("Datapoint.Acknowledge", 1, E_ACCESSDENIED);
        button(window, D::IDC_ACKNOWLEDGE).click();
        EXPECT_TRUE(window.isVisible());
        ASSERT_EQ(messages.size(), 1u);
        // The error box shows errorText's text for that code.
        EXPECT_EQ(messages[0], errorText(E_ACCESSDENIED));
        EXPECT_TRUE(comment(window).isEnabled()) << "still active";
        button(window, IDCANCEL).click();  // the attempt reset the modified flag: no warning
        EXPECT_FALSE(window.isVisible());
    });
    // Closing added no box: only the one error box was shown.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(AlarmDetailDialog, AFailingReadLeavesTheFieldsAsTheyWere)
{
    setAlarm(1, u'A');
    run([&](QDialog& window) {
        procdb::Faults::instance().arm("Datapoint.AlarmValue", 1, E_FAIL);
        type(window, "x");
        button(window, D::IDC_ACKNOWLEDGE).click();  // acknowledges, then the refresh fails at the alarm value
        // The refresh reports its failure in exactly one box.
        EXPECT_EQ(messages, std::vector<std::string>{errorText(E_FAIL)});
        EXPECT_EQ(text(window, D::IDC_ALARMVALUE), "Überschreitung oberer Grenzwert");
        EXPECT_TRUE(button(window, D::IDC_ACKNOWLEDGE).isEnabled()) << "the enable state is not reached";
        window.reject();
    });
}

// With nothing selected ShowDetails opens no dialog; with an event selected it opens the dialog
// for that event's datapoint and shows the event's time in the list's TimeFormat.
TEST_F(AlarmListTest, ShowDetailsOpensTheDialogForTheSelectedItemsDatapointOnly)
{
    QTemporaryDir dir;
    const auto database = procdb::Database::create(dir.filePath("plant.db").toStdString());
    procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
        procdb::DatapointDef d;
        d.id = 1;
        d.name = "TI101";
        procdb::addDatapoint(c, d);
    });
    put(u"Database", Variant(database.as<IDispatch>()));
    const DISPID showDetails = driver.idOfName(u"ShowDetails");

    bool opened = false;
    // A zero timer closes any modal dialog that opens, so a wrongly opened dialog would not block
    // the test and would set opened.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    driver.invokeMethod(showDetails);
    // Runs the timer even when no dialog's event loop did.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened) << "nothing is selected";

    AlarmListEvent selected;
    selected.datapointId = 1;
    selected.time = {makeDate(2026, 12, 14, 12, 42, 30), true};
    view.selected = &selected;
    // The expected "12:42:30" shows that nn here stands for the minutes.
    put(u"TimeFormat", Variant(u"dd.mm.yyyy hh:nn:ss"));
    std::string name, time;
    runModal(
        [&] {
            driver.invokeMethod(showDetails);
            // ShowDetails itself runs the dialog modally; the 0 only fills runModal's return.
            return 0;
        },
        [&](QDialog& window) {
            name = text(window, D::IDC_NAME);
            time = text(window, D::IDC_ALARMTIME);
            window.reject();
        });
    EXPECT_EQ(name, "TI101");
    EXPECT_EQ(time, "14.12.2026 12:42:30") << "the selected event's time in the list's format";
    // The view must not keep a pointer to this local event after the test.
    view.selected = nullptr;
}

TEST(AlarmDetailTemplates, BothLanguagesHoldTheDialogsControls)
{
    // Each language's template must load, be titled "Alarm" and hold every control with the widget
    // type the helpers above cast to.
    forBothLanguages(ENGLISH_SATELLITE, [] {
        const auto window = loadDialog(D::IDD, nullptr);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), "Alarm");
        for (const int id : {D::IDC_NAME, D::IDC_ALARMTEXT, D::IDC_ALARMVALUE, D::IDC_LIMITCAPTION,
                             D::IDC_ACTUALVALUE, D::IDC_LIMIT, D::IDC_ALARMTIME})
            EXPECT_TRUE(qobject_cast<QLabel*>(dialogItem(*window, id))) << id;
        EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(dialogItem(*window, D::IDC_COMMENT)));
        EXPECT_TRUE(qobject_cast<QPushButton*>(dialogItem(*window, D::IDC_ACKNOWLEDGE)));
        EXPECT_TRUE(qobject_cast<QPushButton*>(dialogItem(*window, IDCANCEL)));
    });
}

}  // namespace
