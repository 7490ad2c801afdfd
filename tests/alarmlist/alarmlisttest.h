#pragma once
// An alarm list control made fresh for each test, driven through its
// automation interface as a host drives it. Its window exists, with a list
// view that records what the control asks of it, and a fixed clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "alarmlist/alarmlistview.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "platform/automation/oledate.h"
#include "support/changerecorder.h"
#include "support/dispatchcalls.h"
#include "support/freshregistry.h"
#include "support/guiapplication.h"

// Records the list operations the control asks for; shows nothing.
class RecordingListView final : public AlarmListView {
public:
    void DeleteAllItems() override { ++deletes; }
    void RebuildView() override { ++rebuilds; }
    int FilterAndInsert(const AlarmListEvent& event) override
    {
        inserted.push_back(std::u16string(event.id.view()));
        return hides ? -1 : static_cast<int>(inserted.size()) - 1;
    }
    void SortItems() override { ++sorts; }
    void AttachSymbolImages() override { ++symbolAttaches; }
    const AlarmListEvent* FirstSelectedEvent() const override { return selected; }

    int deletes = 0, rebuilds = 0, sorts = 0, symbolAttaches = 0;
    std::vector<std::u16string> inserted;  // asked to show, shown or not
    bool hides = false;                    // the filters hide every event
    const AlarmListEvent* selected = nullptr;
};

class AlarmListTest : public ::testing::Test, public DispatchCalls {
protected:
    AlarmListTest()
    {
        // The control loads its default texts when it is made: the resources come first.
        ensureApplication();
        makeControl();
    }
    // A new control in place of the fixture's, with its window and the recording view,
    // reading the registry as it is now.
    void makeControl()
    {
        if (ctrl) ctrl->attachListView(nullptr);
        driver = DispatchDriver();
        ctrl = makeComObject<CTaroxAlarmListCtrl>();
        driver = DispatchDriver(ComPtr<IDispatch>(static_cast<IDispatch*>(ctrl.get())));
        ctrl->setClock([this] { return clock; });
        ctrl->createWindow(nullptr, QRect(0, 0, 400, 300));
        ctrl->attachListView(&view);
    }
    ~AlarmListTest() override
    {
        if (cookie) notifyPoint->Unadvise(cookie);
        ctrl->attachListView(nullptr);
    }

    // Starts recording the control's property-change notifications.
    ChangeRecorder& recordChanges()
    {
        ctrl->FindConnectionPoint(IPropertyNotifySink::iid, notifyPoint.put());
        notifyPoint->Advise(recorder.get(), &cookie);
        return *recorder;
    }
    // The identifiers of the held events, oldest first.
    std::vector<std::u16string> heldIds() const
    {
        std::vector<std::u16string> ids;
        for (const auto& e : ctrl->m_events) ids.emplace_back(e.id.view());
        return ids;
    }

    FreshRegistry registry;
    DATE clock = makeDate(2026, 12, 13, 10, 30, 0);
    ComPtr<CTaroxAlarmListCtrl> ctrl;
    RecordingListView view;
    ComPtr<ChangeRecorder> recorder = makeComObject<ChangeRecorder>();
    ComPtr<IConnectionPoint> notifyPoint;
    std::uint32_t cookie = 0;
};
