/*
 * Runs the settings dialog modally with German resources and checks what it shows, what it accepts
 * and what it hands back in its public fields. Each test fills those fields, then runModal starts
 * DoModal and calls the test's interact function with the open window, which finds controls by
 * resource id and clicks, types or presses Escape; run returns the dialog's result, IDOK or
 * IDCANCEL. Message boxes go to a handler set in SetUp that records their text and answers OK, so
 * validation errors are asserted without a visible box, and TearDown puts the earlier handler
 * back.
 */
#include "pages/dlgsettings.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/automation/oledate.h"
#include "platform/framework/dialogtemplate.h"
#include "platform/framework/messagebox.h"
#include "platform/resources/resourcemodule.h"
#include "support/bothlanguages.h"
#include "support/guiapplication.h"
#include "support/modaldialog.h"
#include "support/scopeduserlocale.h"

namespace {

using D = CDlgSettings;

// Texts the dialog shows with German resources: whole-number errors, the refresh interval's 5 to
// 100000 range, date errors for start and end, and number errors for the sampling interval.
const char* const kIntegerMessage = "Geben Sie eine ganze Zahl ein.";
const char* const kRangeMessage = "Geben Sie eine ganze Zahl zwischen 5 und 100000 ein.";
const char* const kDateMessage = "Geben Sie ein gültiges Datum und/oder eine gültige Uhrzeit ein.";
const char* const kNumberMessage = "Geben Sie eine Zahl ein.";

template <class Control>
Control* item(const QDialog& window, int id)
{
    // Finds the control by resource id and casts it; a missing or differently typed control fails
    // the expectation and yields null, which is all the type checks in the template test rely on.
    auto* control = qobject_cast<Control*>(dialogItem(window, id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

QLineEdit* edit(const QDialog& window, int id) { return item<QLineEdit>(window, id); }

// QAbstractButton covers radio and push buttons alike, so one helper picks a mode or presses OK or
// Cancel.
void click(const QDialog& window, int id) { item<QAbstractButton>(window, id)->click(); }

void pressEscape(QDialog& window)
{
    // Escape sent to the dialog closes it; the validation tests expect IDCANCEL from run
    // afterwards.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
}

// A settings dialog with German resources; message boxes are recorded
// instead of shown, answered with OK.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // The earlier handler is kept for TearDown; each box is answered with IDOK and its text
        // lands in messages.
        previousHandler_ = setMessageBoxHandler([this](const std::string& text, unsigned) {
            messages.push_back(text);
            return IDOK;
        });
        // Shared starting values: refresh interval 10, a start and end on the same day one hour
        // and thirty seconds apart, both valid, and sampling 60.
        dlg.m_refreshInterval = 10;
        dlg.m_from = {makeDate(2026, 2, 3, 7, 5), true};
        dlg.m_to = {makeDate(2026, 2, 3, 8, 5, 30), true};
        dlg.m_samplingInterval = 60;
    }
    void TearDown() override
    {
        setMessageBoxHandler(previousHandler_);
        ensureApplication();
    }

    int run(const std::function<void(QDialog&)>& interact)
    {
        // The lambda captures this so DoModal runs on the fixture's dlg with the values the test
        // set.
        return runModal([this] { return dlg.DoModal(); }, interact);
    }

    CDlgSettings dlg;
    std::vector<std::string> messages;

private:
    MessageBoxHandler previousHandler_;
};

TEST_F(SettingsDialog, TemplatesHoldTheControlsInTabOrder)
{
    // The sampling interval comes last, after OK and Cancel, in the expected focus order.
    const std::vector<int> tabOrder = {D::IDC_GRAPH, D::IDC_TABLE, D::IDC_ONLINE, D::IDC_HISTORIC,
                                       D::IDC_REFRESH_INTERVAL, D::IDC_FROM, D::IDC_TO, IDOK, IDCANCEL,
                                       D::IDC_SAMPLING_INTERVAL};
    // Runs the body with the default resources and again with the English satellite, so both
    // templates must keep this order.
    forBothLanguages(ENGLISH_SATELLITE, [&] {
        const auto window = loadDialog(D::IDD, nullptr);
        ASSERT_TRUE(window);
        QWidget* first = item<QWidget>(*window, tabOrder.front());
        ASSERT_TRUE(first);
        std::vector<int> ids;
        QWidget* w = first;
        // The walk follows nextInFocusChain until it returns to the first control; widgets with id
        // 0 are not collected, so only dialog items count.
        do {
            if (const int id = dialogItemId(*w)) ids.push_back(id);
            w = w->nextInFocusChain();
        } while (w != first);
        EXPECT_EQ(ids, tabOrder);
        // These loops only check that each id has the expected widget type, through item's
        // expectation.
        for (const int id : {D::IDC_GRAPH, D::IDC_TABLE, D::IDC_ONLINE, D::IDC_HISTORIC})
            item<QRadioButton>(*window, id);
        for (const int id : {D::IDC_REFRESH_INTERVAL, D::IDC_FROM, D::IDC_TO, D::IDC_SAMPLING_INTERVAL})
            edit(*window, id);
        EXPECT_TRUE(item<QPushButton>(*window, IDOK)->isDefault());
        item<QPushButton>(*window, IDCANCEL);
    });
}

TEST_F(SettingsDialog, OkAtOnceReturnsTheValuesWithTheChangedFlagClear)
{
    dlg.m_online = false;
    dlg.m_view = 1;
    ASSERT_EQ(run([](QDialog& window) { click(window, IDOK); }), IDOK);

    // OK without user input leaves m_changed false and returns each field as it was, seconds of
    // the end included.
    EXPECT_FALSE(dlg.m_changed);
    EXPECT_EQ(dlg.m_refreshInterval, 10u);
    EXPECT_EQ(dlg.m_from.date, makeDate(2026, 2, 3, 7, 5));
    EXPECT_EQ(dlg.m_to.date, makeDate(2026, 2, 3, 8, 5, 30));
    EXPECT_EQ(dlg.m_view, 1);
    EXPECT_FALSE(dlg.m_online);
    EXPECT_EQ(dlg.m_samplingInterval, 60.0f);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsDialog, EveryUserChangeRaisesTheChangedFlag)
{
    // Even a click on the already selected radio or typing the same interval back raises the flag;
    // the date fields still parse with the inserted space, as no message is recorded.
    const struct {
        const char* action;
        std::function<void(QDialog&)> act;
    } cases[] = {
        {"click the selected graph radio", [](QDialog& w) { click(w, D::IDC_GRAPH); }},
        {"click table", [](QDialog& w) { click(w, D::IDC_TABLE); }},
        {"click the selected online radio", [](QDialog& w) { click(w, D::IDC_ONLINE); }},
        {"retype the interval",
         [](QDialog& w) {
             edit(w, D::IDC_REFRESH_INTERVAL)->setText("1");
             edit(w, D::IDC_REFRESH_INTERVAL)->setText("10");
         }},
        {"edit the start", [](QDialog& w) { edit(w, D::IDC_FROM)->insert(" "); }},
        {"edit the end", [](QDialog& w) { edit(w, D::IDC_TO)->insert(" "); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Reset per case so each case shows its own action raised the flag.
        dlg.m_changed = false;
        EXPECT_EQ(run([&](QDialog& window) {
                      c.act(window);
                      click(window, IDOK);
                  }),
                  IDOK);
        EXPECT_TRUE(dlg.m_changed);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(SettingsDialog, ModeRadiosSwitchWhichFieldsAreEnabled)
{
    const auto expectEnabled = [](const QDialog& window, bool online) {
        EXPECT_EQ(edit(window, D::IDC_REFRESH_INTERVAL)->isEnabled(), online);
        EXPECT_EQ(edit(window, D::IDC_FROM)->isEnabled(), !online);
        EXPECT_EQ(edit(window, D::IDC_TO)->isEnabled(), !online);
        // The sampling interval stays disabled in both modes.
        EXPECT_FALSE(edit(window, D::IDC_SAMPLING_INTERVAL)->isEnabled());
    };
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "starting online" : "starting historic");
        dlg.m_online = online;
        EXPECT_EQ(run([&](QDialog& window) {
                      EXPECT_TRUE(item<QRadioButton>(window, online ? D::IDC_ONLINE : D::IDC_HISTORIC)->isChecked());
                      expectEnabled(window, online);
                      click(window, online ? D::IDC_HISTORIC : D::IDC_ONLINE);
                      expectEnabled(window, !online);
                      click(window, online ? D::IDC_ONLINE : D::IDC_HISTORIC);
                      expectEnabled(window, online);
                      // The last click leaves the opposite mode, which OK hands back in m_online.
                      click(window, online ? D::IDC_HISTORIC : D::IDC_ONLINE);
                      click(window, IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(dlg.m_online, !online);
    }
}

TEST_F(SettingsDialog, SamplingIntervalShowsWithUpToSixDigits)
{
    // Up to six significant digits: 2.5 stays as it is, while 1234567 needs seven and turns into
    // exponent form with a capital E.
    const std::pair<float, const char*> cases[] = {{60.0f, "60"}, {0.0f, "0"}, {2.5f, "2.5"}, {1234567.0f, "1.23457E+06"}};
    for (const auto& [seconds, text] : cases) {
        dlg.m_samplingInterval = seconds;
        run([&](QDialog& window) {
            EXPECT_EQ(edit(window, D::IDC_SAMPLING_INTERVAL)->text(), text);
            pressEscape(window);
        });
    }
}

TEST_F(SettingsDialog, IntervalBoundsAreAccepted)
{
    // Both ends of the 5 to 100000 range are accepted without a message.
    for (const std::uint32_t seconds : {5u, 100000u}) {
        EXPECT_EQ(run([&](QDialog& window) {
                      edit(window, D::IDC_REFRESH_INTERVAL)->setText(QString::number(seconds));
                      click(window, IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(dlg.m_refreshInterval, seconds);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsDialog, BadInputIsRefusedWithTheFieldsMessageAndTheFocusOnIt)
{
    const ScopedUserLocale german("de_DE.UTF-8");
    // Out-of-range integers get the range message, while empty text, a sign, trailing letters and
    // 4294967296, one past the largest 32-bit unsigned value, get the integer message; 31 February
    // is no date, and an empty end is refused too.
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {D::IDC_REFRESH_INTERVAL, "4", kRangeMessage},
        {D::IDC_REFRESH_INTERVAL, "100001", kRangeMessage},
        {D::IDC_REFRESH_INTERVAL, "0", kRangeMessage},
        {D::IDC_REFRESH_INTERVAL, "zehn", kIntegerMessage},
        {D::IDC_REFRESH_INTERVAL, "", kIntegerMessage},
        {D::IDC_REFRESH_INTERVAL, "-5", kIntegerMessage},
        {D::IDC_REFRESH_INTERVAL, "12s", kIntegerMessage},
        {D::IDC_REFRESH_INTERVAL, "4294967296", kIntegerMessage},
        {D::IDC_FROM, "31.02.2026 10:00:00", kDateMessage},
        {D::IDC_TO, "", kDateMessage},
        {D::IDC_SAMPLING_INTERVAL, "x", kNumberMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        dlg.m_online = c.id == D::IDC_REFRESH_INTERVAL;  // so the field is enabled where it can be
        // Reset each case so a refused value cannot carry over.
        dlg.m_refreshInterval = 10;
        messages.clear();
        // The refused OK keeps the dialog open, so only Escape ends it and the result is IDCANCEL.
        EXPECT_EQ(run([&](QDialog& window) {
                      QLineEdit* field = edit(window, c.id);
                      field->setText(c.text);
                      click(window, IDOK);
                      EXPECT_TRUE(window.isVisible());
                      // The sampling field is disabled in every mode, so focus and selection are
                      // checked only for enabled fields: the refused field gets the focus with all
                      // its text selected.
                      if (field->isEnabled()) {
                          EXPECT_EQ(window.focusWidget(), field);
                          EXPECT_EQ(field->selectedText(), field->text());
                      }
                      pressEscape(window);
                  }),
                  IDCANCEL);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
}

TEST_F(SettingsDialog, IntervalIsValidatedInHistoricModeToo)
{
    dlg.m_online = false;
    // 4 is just below the range; the disabled field is still validated on OK and keeps the dialog
    // open.
    dlg.m_refreshInterval = 4;
    EXPECT_EQ(run([](QDialog& window) {
                  EXPECT_FALSE(edit(window, D::IDC_REFRESH_INTERVAL)->isEnabled());
                  click(window, IDOK);
                  EXPECT_TRUE(window.isVisible());
                  pressEscape(window);
              }),
              IDCANCEL);
    EXPECT_EQ(messages, std::vector<std::string>{kRangeMessage});
}

TEST_F(SettingsDialog, DatesShowAndParseInTheUserLocale)
{
    const ScopedUserLocale german("de_DE.UTF-8");
    dlg.m_online = false;
    EXPECT_EQ(run([](QDialog& window) {
                  // Under the German locale dates show as day.month.year with a 24-hour time,
                  // seconds included.
                  EXPECT_EQ(edit(window, D::IDC_FROM)->text(), "03.02.2026 07:05:00");
                  EXPECT_EQ(edit(window, D::IDC_TO)->text(), "03.02.2026 08:05:30");
                  edit(window, D::IDC_FROM)->setText("04.02.2026 08:00:00");
                  // A date without a time is accepted; the expected value is makeDate given no
                  // time.
                  edit(window, D::IDC_TO)->setText("05.02.2026");
                  click(window, IDOK);
              }),
              IDOK);
    EXPECT_EQ(dlg.m_from.date, makeDate(2026, 2, 4, 8));
    EXPECT_EQ(dlg.m_to.date, makeDate(2026, 2, 5));
    EXPECT_TRUE(dlg.m_from.valid && dlg.m_to.valid);
}

TEST_F(SettingsDialog, StartAfterEndIsPassedBackUnchanged)
{
    dlg.m_online = false;
    dlg.m_from = {makeDate(2026, 3, 1, 12), true};
    // The start lies a month after the end; OK takes it without a message and returns both as
    // given.
    dlg.m_to = {makeDate(2026, 2, 1, 12), true};
    EXPECT_EQ(run([](QDialog& window) {
                  click(window, D::IDC_GRAPH);
                  click(window, IDOK);
              }),
              IDOK);
    EXPECT_EQ(dlg.m_from.date, makeDate(2026, 3, 1, 12));
    EXPECT_EQ(dlg.m_to.date, makeDate(2026, 2, 1, 12));
    // The graph click alone raises the flag here.
    EXPECT_TRUE(dlg.m_changed);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsDialog, CancelAndEscapeReadNothingBack)
{
    // Cancel and Escape are tried in turn after the same edits.
    const std::function<void(QDialog&)> closers[] = {[](QDialog& w) { click(w, IDCANCEL); }, pressEscape};
    for (const auto& close : closers) {
        EXPECT_EQ(run([&](QDialog& window) {
                      edit(window, D::IDC_REFRESH_INTERVAL)->setText("20");
                      click(window, D::IDC_TABLE);
                      close(window);
                  }),
                  IDCANCEL);
        // Neither the typed 20 nor the table choice reaches dlg.
        EXPECT_EQ(dlg.m_refreshInterval, 10u);
        EXPECT_EQ(dlg.m_view, 0);
    }
}

TEST_F(SettingsDialog, EnglishSatelliteGivesTheEnglishDialogAndMessages)
{
    std::string error;
    // On failure error holds the reason, which the assertion prints.
    const auto english = tarox::ResourceModule::loadSatellite(ENGLISH_SATELLITE, &error);
    ASSERT_TRUE(english) << error;
    // Setting the resource handle makes the next dialog and its message boxes use the English
    // texts.
    tarox::setResourceHandle(english.get());
    EXPECT_EQ(run([](QDialog& window) {
                  EXPECT_EQ(window.windowTitle(), "Settings");
                  // The first OK is refused with the range message and the dialog stays open for
                  // the second try, refused with the integer message.
                  edit(window, D::IDC_REFRESH_INTERVAL)->setText("100001");
                  click(window, IDOK);
                  edit(window, D::IDC_REFRESH_INTERVAL)->setText("ten");
                  click(window, IDOK);
                  pressEscape(window);
              }),
              IDCANCEL);
    EXPECT_EQ(messages, (std::vector<std::string>{"Please enter an integer between 5 and 100000.",
                                                  "Please enter an integer."}));
}

}  // namespace
