// The list view's window and the data it asks for: texts, images and colours
// of the items, the symbol images and the selection.

#include "alarmlist/listitems.h"

#include <QStringList>

#include "alarmlist/macroexpansion.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "platform/gdi/translatecolor.h"
#include "platform/resources/resourcehandle.h"

namespace {

constexpr std::uint32_t IDB_SYMBOLS = 6607;
constexpr std::uint32_t IDB_SORT_ARROWS = 224;
constexpr int kSymbolWidth = 16;
constexpr int kSortArrowWidth = 8;

}  // namespace

AlarmListItems::AlarmListItems(const CTaroxAlarmListCtrl& control, QWidget* parent,
                               FilterListNotifications notifications)
    : control_(control), symbolImages_(tarox::loadBitmap(IDB_SYMBOLS), kSymbolWidth)
{
    const QStringList headings = QString::fromStdString(tarox::loadString(alarmlistids::IDS_COLUMN_HEADINGS)).split(u'\n');
    list_ = new CFilterListCtrl(*this, headings, std::move(notifications), parent);
    list_->setObjectName("alarmList");
    list_->setProperty("windowId", 1002);
    // The symbol images are attached only when some event type's setting has a symbol above zero;
    // otherwise the list gets no small images.
    const bool anySymbol = std::any_of(control_.m_typeSettings.begin(), control_.m_typeSettings.end(),
                                       [](const auto& s) { return s.symbol > 0; });
    if (anySymbol) list_->setSmallImages(symbolImages_);
    // After the symbols: attaching them to the list may give them to its heading too.
    sortImages_ = ImageList(tarox::loadBitmap(IDB_SORT_ARROWS), kSortArrowWidth);
    list_->header().setImages(sortImages_);
    list_->show();
}

// The guarded pointer is null if the window was already destroyed, and deleting null does nothing.
AlarmListItems::~AlarmListItems() { delete list_.data(); }

// Attaches the symbols even when no type uses one, then sets the sort arrows on the heading again
// for the reason given in the constructor.
void AlarmListItems::AttachSymbolImages()
{
    if (!list_) return;
    list_->setSmallImages(symbolImages_);
    list_->header().setImages(sortImages_);
}

const AlarmListEvent* AlarmListItems::FirstSelectedEvent() const
{
    // No selection (-1) or a row outside the items gives null rather than an index past the items.
    const int row = list_ ? list_->firstSelectedItem() : -1;
    return row >= 0 && row < ItemCount() ? &items_[static_cast<std::size_t>(row)] : nullptr;
}

// Texts are made only when the window asks for them. The item must be a valid row, since it is not
// checked. Column 0 formats the time with the control's present time format.
QString AlarmListItems::ItemText(int item, int column) const
{
    const AlarmListEvent& event = items_[static_cast<std::size_t>(item)];
    const auto text = [](const SharedText& t) {
        const std::u16string_view v = t.view();
        return QString(reinterpret_cast<const QChar*>(v.data()), static_cast<qsizetype>(v.size()));
    };
    switch (column) {
    case 0: return QString::fromStdString(FormatTime(event.time.value, control_.GetTimeFormat()));
    case 1: return text(event.eventText);
    case 2: return text(event.text);
    default: return {};
    }
}

int AlarmListItems::ItemImage(int item) const
{
    const AlarmListEvent& event = items_[static_cast<std::size_t>(item)];
    // The symbol index comes from the settings of the event's type, which is chosen by its kind
    // and alarm value.
    return control_.m_typeSettings[eventTypeOf(event.kind, event.alarmValue)].symbol;
}

QColor AlarmListItems::ItemTextColor(int item) const
{
    const AlarmListEvent& event = items_[static_cast<std::size_t>(item)];
    return toQColor(translateColor(control_.m_typeSettings[eventTypeOf(event.kind, event.alarmValue)].textColor));
}
