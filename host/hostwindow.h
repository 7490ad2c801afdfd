#pragma once
// The main window of `taroxhost run`: the embedded controls one below the
// other (the first, the history control, above; their share of the height
// adjustable), a File menu with Quit, a switch between user and design mode
// (each site's ambient user mode) and the properties verb of the control the
// user last clicked or gave the focus (at first the first control).

#include <QMainWindow>

#include <string>
#include <vector>

#include "hostedcontrol.h"

class HostWindow final : public QMainWindow {
public:
    explicit HostWindow(std::vector<HostedControl> controls);
    ~HostWindow() override;

    // The area the control at index fills.
    QWidget* controlArea(std::size_t index) const { return areas_.at(index); }
    // The control the Properties button opens the pages of.
    std::size_t selectedControl() const { return selected_; }
    // Opens the selected control's property frame over the window, as the Properties button does.
    void showProperties();
    // Says in the window's title while the plant's database server cannot be reached.
    void showServerState(bool reachable, const std::string& server);

protected:
    // Each control follows the size of its area; a click into a control or
    // the focus moving into it selects it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUserModes(bool userMode);

    std::vector<HostedControl> controls_;
    std::vector<QWidget*> areas_;
    std::size_t selected_ = 0;
};
