#include "alarmlist/listtext.h"

#include <QStringList>

namespace {

// A cell on one line: each tab and each line break (CR LF, LF or CR) becomes one blank.
void appendCell(std::string& line, const std::string& cell)
{
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') continue;
        line += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
}

}  // namespace

std::string textLine(const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += '\t';
        appendCell(line, cells[i]);
    }
    return line + "\r\n";
}

std::string fileTypeFilter(std::initializer_list<std::string_view> documentStrings)
{
    QString filter;
    for (const std::string_view document : documentStrings) {
        const QStringList parts = QString::fromUtf8(document.data(), qsizetype(document.size())).split(u'\n');
        filter += parts.value(3) + QStringLiteral("|*") + parts.value(4) + u'|';
    }
    return filter.toStdString();
}
