/*
 * Writes the tab-separated export of a history window. First comes a header of column labels, then
 * one line per sample from the oldest, each a time cell followed by one value cell per column.
 * csvValueCell makes a variant into text and csvEscape doubles its quotes. writeCsvFile writes
 * each line as it is built through OutputFile and calls commit after the last one.
 */
#include "history/output/csvexport.h"

#include "history/output/sampletime.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/outputfile.h"

namespace {

void appendCell(std::string& line, std::string_view text)
{
    // Every cell, the first included, is preceded by a tab. The header line thus starts empty over
    // the time column; for example, labels A and B give TAB A TAB B.
    line += '\t';
    line += csvEscape(text);
}

}  // namespace

std::string csvValueCell(const Variant& v)
{
    switch (v.vt()) {
    case VT_EMPTY:
    case VT_NULL: return {};
    case VT_BSTR: return v.toAnsiString();
    case VT_BOOL: return v.boolVal() ? "1" : "0";
    default: {
        Variant text = v;
        // A value the automation conversion cannot turn into text gives an empty cell rather than
        // an error.
        if (FAILED(text.changeType(VT_BSTR, 0, LOCALE_USER_DEFAULT))) return {};
        return text.toAnsiString();
    }
    }
}

std::string csvEscape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '"') escaped += '"';
        escaped += c;
    }
    return escaped;
}

void writeCsvFile(const std::string& path, const std::vector<CsvColumn>& columns, std::size_t datapointCount,
                  const SafeArray& times, const SafeArray& values, std::int32_t samplingInterval)
{
    OutputFile file(path);

    std::string line;
    for (const CsvColumn& column : columns) appendCell(line, column.label);
    line += "\r\n";
    file.write(line);

    // The times come newest first; the file lists them oldest first.
    for (std::size_t v = times.size(); v-- > 0;) {
        Variant time = times.at(v);
        throwIfFailed(time.changeType(VT_DATE));
        line = formatSampleTime(time.date(), samplingInterval);
        for (const CsvColumn& column : columns)
            appendCell(line, csvValueCell(values.at(v * datapointCount + column.datapointIndex)));
        line += "\r\n";
        file.write(line);
    }
    file.commit();
}
