// Render: the control paints itself into a device context the host gives.

#include <QScopeGuard>
#include <QWidget>

#include <memory>

#include "history/taroxhisctrl.h"
#include "platform/automation/automationexception.h"
#include "platform/gdi/dchandle.h"

void CTaroxHisCtrl::Render(std::int32_t dc, AutomationDate end, double range, std::int32_t x, std::int32_t y,
                           std::int32_t cx, std::int32_t cy)
{
    DeviceContext* target = deviceContextFromHandle(dc);
    if (!target) throw AutomationException(E_HANDLE);
    // Without a window the control lays its chart out in a hidden frame of the target's size.
    std::unique_ptr<QWidget> frame;
    if (!hasWindow()) {
        frame = std::make_unique<QWidget>();
        frame->resize(x + cx + 20, y + cy + 20);
        // Creation switches the table off and posts the command that switches it on again; the
        // temporary window is gone before that runs, so the table is switched on here, and the
        // control's state and modified flag stay as they were.
        const bool table = m_displayAsTable;
        const bool modified = isModified();
        createWindow(frame.get(), QRect(0, 0, cx, cy));
        if (table) SetDisplayAsTable(true);
        setModifiedFlag(modified);
    }
    const auto dropFrame = qScopeGuard([&] {
        if (frame) destroyWindow();
    });
    // A window ends at the last instant the clock showed its end.
    SetTimeWindow(steadyDateOfLocal(end.value, Fold::Later), range, true);
    const RECT bounds{x, y, x + cx, y + cy};
    OnDraw(*target, bounds, bounds);
    // The picture says that the window could not be read; the caller learns it too.
    if (m_fetchError) throw *m_fetchError;
}
