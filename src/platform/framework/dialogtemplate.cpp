#include "dialogtemplate.h"

#include <QBuffer>
#include <QDialog>
#include <QUiLoader>

#include "platform/resources/resourcehandle.h"

std::unique_ptr<QDialog> loadDialog(std::uint32_t id, QWidget* parent)
{
    QByteArray form = tarox::loadDialogTemplate(id);
    if (form.isNull()) return nullptr;
    QBuffer buffer(&form);
    buffer.open(QIODevice::ReadOnly);
    QUiLoader loader;
    QWidget* widget = loader.load(&buffer, parent);
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (!dialog) {
        delete widget;
        return nullptr;
    }
    return std::unique_ptr<QDialog>(dialog);
}
