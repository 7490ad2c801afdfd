#pragma once
// A month calendar that pops up at a screen rectangle (a toolbar button) and
// tells its owner how it ended: a day chosen or closed without a choice. The
// notification arrives after the popup has closed, as a posted message would.

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCalendarWidget;

class PopupCalendar : public QWidget {
public:
    static constexpr unsigned MCN_SELECT = 0x602;  // a day was chosen
    static constexpr unsigned MCN_CLOSE = 0x603;   // closed without a choice

    // Days after `latest` are shown but cannot be chosen.
    PopupCalendar(QWidget* owner, const QRect& anchor, QDate selected, QDate latest,
                  std::function<void(unsigned)> notify);

    QDate selectedDate() const;
    QDate latestDate() const;
    // Chooses a day as a click on it does; a day after the latest is refused, as a click on it is.
    void choose(QDate date);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void finish(unsigned message);

    QCalendarWidget* calendar_;
    std::function<void(unsigned)> notify_;
    bool finished_ = false;
};
