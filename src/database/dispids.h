#pragma once
// Dispatch ids, property ids, event kinds and table names of the process database.

#include <cstdint>

#include "platform/automation/types.h"

namespace dbdisp {

// Database object, late-bound: property get with a table name gives the table.
constexpr DISPID Database_Table = 4;

// Table object, late-bound.
constexpr DISPID Table_Database = 1;   // get
constexpr DISPID Table_Filter = 3;     // put, string
constexpr DISPID Table_Sort = 4;       // put, string
constexpr DISPID Table_EndOfTable = 5; // get, boolean
constexpr DISPID Table_Open = 7;       // method: open or requery
constexpr DISPID Table_Close = 8;      // method
constexpr DISPID Table_MoveNext = 9;   // method
constexpr DISPID Table_Field = 17;     // property get with a field name

// Database event interface.
constexpr DISPID Events_SinkName = 0;       // the sink answers with its name
constexpr DISPID Events_PropertyChanged = 1;  // (16-bit property id, 32-bit datapoint id)
constexpr DISPID Events_PropertiesChanged = 3;  // (array of property ids, array of datapoint ids)

}  // namespace dbdisp

// Fixed property ids of a datapoint.
enum DatapointPropertyId : std::int16_t {
    PROP_NominalValue = -3001,
    PROP_ActualValue = -3002,
    PROP_Status = -3003,
    PROP_AlarmLoLimit = -3004,
    PROP_AlarmHiLimit = -3005,
    PROP_AlarmValue = -3006,
    PROP_AlarmState = -3007,
};

// Kinds of alarm events.
constexpr std::int16_t EVENT_AlarmValueChange = 258;
constexpr std::int16_t EVENT_Acknowledgement = 259;

namespace dbtable {

constexpr const char16_t* HistoryDatapointProp = u"HistoryDatapointProp";
constexpr const char16_t* DatapointProp = u"DatapointProp";
constexpr const char16_t* Datapoint = u"Datapoint";
constexpr const char16_t* AlarmGroup = u"AlarmGroup";
constexpr const char16_t* Unit = u"Unit";

}  // namespace dbtable
