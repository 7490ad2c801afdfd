/*
 * Turns the platform's pipe-separated filter text into Qt name filters and asks for a save path
 * with a modal QFileDialog.
 */
#include "platform/framework/filedialog.h"

#include <QFileDialog>

QStringList nameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList filters;
    // Steps in description and pattern pairs, dropping an unpaired last part; "Text|*.txt|" splits
    // into three parts and gives one filter, "Text (*.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString pattern = parts[i + 1];
        if (description.isEmpty() && pattern.isEmpty()) continue;
        const QString shown = QStringLiteral("(%1)").arg(pattern);
        filters.push_back(description.endsWith(shown) ? description : description + u' ' + shown);
    }
    return filters;
}

std::optional<std::string> saveFileDialog(QWidget* owner, const std::string& filter,
                                          const std::string& defaultExtension)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(filter));
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    // An accepted dialog with no selected file counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}
