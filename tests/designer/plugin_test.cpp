// The Designer plugin: its widget collection as QPluginLoader gives it, the
// widgets inside Qt Designer's form editor showing their design pictures,
// and the task menu "Eigenschaften..." keeping what the property frame sets
// in the form.

#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPluginLoader>
#include <QPushButton>
#include <QSet>
#include <QUndoStack>
#include <QXmlStreamReader>

#include "designertest.h"
#include "formeditor.h"
#include "support/modaldialog.h"

namespace {

// QPluginLoader's destructor does not unload the library, so the returned interfaces stay valid
// after the loader goes out of scope. If the instance is not a widget collection, the failure is
// recorded without stopping the test and an empty list is returned, so callers' loops simply do
// nothing.
QList<QDesignerCustomWidgetInterface*> pluginWidgets()
{
    QPluginLoader loader(QStringLiteral(TAROX_DESIGNER_PLUGIN));
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    EXPECT_TRUE(collection) << loader.errorString().toStdString();
    return collection ? collection->customWidgets() : QList<QDesignerCustomWidgetInterface*>();
}

// Matches on the full class name, namespace included. When there is no match it records a failure
// and returns nullptr, so callers have to check the result before using it.
QDesignerCustomWidgetInterface* pluginWidget(const QString& className)
{
    for (QDesignerCustomWidgetInterface* widget : pluginWidgets())
        if (widget->name() == className) return widget;
    ADD_FAILURE() << "the plugin has no " << className.toStdString();
    return nullptr;
}

// The class, object name and size of the widget a form gets from the widget box.
struct DroppedWidget {
    QString className;
    QString objectName;
    QSize size;
};

// Only the first widget element sets the class and object name, so nested widgets cannot overwrite
// the outer one. Every width or height element found anywhere overwrites the size. For example, a
// geometry rect with width 400 and height 200 gives a size of 400×200.
DroppedWidget droppedWidgetOf(const QString& domXml)
{
    DroppedWidget dropped;
    QXmlStreamReader xml(domXml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("widget") && dropped.className.isEmpty()) {
            dropped.className = xml.attributes().value(QStringLiteral("class")).toString();
            dropped.objectName = xml.attributes().value(QStringLiteral("name")).toString();
        } else if (xml.name() == QStringLiteral("width")) {
            dropped.size.setWidth(xml.readElementText().toInt());
        } else if (xml.name() == QStringLiteral("height")) {
            dropped.size.setHeight(xml.readElementText().toInt());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return dropped;
}

QImage pictureOf(QWidget& widget)
{
    // A fixed size makes two pictures comparable pixel for pixel. Converting to RGB32 leaves only
    // opaque colour values.
    widget.resize(480, 300);
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Collects the distinct colours of every pixel; at 480×300 that is 144000 lookups.
QSet<QRgb> coloursOf(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours;
}

}  // namespace

TEST_F(DesignerTest, TheCollectionOffersBothWidgetsInTheGroupTarox)
{
    const QList<QDesignerCustomWidgetInterface*> widgets = pluginWidgets();
    QStringList names;
    for (QDesignerCustomWidgetInterface* widget : widgets) {
        names << widget->name();
        SCOPED_TRACE(widget->name().toStdString());
        EXPECT_EQ(widget->group(), QStringLiteral("Tarox"));
        EXPECT_FALSE(widget->icon().isNull());
        EXPECT_FALSE(widget->toolTip().isEmpty());
        EXPECT_FALSE(widget->whatsThis().isEmpty());
        EXPECT_FALSE(widget->isContainer());
        const DroppedWidget dropped = droppedWidgetOf(widget->domXml());
        EXPECT_EQ(dropped.className, widget->name());
        EXPECT_FALSE(dropped.objectName.isEmpty());
        // The size the widget box gives a new widget must be above 100 in both directions.
        EXPECT_TRUE(dropped.size.width() > 100 && dropped.size.height() > 100) << dropped.size.width();

        // Made by a form loader that never initializes the plugin: a running control.
        std::unique_ptr<QWidget> made(widget->createWidget(nullptr));
        auto* control = qobject_cast<Tarox::ControlWidget*>(made.get());
        ASSERT_TRUE(control);
        // The meta-object class name has to equal name(), which includes the namespace.
        EXPECT_EQ(made->metaObject()->className(), widget->name());
        EXPECT_TRUE(control->isValid()) << control->lastError().message().toStdString();
        EXPECT_TRUE(control->userMode());
    }
    // The order here is the order in which the collection lists its widgets.
    EXPECT_EQ(names, QStringList({QStringLiteral("Tarox::HistoryWidget"), QStringLiteral("Tarox::AlarmListWidget")}));
    EXPECT_EQ(pluginWidget(QStringLiteral("Tarox::HistoryWidget"))->includeFile(),
              QStringLiteral("tarox/historywidget.h"));
    EXPECT_EQ(pluginWidget(QStringLiteral("Tarox::AlarmListWidget"))->includeFile(),
              QStringLiteral("tarox/alarmlistwidget.h"));
}

TEST_F(DesignerTest, InTheFormEditorTheWidgetsShowTheirDesignPictures)
{
    FormEditor editor(pluginFolder());
    QDesignerWidgetBoxInterface* box = editor.core()->widgetBox();
    QStringList boxed;
    // Only the Tarox category is searched; widgets in other categories are ignored.
    for (int c = 0; c < box->categoryCount(); ++c) {
        if (box->category(c).name() != QStringLiteral("Tarox")) continue;
        for (int w = 0; w < box->category(c).widgetCount(); ++w) boxed << box->category(c).widget(w).name();
    }
    // Sorting removes any dependence on the box's order: AlarmListWidget comes before
    // HistoryWidget.
    boxed.sort();
    EXPECT_EQ(boxed, QStringList({QStringLiteral("Tarox::AlarmListWidget"), QStringLiteral("Tarox::HistoryWidget")}));

    QDesignerCustomWidgetInterface* historyPlugin = pluginWidget(QStringLiteral("Tarox::HistoryWidget"));
    QDesignerCustomWidgetInterface* alarmsPlugin = pluginWidget(QStringLiteral("Tarox::AlarmListWidget"));
    ASSERT_TRUE(historyPlugin && alarmsPlugin);
    // Creating the FormEditor initialized the plugins. Widgets made from then on are in design
    // mode, as checked below.
    ASSERT_TRUE(historyPlugin->isInitialized() && alarmsPlugin->isInitialized());
    std::unique_ptr<QWidget> history(historyPlugin->createWidget(nullptr));
    std::unique_ptr<QWidget> alarms(alarmsPlugin->createWidget(nullptr));
    EXPECT_FALSE(qobject_cast<Tarox::ControlWidget*>(history.get())->userMode());
    EXPECT_FALSE(qobject_cast<Tarox::ControlWidget*>(alarms.get())->userMode());

    // The history's sample curve is drawn in red over the chart.
    const QImage historyPicture = pictureOf(*history);
    QWidget empty;
    // Comparing with an empty widget of the same size shows that the history paints something of
    // its own.
    EXPECT_NE(historyPicture, pictureOf(empty));
    EXPECT_TRUE(coloursOf(historyPicture).contains(qRgb(255, 0, 0))) << "no sample curve";

    // The alarm list's samples are rows in the colours of their event
    // types, which a running list without a database does not have.
    auto* samples = qobject_cast<Tarox::AlarmListWidget*>(alarms.get());
    // Event type 2's text colour serves as the mark of the sample rows and must be a valid colour.
    const QColor came = samples->textColor(2);
    ASSERT_TRUE(came.isValid());
    Tarox::AlarmListWidget running;
    EXPECT_TRUE(coloursOf(pictureOf(*samples)).contains(came.rgb())) << "no sample rows";
    // A plain running list, with no database, must lack that colour, so the colour can only come
    // from the design-mode samples.
    EXPECT_FALSE(coloursOf(pictureOf(running)).contains(came.rgb()));
}

TEST_F(DesignerTest, EigenschaftenKeepsWhatThePropertyFrameSetsInTheForm)
{
    // Declared outside the block so the saved form outlives the editor. It is loaded again only
    // after the FormEditor is destroyed.
    QByteArray saved;
    {
        FormEditor editor(pluginFolder());
        QDesignerFormWindowInterface* form = editor.open(plantForm());
        auto* history = form->mainContainer()->findChild<Tarox::HistoryWidget*>(QStringLiteral("history"));
        auto* alarms = form->mainContainer()->findChild<Tarox::AlarmListWidget*>(QStringLiteral("alarms"));
        ASSERT_TRUE(history && alarms);
        // In design mode the form's database is only named: no database is needed.
        EXPECT_FALSE(history->userMode());
        EXPECT_EQ(history->database(), QStringLiteral("plant.db"));
        // Design mode only stores the name "plant.db"; opening nothing means nothing can fail.
        EXPECT_FALSE(history->lastError()) << history->lastError().message().toStdString();

        QExtensionManager* extensions = editor.core()->extensionManager();
        for (Tarox::ControlWidget* control : {static_cast<Tarox::ControlWidget*>(history),
                                               static_cast<Tarox::ControlWidget*>(alarms)}) {
            auto* menu = qt_extension<QDesignerTaskMenuExtension*>(extensions, control);
            ASSERT_TRUE(menu) << control->objectName().toStdString();
            ASSERT_EQ(menu->taskActions().size(), 1);
            EXPECT_EQ(menu->taskActions().front()->text(), QStringLiteral("Eigenschaften..."));
            // The single task action is also the preferred edit action.
            EXPECT_EQ(menu->preferredEditAction(), menu->taskActions().front());
        }

        ASSERT_TRUE(history->legend());
        QAction* properties = qt_extension<QDesignerTaskMenuExtension*>(extensions, history)->taskActions().front();
        // Triggering the action opens the property frame as a modal dialog. The second callback
        // works that dialog: it toggles the legend, then confirms with OK.
        runModal(
            [&] {
                properties->trigger();
                return 0;
            },
            [](QDialog& frame) {
                frame.findChild<QCheckBox*>(QStringLiteral("id230"))->click();  // the legend
                frame.findChild<QPushButton*>(QStringLiteral("id1"))->click();  // OK
            });
        EXPECT_FALSE(history->legend());
        EXPECT_TRUE(form->isDirty());
        saved = form->contents().toUtf8();
        // The frame's change must end up in the form's text as a Legend property, not only in the
        // live widget.
        EXPECT_TRUE(saved.contains(R"(<property name="Legend">)")) << saved.toStdString();

        // One undo step takes the frame's change back.
        form->commandHistory()->undo();
        EXPECT_TRUE(history->legend());
        EXPECT_FALSE(form->isDirty());
    }

    // The form as Designer saved it, loaded by an application: the frame's
    // change and what the form set before.
    const std::unique_ptr<QWidget> form = loadForm(saved);
    ASSERT_TRUE(form);
    auto* history = form->findChild<Tarox::HistoryWidget*>(QStringLiteral("history"));
    ASSERT_TRUE(history);
    // The application loader leaves the control in user mode, so the named database is opened.
    EXPECT_TRUE(history->userMode());
    EXPECT_FALSE(history->legend());
    // The strip label lives only in the settings, so this shows the settings written earlier
    // survived the frame's edit.
    EXPECT_EQ(history->stripLabel(2), QStringLiteral("Temperaturen"));
    EXPECT_EQ(history->timeSpan(), 30);
    EXPECT_GT(history->datapointCount(), 0);
}
