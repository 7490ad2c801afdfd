#include "alarmlist/listtext.h"

#include <QStringList>

std::string textLine(const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += '\t';
        line += cells[i];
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
