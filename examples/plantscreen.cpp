// A process database on one screen: the boiler's trend above, the plant's
// alarms below.
//
//     plantscreen --db plant.db [--screenshot shot.png]
#include <QApplication>
#include <QCommandLineParser>
#include <QSplitter>
#include <QTimer>
#include <cstdio>

#include <tarox/alarmlistwidget.h>
#include <tarox/historywidget.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"db", "The process database to show.", "FILE", "plant.db"});
    options.addOption({"screenshot", "Save the window to FILE once shown, then quit.", "FILE"});
    options.process(app);

    QSplitter window(Qt::Vertical);
    auto* history = new Tarox::HistoryWidget(&window);
    auto* alarms = new Tarox::AlarmListWidget(&window);
    // Both controls are driven through their ControlWidget base. Each one's error signal is
    // connected before setDatabase, so every error it reports from then on is printed to stderr,
    // and both are given the same database file.
    const QList<Tarox::ControlWidget*> controls{history, alarms};
    for (Tarox::ControlWidget* control : controls) {
        QObject::connect(control, &Tarox::ControlWidget::errorOccurred,
                         [](const Tarox::Error& error) { std::fprintf(stderr, "%s\n", qPrintable(error.message())); });
        // The db option has the default plant.db, so a path is passed here even when the option is
        // left out.
        control->setDatabase(options.value("db"));
    }
    history->setHistory("Boiler");
    history->setTimeSpan(30);
    history->setTimeSpanUnit(Tarox::HistoryWidget::Minutes);
    const QColor curves[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::darkCyan, Qt::darkYellow};
    // Datapoints are numbered from 1 and the colours repeat every six, so datapoint 7 gets red
    // again, since (7 - 1) % 6 = 0. The count is read after setHistory, once the boiler's
    // datapoints are known.
    for (int i = 1; i <= history->datapointCount(); ++i) history->setDatapointColor(i, curves[(i - 1) % 6]);
    history->setOnline(true);

    window.resize(1000, 700);
    window.setWindowTitle("Plant");
    window.show();
    if (options.isSet("screenshot")) {
        // About 1.5 s after the window is shown, its contents are saved to the given file. The
        // event loop then ends with exit code 0 when the save succeeded and 1 when it failed.
        QTimer::singleShot(1500, &window, [&] {
            const bool saved = window.grab().save(options.value("screenshot"));
            app.exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
