#pragma once
// An alarm list control with its real window (list view, toolbar, date
// picker) on a process database of its own: datapoints 1 to 4 with texts, and
// alarm events added at chosen times. The clock stands at 13 December 2026,
// 10:30.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "alarmlist/listitems.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "database/dispids.h"
#include "platform/automation/oledate.h"
#include "platform/framework/controlmoduleapp.h"
#include "procdb/database.h"
#include "procdb/sqlitestorage.h"
#include "procdb/writer.h"
#include "support/dispatchcalls.h"
#include "support/freshregistry.h"
#include "support/guiapplication.h"

class AlarmListWindowTest : public ::testing::Test, public DispatchCalls {
protected:
    AlarmListWindowTest()
    {
        ensureApplication();
        app.setRegistryKey("Brantel\\Tarox");
        app.setAppName("Tarox");
        database = procdb::Database::create(dir.filePath("plant.db").toStdString());
        procdb::sqliteOf(database->storage()).with([](procdb::Connection& c) {
            const char* texts[] = {"Kessel ERR", "Pumpe Err", "Tank err", "Ventil"};
            for (std::int32_t id = 1; id <= 4; ++id) {
                procdb::DatapointDef d;
                d.id = id;
                d.name = "DP" + std::to_string(id);
                d.text = texts[id - 1];
                procdb::addDatapoint(c, d);
            }
        });
    }
    ~AlarmListWindowTest() override
    {
        if (ctrl) ctrl->destroyWindow();
    }

    // Makes the control, without a window yet.
    void makeControl()
    {
        ctrl = makeComObject<CTaroxAlarmListCtrl>();
        driver = DispatchDriver(ComPtr<IDispatch>(static_cast<IDispatch*>(ctrl.get())));
        ctrl->setClock([this] { return clock; });
        ctrl->SetTimeFormat("dd.mm.yyyy hh:nn:ss");
        ctrl->setModifiedFlag(false);
    }
    // Makes the control and its window of the given size; the database is assigned when asked.
    void create(int width = 600, int height = 300, bool withDatabase = true)
    {
        makeControl();
        ctrl->createWindow(nullptr, QRect(0, 0, width, height));
        if (withDatabase) put(u"Database", Variant(database.as<IDispatch>()));
    }

    // Adds an event and sets the datapoint's alarm; returns the event's identifier.
    std::u16string addEvent(double minutesAgo, std::int32_t datapoint, std::int32_t value, char16_t state,
                            std::int16_t kind = EVENT_AlarmValueChange)
    {
        return procdb::sqliteOf(database->storage()).with([&](procdb::Connection& c) {
            const auto id = procdb::insertAlarmEvent(
                c, {kind, instantOf(clock - minutesAgo / 1440.0), datapoint, value, state, "op", "geprüft"});
            procdb::setAlarm(c, datapoint, value, state);
            return procdb::eventIdentifier(id);
        });
    }

    CFilterListCtrl& list() const { return *ctrl->listItems()->list(); }
    QAbstractItemModel& model() const { return *list().model(); }
    // The identifiers of the shown items, top to bottom.
    std::vector<std::u16string> shown() const
    {
        std::vector<std::u16string> ids;
        for (const auto& item : ctrl->listItems()->items()) ids.emplace_back(item.id.view());
        return ids;
    }
    std::string cell(int row, int column) const
    {
        return model().index(row, column).data().toString().toStdString();
    }
    // Types a filter text into a column of the filter row and presses Enter.
    void typeFilter(int column, const QString& text)
    {
        QLineEdit* editor = list().header().filterEditor(column);
        ASSERT_TRUE(editor) << "the filter row is shown";
        editor->setText(text);
        emit editor->returnPressed();
    }

    FreshRegistry registry;
    ControlModuleApp app;
    QTemporaryDir dir;
    ComPtr<procdb::Database> database;
    DATE clock = makeDate(2026, 12, 13, 10, 30, 0);
    ComPtr<CTaroxAlarmListCtrl> ctrl;
};
