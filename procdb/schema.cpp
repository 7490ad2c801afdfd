#include "procdb/schema.h"

#include <algorithm>

#include <QString>

namespace procdb {

namespace {

// Layout 3 added the journal of datapoint changes.
constexpr int kChangeJournalLayout = 3;

bool isAscii(char16_t c) { return c < 0x80; }

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// Names compare without letter case, as SQLite's identifiers do. Schema names
// and the names callers pass are ASCII nearly always; those compare here
// without allocating (names are looked up at every late-bound call), others
// through Qt's full case folding.
bool sameName(std::string_view a, std::u16string_view b)
{
    if (std::ranges::all_of(a, [](char c) { return isAscii(static_cast<unsigned char>(c)); }) &&
        std::ranges::all_of(b, isAscii))
        return std::ranges::equal(a, b, [](char x, char16_t y) {
            return asciiLower(static_cast<unsigned char>(x)) == asciiLower(y);
        });
    return QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf16(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

}  // namespace

const ColumnDef* TableDef::column(std::u16string_view name) const
{
    for (const auto& c : columns)
        if (sameName(c.name, name)) return &c;
    return nullptr;
}

const std::vector<TableDef>& schemaTables()
{
    static const std::vector<TableDef> tables{
        {"AlarmGroup",
         {{"AlarmGroupID", "INTEGER PRIMARY KEY", VT_I4}, {"Name", "TEXT NOT NULL UNIQUE", VT_BSTR},
          {"Text", "TEXT", VT_BSTR}},
         "",
         "\"AlarmGroupID\""},
        {"Datapoint",
         {{"DatapointID", "INTEGER PRIMARY KEY", VT_I4},
          {"Name", "TEXT NOT NULL UNIQUE", VT_BSTR},
          {"Text", "TEXT", VT_BSTR},
          {"ValueType", "INTEGER NOT NULL", VT_I2},
          {"AlarmGroup", "TEXT", VT_BSTR},
          {"Unit", "TEXT", VT_BSTR},
          {"SamplingInterval", "INTEGER", VT_I4},
          {"NominalValue", "", VT_VARIANT},
          {"ActualValue", "", VT_VARIANT},
          {"Status", "INTEGER NOT NULL DEFAULT 0", VT_I4},
          {"AlarmLoLimit", "REAL", VT_R8},
          {"AlarmHiLimit", "REAL", VT_R8},
          {"AlarmValue", "INTEGER NOT NULL DEFAULT 0", VT_I2},
          {"AlarmState", "TEXT NOT NULL DEFAULT 'N'", VT_BSTR}},
         "",
         "\"DatapointID\""},
        {"DatapointProp",
         {{"PropID", "INTEGER PRIMARY KEY", VT_I2}, {"Name", "TEXT NOT NULL", VT_BSTR}},
         "",
         "\"PropID\""},
        {"History",
         {{"ObjectID", "INTEGER PRIMARY KEY", VT_I4}, {"Name", "TEXT NOT NULL UNIQUE", VT_BSTR},
          {"SamplingInterval", "INTEGER NOT NULL", VT_I4}},
         "",
         "\"ObjectID\""},
        {"HistoryDatapointProp",
         {{"ObjectID", "INTEGER NOT NULL REFERENCES History", VT_I4},
          {"DatapointID", "INTEGER NOT NULL REFERENCES Datapoint", VT_I4},
          {"PropID", "INTEGER NOT NULL", VT_I2}},
         ", PRIMARY KEY (ObjectID, DatapointID, PropID)",
         "\"ObjectID\", \"DatapointID\", \"PropID\"",
         true},
        // The sample times of a history, so a window's times are known before its values are read.
        {"HistoryTime",
         {{"ObjectID", "INTEGER NOT NULL", VT_I4}, {"Time", "INTEGER NOT NULL", VT_DATE}},
         ", PRIMARY KEY (ObjectID, Time)",
         "\"ObjectID\", \"Time\"",
         true},
        {"HistoryValue",
         {{"ObjectID", "INTEGER NOT NULL", VT_I4},
          {"Time", "INTEGER NOT NULL", VT_DATE},
          {"DatapointID", "INTEGER NOT NULL", VT_I4},
          {"PropID", "INTEGER NOT NULL", VT_I2},
          {"Value", "", VT_VARIANT}},
         ", PRIMARY KEY (ObjectID, Time, DatapointID, PropID)",
         "\"ObjectID\", \"Time\", \"DatapointID\", \"PropID\"",
         true},
        {"AlarmEvent",
         {{"EventID", "INTEGER PRIMARY KEY AUTOINCREMENT", VT_I4},
          {"Kind", "INTEGER NOT NULL", VT_I2},
          {"Time", "INTEGER NOT NULL", VT_DATE},
          {"DatapointID", "INTEGER NOT NULL", VT_I4},
          {"AlarmValue", "INTEGER NOT NULL", VT_I4},
          {"AlarmState", "TEXT NOT NULL", VT_BSTR},
          {"User", "TEXT", VT_BSTR},
          {"Comment", "TEXT", VT_BSTR}},
         "",
         "\"EventID\""},
        // What changed in datapoints, in the order it was committed, for the
        // database objects of other processes: they read what is new here.
        // Source names the database object that wrote it (it announced the
        // change itself), Batch the announcement it was part of; old rows are
        // dropped as new ones come.
        {"DatapointChange",
         {{"ChangeID", "INTEGER PRIMARY KEY AUTOINCREMENT", VT_I4},
          {"DatapointID", "INTEGER NOT NULL", VT_I4},
          {"PropID", "INTEGER NOT NULL", VT_I2},
          {"Source", "INTEGER NOT NULL", VT_VARIANT},
          {"Batch", "INTEGER NOT NULL", VT_VARIANT}},
         "",
         "\"ChangeID\"",
         false,
         kChangeJournalLayout},
    };
    return tables;
}

const TableDef* findTable(std::u16string_view name)
{
    for (const auto& t : schemaTables())
        if (sameName(t.name, name)) return &t;
    return nullptr;
}

}  // namespace procdb
