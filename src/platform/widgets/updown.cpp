#include "platform/widgets/updown.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

void UpDownControl::Attach(QSpinBox& arrows, QLineEdit& buddy)
{
    arrows_ = &arrows;
    buddy_ = &buddy;
    // Before every step the arrows take the buddy's number, so they step from what it shows.
    arrows.installEventFilter(this);
    connect(&arrows, &QSpinBox::valueChanged, this, [this](int value) {
        if (buddy_) buddy_->setText(QString::number(value));
    });
}

void UpDownControl::SetRange(int min, int max)
{
    if (arrows_) arrows_->setRange(min, max);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The type first: while the arrows are being destroyed they are no longer
    // a QSpinBox, and the guarded pointer must not be read as one.
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel) &&
        watched == arrows_ && buddy_) {
        const QSignalBlocker quiet(arrows_);
        arrows_->setValue(buddy_->text().toInt());
    }
    return QObject::eventFilter(watched, event);
}
