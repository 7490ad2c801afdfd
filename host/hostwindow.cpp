#include "hostwindow.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>

#include "errormessage.h"

HostWindow::HostWindow(ComPtr<IOleObject> control, ComPtr<ControlSite> site)
    : control_(std::move(control)), site_(std::move(site)), area_(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Tarox host"));
    setCentralWidget(area_);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    // Quitting closes the window, as the window's close button does; the host saves afterwards.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QToolBar* bar = addToolBar(QStringLiteral("Host"));
    bar->setMovable(false);
    QAction* userMode = bar->addAction(QStringLiteral("User mode"));
    userMode->setCheckable(true);
    userMode->setChecked(site_->userMode());
    userMode->setToolTip(QStringLiteral("Run the form (user mode) or edit it (design mode)"));
    connect(userMode, &QAction::toggled, this, [this](bool on) { setUserMode(on); });
    QAction* properties = bar->addAction(QStringLiteral("Properties..."));
    // The control's property frame over the window; its pages change the running control.
    connect(properties, &QAction::triggered, this, [this] {
        const HRESULT result = control_->DoVerb(OLEIVERB_PROPERTIES, this, 0, 0, 0, 0);
        if (FAILED(result))
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("The property pages cannot be shown: %1")
                                     .arg(QString::fromStdString(describeResult(result))));
    });
    area_->installEventFilter(this);
    resize(1200, 700);
}

HostWindow::~HostWindow() { control_->Close(); }

void HostWindow::placeControl()
{
    control_->DoVerb(OLEIVERB_INPLACEACTIVATE, area_, 0, 0, area_->width(), area_->height());
}

void HostWindow::setUserMode(bool userMode)
{
    site_->setUserMode(userMode);
    if (ComPtr<IOleControl> control = control_.as<IOleControl>()) control->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) placeControl();
    return QMainWindow::eventFilter(watched, event);
}
