// The status line above the list: says that the events could not be read, or
// since when the database has not answered, so that an empty or unchanging
// list is never taken for one without alarms.

#include <QString>

#include "alarmlist/taroxalarmlistctrl.h"
#include "platform/automation/errortext.h"
#include "platform/automation/strftimetext.h"
#include "platform/resources/resourcehandle.h"

namespace {

constexpr std::uint32_t IDS_EVENTS_UNREADABLE = 5240;   // "Die Alarmereignisse konnten nicht gelesen werden: %1"
constexpr std::uint32_t IDS_DATABASE_SILENT = 5241;     // "Die Datenbank antwortet seit %1 nicht: %2"
constexpr std::uint32_t IDS_TIME_OF_DAY_SECONDS = 5213;  // strftime format of a time of day with seconds
// Dark red on pale yellow: a warning that stands out from the list's rows.
const QColor kStatusText(128, 0, 0);
const QColor kStatusBackground(255, 242, 204);
constexpr int kMargin = 4;

QString resourceText(std::uint32_t id) { return QString::fromStdString(tarox::loadString(id)); }

}  // namespace

std::string CTaroxAlarmListCtrl::StatusText() const
{
    if (!m_readError) return {};
    const QString reason = QString::fromStdString(errorText(*m_readError));
    if (m_lastRead == 0.0) return resourceText(IDS_EVENTS_UNREADABLE).arg(reason).toStdString();
    const std::string format = tarox::loadString(IDS_TIME_OF_DAY_SECONDS);
    return resourceText(IDS_DATABASE_SILENT)
        .arg(QString::fromStdString(strftimeText(m_lastRead, format.c_str())), reason)
        .toStdString();
}

void CTaroxAlarmListCtrl::UpdateStatusLine()
{
    if (!hasWindow()) return;
    const QString text = QString::fromStdString(StatusText());
    if (!m_statusLine) {
        if (text.isEmpty()) return;
        m_statusLine = new QLabel(window());
        m_statusLine->setWordWrap(true);
        m_statusLine->setMargin(kMargin);
        m_statusLine->setAutoFillBackground(true);
        QPalette palette = m_statusLine->palette();
        palette.setColor(QPalette::Window, kStatusBackground);
        palette.setColor(QPalette::WindowText, kStatusText);
        m_statusLine->setPalette(palette);
    }
    if (m_statusLine->text() == text && m_statusLine->isVisibleTo(window()) == !text.isEmpty()) return;
    m_statusLine->setText(text);
    m_statusLine->setVisible(!text.isEmpty());
    LayoutWindow(clientSize().width(), clientSize().height());
}
