// What the control puts out through its automation interface: the CSV file,
// the about box and the stock font.

#include "hisctrltest.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "support/memoryhistory.h"

// Three datapoints with samples a minute apart; method 31 writes a tab-separated file of the
// datapoints still shown, with quotes in texts doubled and lines ending in CR LF.
TEST_F(HisCtrlTest, SaveToCsvWritesTheDisplayedDatapointsOldestFirst)
{
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"TI101", u"Temp \"innen\"");
    history->addDatapoint(2, u"FI201", u"Flow");
    history->addDatapoint(3, u"XS301", u"Pumpe");
    history->interval = 60;
    const DATE t0 = makeDate(2025, 12, 24, 10, 0, 0);
    history->addSample(t0, {Variant(21.5), Variant(0.0), Variant(true)});
    history->addSample(t0 + 60.0 / 86400, {Variant(), Variant(u"aus"), Variant(false)});
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    put(u"DatapointStrip", Variant(std::int32_t{0}), {Variant(std::int16_t{2})});  // Flow hidden

    QTemporaryDir dir;
    const QString file = dir.filePath("window.csv");
    driver.invokeMethod(31, {Variant(file.toStdU16String()), Variant::fromDate(t0 + 0.01), Variant(0.02)});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A missing value becomes an empty field and booleans become 1 and 0; the hidden Flow column
    // drops out together with its values.
    EXPECT_EQ(f.readAll().toStdString(),
              "\tTemp \"\"innen\"\"\tPumpe\r\n"
              "12/24/25 10:00:00\t21.5\t1\r\n"
              "12/24/25 10:01:00\t\t0\r\n");

    // A folder that does not exist makes the call fail with an automation error carrying this
    // code.
    const QString badPath = dir.filePath("missing/folder/window.csv");
    EXPECT_EQ(errorOf([&] {
                  driver.invokeMethod(31, {Variant(badPath.toStdU16String()), Variant::fromDate(t0), Variant(0.02)});
              }),
              hr(0x80070003));
}

TEST_F(HisCtrlTest, AboutBoxShowsTheAboutDialog)
{
    QString title;
    // The dialog is modal, so this zero-delay timer runs inside its event loop, reads the title
    // and closes the dialog so that the call returns.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->accept();
        }
    });
    driver.invokeMethod(-552);
    EXPECT_EQ(title, "About Tarox History Control");
}

TEST_F(HisCtrlTest, FontIsAnObjectThatWritesBackIntoTheControl)
{
    Variant font = get(u"Font");
    ASSERT_EQ(font.vt(), VT_DISPATCH);
    DispatchDriver fontDriver{ComPtr<IDispatch>(font.pdispVal())};
    // The font object writes each change straight into the control's font and marks the control as
    // modified.
    fontDriver.putProperty(fontDriver.idOfName(u"Bold"), Variant(true));
    fontDriver.putProperty(fontDriver.idOfName(u"size"), Variant(12.0));
    EXPECT_TRUE(ctrl->font().bold);
    EXPECT_EQ(ctrl->font().size, 12.0);
    EXPECT_TRUE(ctrl->isModified());

    // Writing Font takes over another control's font.
    auto other = makeComObject<CTaroxHisCtrl>();
    FontDescription f;
    f.name = "DejaVu Sans";
    f.italic = true;
    other->setFont(f);
    // Writing Font copies the other font as a whole, so bold falls back to the other control's
    // unset value.
    put(u"Font", Variant(other->fontObject()));
    EXPECT_EQ(ctrl->font().name, "DejaVu Sans");
    EXPECT_TRUE(ctrl->font().italic);
    EXPECT_FALSE(ctrl->font().bold);
}
