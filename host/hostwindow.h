#pragma once
// The main window of `taroxhost run`: one embedded control filling the
// window, a File menu with Quit, a switch between user and design mode (the
// site's ambient user mode) and the control's properties verb.

#include <QMainWindow>

#include "controlsite.h"
#include "platform/automation/oleobject.h"

class HostWindow final : public QMainWindow {
public:
    HostWindow(ComPtr<IOleObject> control, ComPtr<ControlSite> site);
    ~HostWindow() override;

    QWidget* controlArea() const { return area_; }

protected:
    // The control follows the size of its area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControl();
    void setUserMode(bool userMode);

    ComPtr<IOleObject> control_;
    ComPtr<ControlSite> site_;
    QWidget* area_;
};
