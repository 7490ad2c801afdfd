/*
 * Loads a dialog template from the resources as a Qt Designer form, lets the caller put its own
 * QDialog subclass in place of the form's top-level dialog, and maps control ids to object names
 * of the form "id" plus the number, and back.
 */
#include "dialogtemplate.h"

#include <QBuffer>
#include <QDialog>
#include <QRegularExpression>
#include <QUiLoader>

#include "platform/resources/resourcehandle.h"

namespace {

// Creates the form's top-level widget, the first one the loader asks for,
// with the given factory when it is a dialog.
class TemplateLoader : public QUiLoader {
public:
    explicit TemplateLoader(const DialogWindowFactory& makeWindow) : makeWindow_(makeWindow) {}

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // Only the first widget created can be the form's dialog; later QDialog children get the
        // plain class.
        const bool topLevel = first_;
        first_ = false;
        if (topLevel && makeWindow_ && className == QLatin1String("QDialog")) {
            QDialog* window = makeWindow_(parent);
            window->setObjectName(name);
            return window;
        }
        return QUiLoader::createWidget(className, parent, name);
    }

private:
    // A reference, so the factory must outlive the loader, which lives only inside loadDialog.
    const DialogWindowFactory& makeWindow_;
    bool first_ = true;
};

}  // namespace

std::unique_ptr<QDialog> loadDialog(std::uint32_t id, QWidget* parent, const DialogWindowFactory& makeWindow)
{
    QByteArray form = tarox::loadDialogTemplate(id);
    if (form.isNull()) return nullptr;
    QBuffer buffer(&form);
    buffer.open(QIODevice::ReadOnly);
    TemplateLoader loader(makeWindow);
    QWidget* widget = loader.load(&buffer, parent);
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (!dialog) {
        delete widget;
        return nullptr;
    }
    return std::unique_ptr<QDialog>(dialog);
}

QWidget* dialogItem(const QWidget& dialog, int id)
{
    return dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

int dialogItemId(const QObject& control)
{
    // The pattern allows no leading zero, so "id206" gives 206 while "id0", "id0206" and "id" give
    // 0; a number too large for int makes toInt return 0 too.
    static const QRegularExpression idName(QStringLiteral("^id([1-9][0-9]*)$"));
    const QRegularExpressionMatch match = idName.match(control.objectName());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
