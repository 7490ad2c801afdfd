#include "history/output/csvexport.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "history/output/fileerror.h"
#include "history/output/sampletime.h"
#include "platform/automation/automationexception.h"

namespace {

// A file created for writing; every failure raises the file error.
class OutputFile {
public:
    explicit OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb"))
    {
        if (!file_) throwFileError(path_, errno);
    }
    ~OutputFile()
    {
        if (file_) std::fclose(file_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) throwFileError(path_, errno);
    }

    // Flushes and closes; a disk that fills up is often noticed only here.
    void close()
    {
        if (std::fclose(std::exchange(file_, nullptr)) != 0) throwFileError(path_, errno);
    }

private:
    std::string path_;
    std::FILE* file_;
};

void appendCell(std::string& line, std::string_view text)
{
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
    file.close();
}
