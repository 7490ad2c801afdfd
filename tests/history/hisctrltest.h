#pragma once
// A history control made fresh for each test, driven through its automation
// interface as a host drives it, with a fixed clock.

#include <gtest/gtest.h>

#include "history/taroxhisctrl.h"
#include "platform/automation/oledate.h"
#include "platform/gdi/dchandle.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"
#include "support/dispatchcalls.h"
#include "support/freshregistry.h"
#include "support/guiapplication.h"

class HisCtrlTest : public ::testing::Test, public DispatchCalls {
protected:
    HisCtrlTest()
    {
        driver = DispatchDriver(ComPtr<IDispatch>(static_cast<IDispatch*>(ctrl.get())));
        ensureApplication();
        ctrl->setClock([this] { return clock; });
        ctrl->InitNew();
    }

    // Renders the control through its automation interface into a new image:
    // the hour up to the clock.
    QImage renderImage(int width, int height)
    {
        QImage image = makeImage(width, height, 96);
        DeviceContext dc(image);
        driver.invokeMethod(driver.idOfName(u"Render"),
                            {Variant(handleOfDeviceContext(dc)), Variant::fromDate(clock), Variant(1.0 / 24), Variant(0),
                             Variant(0), Variant(width), Variant(height)});
        return image;
    }

    FreshRegistry registry;
    DATE clock = makeDate(2026, 12, 13, 12, 0, 0);
    ComPtr<CTaroxHisCtrl> ctrl = makeComObject<CTaroxHisCtrl>();
};
