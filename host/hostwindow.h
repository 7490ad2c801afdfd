#pragma once
// The main window of `taroxhost run`: the embedded controls one below the
// other (the first, the history control, above; their share of the height
// adjustable), a File menu with Quit, a switch between user and design mode
// (each site's ambient user mode) and the first control's properties verb.

#include <QMainWindow>

#include <vector>

#include "controlsite.h"
#include "platform/automation/oleobject.h"

struct HostedControl {
    ComPtr<IOleObject> control;
    ComPtr<ControlSite> site;
    int stretch = 1;  // share of the window's height
};

class HostWindow final : public QMainWindow {
public:
    explicit HostWindow(std::vector<HostedControl> controls);
    ~HostWindow() override;

    // The area the control at index fills.
    QWidget* controlArea(std::size_t index) const { return areas_.at(index); }

protected:
    // Each control follows the size of its area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUserMode(bool userMode);

    std::vector<HostedControl> controls_;
    std::vector<QWidget*> areas_;
};
