// Persisted properties of the history control: the exchange with a stream or a
// property bag, the two blobs of strips and datapoint attributes, and the
// corrections made after loading data of older format versions.

#include "history/taroxhisctrl.h"

#include <algorithm>

#include "history/defaultcolors.h"
#include "history/timewindow.h"
#include "platform/framework/blob.h"
#include "platform/framework/controlpersistence.h"

namespace {

constexpr std::uint32_t version(std::uint16_t major, std::uint16_t minor) { return std::uint32_t{major} << 16 | minor; }

constexpr std::uint32_t kFormatVersion = version(1, 12);
constexpr std::uint32_t kOldestVersion = version(1, 4);
constexpr std::int16_t kActualValue = -3002;

template <class T>
std::vector<std::unique_ptr<T>> readList(Archive& ar)
{
    std::vector<std::unique_ptr<T>> items;
    for (std::uint32_t n = ar.readCount(); n > 0; --n) {
        auto item = ar.readObject<T>();
        if (!item)
            throw ArchiveException(ArchiveException::badValue,
                                   std::string("null object in a collection of ") + T::serialClass.name);
        items.push_back(std::move(item));
    }
    return items;
}

template <class T>
QByteArray listBlob(const std::vector<std::unique_ptr<T>>& items)
{
    return makeBlob([&](Archive& ar) {
        ar.writeCount(static_cast<std::uint32_t>(items.size()));
        for (const auto& item : items) ar.writeObject(item.get());
    });
}

// The attribute collection of version 1.4: a map from a string key to a
// record; the records are taken in the map's order, as the actual value.
std::vector<std::unique_ptr<CAttributes>> readAttributeMap(Archive& ar)
{
    std::vector<std::unique_ptr<CAttributes>> records;
    for (std::uint32_t n = ar.readCount(); n > 0; --n) {
        ar.readString();
        auto record = ar.readObject<CAttributes>();
        if (!record) throw ArchiveException(ArchiveException::badValue, "null object in a map of CAttributes");
        record->propId = kActualValue;
        records.push_back(std::move(record));
    }
    return records;
}

template <class T>
std::vector<std::unique_ptr<T>> readListBlob(const QByteArray& blob)
{
    std::vector<std::unique_ptr<T>> items;
    readBlob(blob, [&](Archive& ar) { items = readList<T>(ar); });
    return items;
}

}  // namespace

void CTaroxHisCtrl::InitNew() { loadFromPropertyBag(*this, PropertyBag()); }

void CTaroxHisCtrl::DoPropExchange(PropExchange& px)
{
    const std::uint32_t v = px.exchangeVersion(kFormatVersion);
    try {
        OleControl::DoPropExchange(px);
        if (v >= kOldestVersion && v <= kFormatVersion) exchangeProperties(px, v);
    } catch (...) {
        // A failed load still leaves a time range that matches the time span.
        if (px.isLoading()) SetTimeRange(spanOfTimeSpan(m_timeSpan, m_timeSpanUnit), true);
        throw;
    }
    if (!px.isLoading()) return;
    SetTimeRange(spanOfTimeSpan(m_timeSpan, m_timeSpanUnit), true);
    // A control loaded while it shows a chart (a property frame's Cancel, a
    // host's settings) shows what it loaded.
    if (m_chart) {
        BuildChart();
        UpdateToolBarState();
    }
}

void CTaroxHisCtrl::exchangeProperties(PropExchange& px, std::uint32_t v)
{
    if (m_strips.empty()) m_strips.push_back(std::make_unique<CStrip>());
    CStrip& first = *m_strips.front();
    px.exchange("TimeSpan", m_timeSpan);
    px.exchange("TimeSpanUnit", m_timeSpanUnit);
    px.exchange("AutoScale", first.autoScale);
    px.exchange("Legend", m_legend);
    if (v >= version(1, 5)) px.exchange("DisplayAsTable", m_displayAsTable);
    if (v >= version(1, 8)) {
        px.exchange("ShowXGrid", m_showXGrid);
        px.exchange("ShowYGrid", m_showYGrid);
    }
    px.exchange("ScaleMin", first.minValue);
    px.exchange("ScaleMax", first.maxValue);
    // The strips twice: versions before 1.11 wrote the blob only for more than one strip.
    if (v >= version(1, 6)) exchangeStrips(px, 1, v >= version(1, 7));
    if (v >= version(1, 11)) exchangeStrips(px, 0, true);
    exchangeAttributes(px, v);
}

void CTaroxHisCtrl::exchangeStrips(PropExchange& px, std::uint16_t blobAbove, bool apply)
{
    auto count = static_cast<std::uint16_t>(m_strips.size());
    px.exchange("Strips", count);
    if (count <= blobAbove) return;
    QByteArray blob;
    if (!px.isLoading()) {
        blob = listBlob(m_strips);
        px.exchangeBlob("StripData", blob);
    } else if (px.exchangeBlob("StripData", blob)) {
        auto strips = readListBlob<CStrip>(blob);
        if (apply) m_strips = std::move(strips);
    }
}

void CTaroxHisCtrl::exchangeAttributes(PropExchange& px, std::uint32_t v)
{
    QByteArray blob;
    if (!px.isLoading()) {
        blob = listBlob(m_attributes);
        px.exchangeBlob("HistoryDPProperties", blob);
        return;
    }
    if (!px.exchangeBlob("HistoryDPProperties", blob)) return;
    std::vector<std::unique_ptr<CAttributes>> records;
    if (v == kOldestVersion) readBlob(blob, [&](Archive& ar) { records = readAttributeMap(ar); });
    else records = readListBlob<CAttributes>(blob);
    // A record takes the place of the one of the same datapoint and property
    // that the control held before (a running control; a new one holds none).
    const auto heldEnd = static_cast<std::ptrdiff_t>(m_attributes.size());
    for (auto& record : records) {
        const auto held = std::find_if(m_attributes.begin(), m_attributes.begin() + heldEnd, [&](const auto& a) {
            return a->hasKey(record->datapointName, record->propId);
        });
        if (held != m_attributes.begin() + heldEnd) *held = std::move(record);
        else m_attributes.push_back(std::move(record));
    }
    correctLoadedAttributes(v);
}

void CTaroxHisCtrl::correctLoadedAttributes(std::uint32_t v)
{
    const auto uncoloured = [](const auto& a) { return a->color == 0; };
    if (m_attributes.size() > 1 && std::all_of(m_attributes.begin(), m_attributes.end(), uncoloured)) {
        std::size_t counter = 0;
        for (auto& a : m_attributes) a->color = kDefaultColors[counter++ % 16];
    }
    const auto strips = static_cast<std::int32_t>(m_strips.size());
    if (v >= version(1, 6)) {
        for (auto& a : m_attributes)
            if (a->stripIndex >= strips) a->stripIndex = static_cast<std::int16_t>(strips - 1);
        return;
    }
    // Versions 1.4 and 1.5 store no strips: make the strips the records name.
    int needed = 1;
    for (const auto& a : m_attributes) needed = std::max(needed, a->stripIndex + 1);
    if (needed > 1) {
        m_strips.resize(1);
        while (static_cast<int>(m_strips.size()) < needed) m_strips.push_back(std::make_unique<CStrip>());
    }
}
