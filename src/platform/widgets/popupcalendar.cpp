/*
 * Wraps a calendar widget in a popup window, places it at an anchor rectangle and reports exactly
 * once how it ended. A click or activation on a day goes through choose, which refuses days after
 * the maximum, selects the day and reports MCN_SELECT before hiding. Any hide also tries to report
 * MCN_CLOSE, but finish lets only the first message through. That message is posted with a queued
 * call, so the callback runs after the popup has gone.
 */
#include "platform/widgets/popupcalendar.h"

#include <QCalendarWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/widgets/popupplacement.h"

PopupCalendar::PopupCalendar(QWidget* owner, const QRect& anchor, QDate selected, QDate latest,
                             std::function<void(unsigned)> notify)
    : QWidget(owner, Qt::Popup), calendar_(new QCalendarWidget(this)), notify_(std::move(notify))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar_);
    calendar_->setMaximumDate(latest);
    // The initial selection is clamped to the maximum: selected the 20th with latest the 15th
    // gives the 15th.
    calendar_->setSelectedDate(std::min(selected, latest));
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate date) { choose(date); });
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate date) { choose(date); });
    adjustSize();
    // Without an owner there is no screen to stay within, so the popup goes one pixel under the
    // anchor's bottom left corner, unchecked.
    if (const QScreen* screen = owner ? owner->screen() : nullptr)
        move(popupPosition(anchor, size(), screen->availableGeometry()));
    else
        move(anchor.bottomLeft() + QPoint(0, 1));
    show();
}

QDate PopupCalendar::selectedDate() const { return calendar_->selectedDate(); }

QDate PopupCalendar::latestDate() const { return calendar_->maximumDate(); }

void PopupCalendar::choose(QDate date)
{
    // A day after the maximum leaves the popup open and sends nothing.
    if (date > latestDate()) return;
    calendar_->setSelectedDate(date);
    // MCN_SELECT must come before hide(), because hide() runs hideEvent, whose MCN_CLOSE is then
    // dropped by finished_.
    finish(MCN_SELECT);
    hide();
}

void PopupCalendar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    finish(MCN_CLOSE);
}

void PopupCalendar::finish(unsigned message)
{
    if (finished_) return;
    finished_ = true;
    // Posted to the parent when there is one, otherwise to the popup itself; the lambda holds its
    // own copy of notify_ and the message.
    QMetaObject::invokeMethod(parentWidget() ? static_cast<QObject*>(parentWidget()) : this,
                              [notify = notify_, message] { notify(message); }, Qt::QueuedConnection);
}
