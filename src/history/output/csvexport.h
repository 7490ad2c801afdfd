#pragma once
// The tab-separated text file of a history time window: a header line with
// the labels of the displayed datapoints, then one line per sample time,
// oldest first, with the time and each displayed datapoint's value. Lines end
// in CR LF, cells are separated by one TAB and never enclosed in quotes; a
// double quote in a cell is doubled. The file holds the narrow code page's
// bytes (UTF-8).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/safearray.h"
#include "platform/automation/types.h"
#include "platform/automation/variant.h"

// A value cell before escaping: empty and null give "", a string itself, a
// boolean "1" or "0", anything else its text in the user's locale by the
// automation conversion ("" when it does not convert).
std::string csvValueCell(const Variant& v);

// The text with every double quote doubled.
std::string csvEscape(std::string_view text);

// A column of the file: a displayed datapoint and its position in the
// source's datapoint list.
struct CsvColumn {
    std::string label;
    std::size_t datapointIndex;
};

// Creates (truncates) the file at path and writes the columns, in their
// order, for every sample. times holds the sample times newest first; values
// holds datapointCount cells per sample, the value of datapoint j at sample v
// at v × datapointCount + j. A file that cannot be created or written raises
// AutomationException naming the file and the reason, with the code of the
// system error: 0x80070003 for a missing path, E_ACCESSDENIED, 0x80070070 for
// a full disk, else E_FAIL. A file that fails while being written stays on
// disk as far as it got. Time cells are written by formatSampleTime.
void writeCsvFile(const std::string& path, const std::vector<CsvColumn>& columns, std::size_t datapointCount,
                  const SafeArray& times, const SafeArray& values, std::int32_t samplingInterval);
