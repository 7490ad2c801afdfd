#include "hostwindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QToolBar>

#include "errormessage.h"

namespace {

const QString kTitle = QStringLiteral("Tarox host");

}  // namespace

HostWindow::HostWindow(std::vector<HostedControl> controls) : controls_(std::move(controls))
{
    setWindowTitle(kTitle);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        auto* area = new QWidget(splitter);
        splitter->addWidget(area);
        splitter->setStretchFactor(static_cast<int>(i), controls_[i].stretch);
        areas_.push_back(area);
    }
    setCentralWidget(splitter);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    // Quitting closes the window, as the window's close button does; the host saves afterwards.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QToolBar* bar = addToolBar(QStringLiteral("Host"));
    bar->setMovable(false);
    QAction* userMode = bar->addAction(QStringLiteral("User mode"));
    userMode->setCheckable(true);
    userMode->setChecked(controls_.front().site->userMode());
    userMode->setToolTip(QStringLiteral("Run the form (user mode) or edit it (design mode)"));
    connect(userMode, &QAction::toggled, this, [this](bool on) { setUserModes(on); });
    QAction* properties = bar->addAction(QStringLiteral("Properties..."));
    properties->setObjectName(QStringLiteral("properties"));
    properties->setToolTip(QStringLiteral("The property pages of the control last clicked"));
    connect(properties, &QAction::triggered, this, &HostWindow::showProperties);
    // Sees the areas' sizes, and the clicks and focus changes inside the controls' windows.
    QApplication::instance()->installEventFilter(this);
    resize(1200, 900);
}

void HostWindow::showProperties()
{
    // The selected control's property frame over the window; its pages change the running control.
    const HRESULT result = showPropertyFrame(controls_.at(selected_), this);
    if (FAILED(result))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The property pages cannot be shown: %1")
                                 .arg(QString::fromStdString(describeResult(result))));
}

HostWindow::~HostWindow()
{
    QApplication::instance()->removeEventFilter(this);
    for (const HostedControl& c : controls_) c.control->Close();
}

void HostWindow::setUserModes(bool userMode)
{
    for (const HostedControl& c : controls_) setUserMode(c, userMode);
}

namespace {

// A press of a mouse button, or the focus moved by the user or the program.
// The focus given back to its widget when the window is activated again or a
// popup or menu closes is no choice of a control.
bool choosesControl(const QEvent& event)
{
    if (event.type() == QEvent::MouseButtonPress) return true;
    if (event.type() != QEvent::FocusIn) return false;
    switch (static_cast<const QFocusEvent&>(event).reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: return true;
    }
}

}  // namespace

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (choosesControl(*event)) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            for (std::size_t i = 0; i < areas_.size(); ++i)
                if (areas_[i] == widget || areas_[i]->isAncestorOf(widget)) selected_ = i;
        }
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            if (watched == areas_[i]) activateIn(controls_[i], *areas_[i]);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::showServerState(bool reachable, const std::string& server)
{
    setWindowTitle(reachable ? kTitle
                             : kTitle + QStringLiteral(" - the plant's server cannot be reached: ") +
                                   QString::fromStdString(server));
}
