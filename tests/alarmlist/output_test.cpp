// Printing and saving the alarm list against a real process database: what
// the list shows goes to the file and to the pages, errors as a host and as
// the user see them.

#include "alarmlistwindowtest.h"

#include <QFile>
#include <QFileDialog>

#include <cerrno>

#include "platform/automation/bstr.h"
#include "platform/automation/fileerror.h"
#include "platform/framework/dialogids.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/printersetup.h"
#include "support/modaldialog.h"

namespace {

// An unopenable file gives "(no file)", so a failed comparison shows a missing file apart from an
// empty one.
std::string contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(no file)");
}

// The pages of a PDF file, -1 without the file.
int pagesOf(const QString& path)
{
    QFile pdf(path);
    // Counts the raw "/Type /Page\n" entries. The trailing newline keeps "/Type /Pages" from
    // matching, and the count relies on the writer spelling page objects exactly this way.
    return pdf.open(QIODevice::ReadOnly) ? int(pdf.readAll().count("/Type /Page\n")) : -1;
}

class AlarmListOutput : public AlarmListWindowTest {
protected:
    AlarmListOutput()
    {
        // Every message box is answered OK and its text kept, so tests can tell errors shown to
        // the user from errors only returned to the host.
        previousHandler_ = setMessageBoxHandler([this](const std::string& text, unsigned) {
            messages.push_back(text);
            return IDOK;
        });
    }
    ~AlarmListOutput() override
    {
        // Restores the handler and stops printing to a file, so later tests print and show
        // messages normally.
        setMessageBoxHandler(previousHandler_);
        setPrintToFile(std::nullopt);
    }

    // Calls SaveAs by the dispatch id looked up from its name, as a host script would.
    void saveAs(const QString& path)
    {
        driver.invokeMethod(driver.idOfName(u"SaveAs"), {Variant(toUtf16(path.toStdString()))});
    }
    SCODE print()
    {
        // errorOf turns a failure raised by the invocation into its SCODE.
        return errorOf([&] { driver.invokeMethod(driver.idOfName(u"Print")); });
    }

    std::vector<std::string> messages;

private:
    MessageBoxHandler previousHandler_;
};

// The heading row every saved file starts with: tab separated and ended by CR LF.
constexpr const char* kHeading = "Zeit\tZustand\tText\r\n";

TEST_F(AlarmListOutput, SavingWritesTheHeadingThenWhatTheListShowsAsItShowsIt)
{
    create();
    const QString path = dir.filePath("alarme.txt");
    saveAs(path);
    EXPECT_EQ(contentOf(path), kHeading) << "an empty list";

    // The first argument is minutes before the fixture clock of 10:30, so 20 gives 10:10:00 and 10
    // gives 10:20:00.
    addEvent(20, 3, 1, u'A');   // Tank err, upper alarm: "Gekommen"
    addEvent(10, 1, -1, u'A');  // Kessel ERR, lower alarm
    addEvent(5, 2, 0, u'N');    // gone: not shown by the state filter
    // The expected text below shows the Kessel row's event column empty, and the tab of the Tank
    // row's text written as a blank.
    put(u"EventFormat", Variant(u""), {Variant(std::int16_t{3})});
    put(u"TextFormat", Variant(u"$(Datapoint.Text)\tmit Tab"), {Variant(std::int16_t{2})});
    saveAs(path);
    EXPECT_EQ(contentOf(path), std::string(kHeading) +
                                   "13.12.2026 10:20:00\t\tKessel ERR\r\n"
                                   "13.12.2026 10:10:00\tGekommen\tTank err mit Tab\r\n")
        << "newest first as shown; an empty event column; a tab inside a text written as a blank";

    // The time filter keeps rows whose shown time contains "10:1": 10:10:00 passes, 10:20:00 does
    // not.
    put(u"FilterRowVisible", Variant(true));
    typeFilter(0, "10:1");
    ASSERT_EQ(shown().size(), 1u);
    saveAs(path);
    EXPECT_EQ(contentOf(path), std::string(kHeading) + "13.12.2026 10:10:00\tGekommen\tTank err mit Tab\r\n")
        << "only what passes the time filter";
}

TEST_F(AlarmListOutput, ACommentWithLineBreaksIsSavedOnTheItemsOwnLine)
{
    // The comment holds CR LF, LF, a tab and a lone CR; each becomes one blank in the saved line.
    procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
        procdb::insertAlarmEvent(c, {EVENT_Acknowledgement, instantOf(clock - 5 / 1440.0), 1, 1, u'Q', "op",
                                     "Druck geprüft\r\nVentil zu\nPumpe\taus\rok"});
        procdb::setAlarm(c, 1, 1, u'Q');
    });
    create();
    ASSERT_EQ(shown().size(), 1u);
    const QString path = dir.filePath("alarme.txt");
    saveAs(path);
    EXPECT_EQ(contentOf(path),
              std::string(kHeading) + "13.12.2026 10:25:00\tQuittiert op: Druck geprüft Ventil zu Pumpe aus ok\tKessel ERR\r\n")
        << "each line break (CR LF, LF, CR) and tab inside a text is one blank";
}

TEST_F(AlarmListOutput, AFileThatCannotBeWrittenRaisesDispatchException500WithTheSystemsText)
{
    create();
    struct Case {
        QString path;
        int error;
    };
    // A path under a missing directory fails with ENOENT, and the temporary directory itself, as a
    // file, fails with EISDIR.
    for (const Case& c : {Case{dir.filePath("missing/alarme.txt"), ENOENT}, Case{dir.path(), EISDIR}}) {
        const std::string path = c.path.toStdString();
        Variant argument(toUtf16(path));
        DISPPARAMS params{&argument, nullptr, 1, 0};
        EXCEPINFO info;
        Variant result;
        // Invoke is called directly, so the EXCEPINFO filled for the host can be inspected.
        EXPECT_EQ(ctrl->Invoke(driver.idOfName(u"SaveAs"), GUID_NULL, 0, DISPATCH_METHOD, &params, &result, &info,
                               nullptr),
                  DISP_E_EXCEPTION);
        EXPECT_EQ(info.wCode, 500) << path;
        EXPECT_EQ(info.scode, S_OK) << "the exception's own number, no result code";
        EXPECT_EQ(toAnsi(info.bstrDescription), fileErrorText(path, c.error));
        // 0x3F4 is 1012, which is 500 plus 0x200.
        EXPECT_EQ(errorOf([&] { saveAs(c.path); }), hr(0x800403F4)) << "IDispatch error #500 for the caller";
    }
}

TEST_F(AlarmListOutput, TheSaveCommandOffersTextAndCsvFilesAndWritesTheChosenOne)
{
    addEvent(20, 3, 1, u'A');
    create();
    EXPECT_TRUE(ctrl->toolBar()->action(CTaroxAlarmListCtrl::ID_SAVE)->isEnabled());
    runModal(
        [&] {
            ctrl->OnCommand(CTaroxAlarmListCtrl::ID_SAVE);
            return 0;
        },
        [&](QDialog& window) {
            auto* dialog = qobject_cast<QFileDialog*>(&window);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->nameFilters(), QStringList({"Textdateien (*.txt)", "CSV-Dateien (*.csv)"}));
            EXPECT_EQ(dialog->defaultSuffix(), "txt");
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            // The name has no suffix; the default suffix "txt" makes the written file liste.txt.
            dialog->selectFile(dir.filePath("liste"));
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        });
    EXPECT_EQ(contentOf(dir.filePath("liste.txt")),
              std::string(kHeading) + "13.12.2026 10:10:00\tGekommen\tTank err\r\n");
    EXPECT_TRUE(messages.empty());
}

// With no rows both entry points fail with E_FAIL, and no file is written.
TEST_F(AlarmListOutput, PrintingAnEmptyListFailsAndPrintsNothing)
{
    create();
    const QString pdf = dir.filePath("leer.pdf");
    setPrintToFile(pdf);
    EXPECT_EQ(print(), E_FAIL);
    EXPECT_EQ(ctrl->PrintList(true), E_FAIL);
    EXPECT_FALSE(QFile::exists(pdf)) << "no page, no file";
    EXPECT_TRUE(messages.empty());
}

TEST_F(AlarmListOutput, ExactlyRowsPerPageItemsFillOnePageAndOneMoreStartsASecond)
{
    create();
    put(u"AlarmStateFilter", Variant(std::int16_t{0}));
    EXPECT_TRUE(ctrl->toolBar()->action(CTaroxAlarmListCtrl::ID_PRINT)->isEnabled());
    const QString pdf = dir.filePath("alarme.pdf");
    setPrintToFile(pdf);
    // Counting down makes each added item newer than the ones before, and no two items share a
    // time.
    int minutesAgo = 1000;
    const auto addItems = [&](int count) {
        for (int i = 0; i < count; ++i) addEvent(minutesAgo--, 1 + i % 4, 1, u'A');
        // Refresh makes the list read the new events, so rowCount matches the items added.
        driver.invokeMethod(driver.idOfName(u"Refresh"));
    };
    addItems(1);
    ASSERT_EQ(print(), S_OK);
    EXPECT_EQ(pagesOf(pdf), 1);
    // Read after a job has run. The cases then fill exactly this many rows for one page, and one
    // row more for two.
    const int rowsPerPage = ctrl->m_printing.rowsPerPage;
    ASSERT_GT(rowsPerPage, 10) << "an A4 page holds a few dozen rows";

    addItems(rowsPerPage - 1);
    ASSERT_EQ(model().rowCount(), rowsPerPage);
    ASSERT_EQ(print(), S_OK);
    EXPECT_EQ(pagesOf(pdf), 1);
    EXPECT_EQ(ctrl->m_printing.rowsPerPage, rowsPerPage);

    addItems(1);
    ASSERT_EQ(print(), S_OK);
    EXPECT_EQ(pagesOf(pdf), 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(ctrl->window()->window()->isEnabled()) << "enabled again after the job";
}

TEST_F(AlarmListOutput, AJobThatCannotStartIsReportedOnlyToTheUser)
{
    addEvent(20, 3, 1, u'A');
    create();
    // The directory does not exist, so the print job cannot open its PDF.
    setPrintToFile(dir.filePath("missing/alarme.pdf"));
    EXPECT_EQ(print(), E_FAIL);
    EXPECT_TRUE(messages.empty()) << "Print raises the error, it shows nothing";
    EXPECT_TRUE(ctrl->window()->window()->isEnabled());
    // Unlike Print, the toolbar command shows the failure to the user in a message box.
    ctrl->OnCommand(CTaroxAlarmListCtrl::ID_PRINT);
    EXPECT_EQ(messages, std::vector<std::string>{"Der Druckauftrag konnte nicht gestartet werden."});
    EXPECT_TRUE(ctrl->window()->window()->isEnabled());
}

}  // namespace
