// Loading the datapoint list: from a history object, or from the database
// tables that describe a history object.

#include "history/taroxhisctrl.h"

#include <QWidget>

#include "database/databasecalls.h"
#include "database/dispids.h"
#include "history/defaultcolors.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/automation/safearray.h"

namespace {

std::string bstrToAnsi(const BSTR& s) { return toAnsi(s); }

// A string field of the current record, or nothing when it holds another type.
std::optional<std::string> stringField(const TableCursor& table, const char16_t* name)
{
    const Variant v = table.field(name);
    if (v.vt() != VT_BSTR) return std::nullopt;
    return v.toAnsiString();
}

// Any field type goes through the automation conversion to a 4-byte integer. A value that does not
// convert raises through throwIfFailed, and no caller in this file catches it.
std::int32_t int32Field(const TableCursor& table, const char16_t* name)
{
    Variant v = table.field(name);
    throwIfFailed(v.changeType(VT_I4));
    return v.lVal();
}

}  // namespace

// The list is rebuilt from scratch. Names, texts and value types are read from the database the
// history object belongs to, one datapoint at a time, in the order of the source's id array.
void CTaroxHisCtrl::LoadDatapointsFromHistory()
{
    ClearDatapoints();
    if (!m_history) return;
    Variant ids;
    Variant propIds;
    ComPtr<IProcessDatabase> database;
    try {
        throwIfFailed(m_history->GetDatapoints(&ids, &propIds));
        // An id list that is not an array of 4-byte integers leaves the list empty and the window
        // as it was.
        if (ids.vt() != (VT_ARRAY | VT_I4)) return;
        database = databaseOf(*m_history);
    } catch (const AutomationException&) {
        // The source cannot even list its datapoints: the window stays disabled.
        enableWindow(false);
        return;
    }
    const auto idData = ids.array().data<std::int32_t>();
    std::span<const std::int16_t> propData;
    // The property ids are optional, and the span stays empty when they are missing or of another
    // type.
    if (propIds.vt() == (VT_ARRAY | VT_I2)) propData = propIds.array().data<std::int16_t>();
    try {
        for (std::size_t c = 0; c < idData.size(); ++c) {
            ComPtr<IDatapoint> dp = datapointById(*database, idData[c]);
            auto info = std::make_unique<VALUE_INFO>();
            BSTR text;
            throwIfFailed(dp->get_Name(&text));
            info->name = bstrToAnsi(text);
            throwIfFailed(dp->get_Text(&text));
            info->text = bstrToAnsi(text);
            // A missing property id becomes 0. For example, ids [7, 9] with props [-3001] give the
            // second datapoint 0.
            info->propId = c < propData.size() ? propData[c] : std::int16_t{0};
            info->propertyName = PropertyNameOf(info->propId);
            ComPtr<IDispatch> typeObject;
            throwIfFailed(dp->get_Type(typeObject.put()));
            // A type object without this interface leaves valueType at the VALUE_INFO default.
            if (auto type = typeObject.as<IDatapointType>()) {
                std::int16_t valueType = 1;
                throwIfFailed(type->get_ValueType(&valueType));
                info->valueType = valueType;
            }
            // Attributes exist before the entry joins the list, so each listed datapoint has its
            // attribute record.
            EnsureAttributes(*info);
            m_valueInfos.push_back(std::move(info));
        }
    } catch (const AutomationException&) {
        // The list ends at the datapoint that could not be read.
    }
    // Counting also runs after a partial list, so the count matches what was read.
    CountDisplayed();
    std::int32_t interval = -1;
    // When the source gives no interval, m_sampleInterval keeps its previous value.
    if (SUCCEEDED(m_history->get_SamplingInterval(&interval))) m_sampleInterval = interval;
}

// Unlike LoadDatapointsFromHistory, this merges into the current list, and any failure propagates
// to the caller. Each link row of the object yields a datapoint. A row matching an existing entry
// by name and property id replaces it, and a new one is appended with fresh attributes. Entries no
// link matched are then removed.
void CTaroxHisCtrl::LoadDatapointsFromDatabase(IDispatch& record)
{
    // One flag per entry, and appends push one more, so seen always matches m_valueInfos in size.
    std::vector<bool> seen(m_valueInfos.size(), false);
    const DispatchDriver recordDriver{ComPtr<IDispatch>(&record)};
    Variant objectIdValue = recordDriver.getProperty(dbdisp::Table_Field, {Variant(u"ObjectID")});
    throwIfFailed(objectIdValue.changeType(VT_I4));
    Variant databaseValue = recordDriver.getProperty(dbdisp::Table_Database);
    throwIfFailed(databaseValue.changeType(VT_DISPATCH));
    // A record that gives no database object is reported as E_POINTER.
    if (!databaseValue.pdispVal()) throw AutomationException(E_POINTER);
    IDispatch& database = *databaseValue.pdispVal();

    TableCursor links(database, dbtable::HistoryDatapointProp);
    links.setSort(u"[DatapointID], [PropID]");
    links.setFilter(toUtf16("[ObjectID]=" + std::to_string(objectIdValue.lVal())));
    links.open();
    TableCursor datapoints(database, dbtable::Datapoint);
    TableCursor properties(database, dbtable::DatapointProp);

    while (!links.atEnd()) {
        auto info = std::make_unique<VALUE_INFO>();
        const Variant propField = links.field(u"PropID");
        if (propField.vt() == VT_I2) info->propId = propField.iVal();
        if (propField.vt() == VT_I4) info->propId = static_cast<std::int16_t>(propField.lVal());
        // Property id 0 and ids from -3007 to -3001 skip the name lookup, and propertyName keeps
        // its default.
        if (info->propId != 0 && (info->propId < -3007 || info->propId > -3001)) {
            properties.setFilter(toUtf16("[PropID]=" + std::to_string(info->propId)));
            properties.open();
            if (!properties.atEnd()) {
                if (auto name = stringField(properties, u"Name")) info->propertyName = *name;
            }
            properties.close();
        }
        datapoints.setFilter(toUtf16("[DatapointID]=" + std::to_string(int32Field(links, u"DatapointID"))));
        datapoints.open();
        // A link whose datapoint row is missing is dropped along with its new entry.
        if (!datapoints.atEnd()) {
            if (auto name = stringField(datapoints, u"Name")) info->name = *name;
            if (auto text = stringField(datapoints, u"Text")) info->text = *text;
            // The match is by name and property id, and the whole entry is replaced. The
            // attributes are kept under the same key, so EnsureAttributes is not needed here.
            auto same = std::find_if(m_valueInfos.begin(), m_valueInfos.end(), [&](const auto& existing) {
                return existing->name == info->name && existing->propId == info->propId;
            });
            if (same != m_valueInfos.end()) {
                *same = std::move(info);
                seen[static_cast<std::size_t>(same - m_valueInfos.begin())] = true;
            } else {
                EnsureAttributes(*info);
                m_valueInfos.push_back(std::move(info));
                seen.push_back(true);
            }
        }
        datapoints.close();
        links.moveNext();
    }
    links.close();

    // Entries are erased back to front, so an erase never shifts an index still to be checked.
    for (std::size_t i = m_valueInfos.size(); i-- > 0;) {
        if (seen[i]) continue;
        RemoveAttributes(m_valueInfos[i]->name, m_valueInfos[i]->propId);
        m_valueInfos.erase(m_valueInfos.begin() + static_cast<std::ptrdiff_t>(i));
    }
    CountDisplayed();
    std::size_t counter = 0;
    for (const auto& info : m_valueInfos) {
        CAttributes* a = FindAttributes(info->name, info->propId, false);
        // Only strip datapoints with colour 0 are coloured, in list order, and the counter
        // advances only for those. For example, with three such datapoints where the second
        // already has a colour, the first gets kDefaultColors[0] and the third kDefaultColors[1].
        if (a && a->inStrip && a->color == 0) a->color = kDefaultColors[counter++ % 16];
    }
}
