/*
 * Implements the Qt side shared by the embedded controls. It owns the ControlHost and turns its
 * results into Qt properties, signals and return values. read() and write() reach control
 * properties by name. property() and setProperty() prefer a declared Qt property and fall back to
 * the control. In design mode the database is only named, and it is opened once user mode is
 * switched on; otherwise it is opened at once. Property changes the control announces become the
 * notify signals of the matching Qt properties, and persisted settings travel through a temporary
 * file.
 */
#include "tarox/controlwidget.h"

#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTemporaryDir>

#include "controlhost.h"
#include "platform/automation/automationexception.h"
#include "propertyfile.h"
#include "variantconversion.h"

namespace Tarox {

ControlWidget::ControlWidget(const char* progId, const QString& modulePath, QWidget* parent)
    : QWidget(parent), host_(std::make_unique<ControlHost>(*this, progId, modulePath))
{
    setFocusPolicy(Qt::StrongFocus);
    // Installed after the host is made, so change notifications from before this point are not
    // passed on.
    host_->onPropertyChange([this](DISPID id) { announceChange(id); });
}

ControlWidget::~ControlWidget() = default;

bool ControlWidget::isValid() const { return host_->valid(); }

QString ControlWidget::modulePath() const { return host_->modulePath(); }

Error ControlWidget::lastError() const { return host_->lastError(); }

QString ControlWidget::database() const { return host_->databaseName(); }

void ControlWidget::setDatabase(const QString& name)
{
    // Setting the same name again does nothing and emits nothing.
    if (name == host_->databaseName()) return;
    // In design mode with no database open, only the name is kept, so a form can be designed
    // without a database. setUserMode(true) opens it later.
    if (isValid() && !userMode() && !host_->database()) {
        host_->nameDatabase(name);
        emit databaseChanged(name);
    } else if (host_->openDatabase(name, [this] { attachDatabase(); })) {
        emit databaseChanged(name);
    }
}

QColor ControlWidget::backColor() const
{
    const QVariant color = read(QStringLiteral("BackColor"));
    return color.isValid() ? colorOfOle(color.toInt()) : QColor();
}

void ControlWidget::setBackColor(const QColor& color) { write(QStringLiteral("BackColor"), color); }

bool ControlWidget::userMode() const { return host_->userMode(); }

void ControlWidget::setUserMode(bool userMode)
{
    host_->setUserMode(userMode);
    // The database named in design mode.
    if (userMode && !host_->database() && !host_->databaseName().isEmpty())
        host_->openDatabase(host_->databaseName(), [this] { attachDatabase(); });
}

QVariant ControlWidget::read(const QString& name, const QVariantList& indexes) const
{
    // A failed read gives an invalid QVariant, after the host has stored and reported the error.
    return host_->get(name, indexes).value_or(QVariant());
}

void ControlWidget::write(const QString& name, const QVariant& value, const QVariantList& indexes)
{
    host_->put(name, value, indexes);
}

QVariant ControlWidget::property(const QString& name, const QVariantList& indexes) const
{
    // Indexed access always goes to the control, since Qt properties take no index.
    const int qtProperty = indexes.isEmpty() ? metaObject()->indexOfProperty(name.toUtf8().constData()) : -1;
    if (qtProperty >= 0) return metaObject()->property(qtProperty).read(this);
    return read(name, indexes);
}

bool ControlWidget::setProperty(const QString& name, const QVariant& value, const QVariantList& indexes)
{
    const int qtProperty = indexes.isEmpty() ? metaObject()->indexOfProperty(name.toUtf8().constData()) : -1;
    // Names without a Qt property are written straight to the control.
    if (qtProperty < 0) return host_->put(name, value, indexes);
    const QMetaProperty meta = metaObject()->property(qtProperty);
    // Qt refuses a value it cannot convert to the property's type before the
    // setter runs; the control refuses the rest itself in the setter.
    if (meta.isWritable() && meta.write(this, value)) return !host_->lastError();
    return host_->attemptVoid(QStringLiteral("cannot set %1 to \"%2\"").arg(name, value.toString()), [&] {
        // A read-only Qt property is reported as an unknown member, and a value Qt could not
        // convert as a type mismatch.
        throw AutomationException(meta.isWritable() ? DISP_E_TYPEMISMATCH : DISP_E_MEMBERNOTFOUND);
    });
}

QVariant ControlWidget::call(const QString& name, const QVariantList& args)
{
    return host_->invoke(name, args).value_or(QVariant());
}

bool ControlWidget::showPropertyPages()
{
    return host_->attemptVoid(QStringLiteral("cannot show the property pages"),
                              [this] { throwIfFailed(showPropertyFrame(host_->hosted(), window())); });
}

namespace {

// The control's persisted properties go through a file of their own in a temporary folder.
QString settingsFile(const QTemporaryDir& dir)
{
    // A folder that could not be made fails the attempt with Qt's reason.
    if (!dir.isValid()) throw AutomationException(E_FAIL, dir.errorString().toStdString());
    return dir.filePath(QStringLiteral("settings.json"));
}

}  // namespace

QByteArray ControlWidget::settings() const
{
    return host_
        ->attempt(QStringLiteral("cannot save the control's properties"),
                  [this] {
                      // The folder and its file are deleted when dir goes out of scope, which
                      // happens after the bytes have been read.
                      const QTemporaryDir dir;
                      const QString file = settingsFile(dir);
                      saveProperties(*host_->control().object(), file);
                      QFile saved(file);
                      if (!saved.open(QIODevice::ReadOnly))
                          throw AutomationException(E_FAIL, saved.errorString().toStdString());
                      return saved.readAll();
                  })
        .value_or(QByteArray());
}

bool ControlWidget::setSettings(const QByteArray& settings)
{
    return host_->attemptVoid(QStringLiteral("cannot load the control's properties"), [&] {
        const QTemporaryDir dir;
        const QString file = settingsFile(dir);
        QFile written(file);
        // The file is written, flushed and closed before the control reads it, so the control sees
        // all of settings.
        if (!written.open(QIODevice::WriteOnly) || written.write(settings) < 0 || !written.flush())
            throw AutomationException(E_FAIL, written.errorString().toStdString());
        written.close();
        loadProperties(*host_->control().object(), file);
    });
}

void ControlWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The control is activated in the widget again on every resize and show; an invalid host is
    // skipped.
    if (host_->valid()) activateIn(host_->hosted(), *this);
}

void ControlWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (host_->valid()) activateIn(host_->hosted(), *this);
}

void ControlWidget::announceChange(long dispatchId)
{
    // The list is built on the first change and then kept in the host, because the widget's
    // meta-object does not change.
    if (!host_->notifiers) {
        // The control's dispatch id of each Qt property of the widget that has a notify signal.
        std::vector<std::pair<DISPID, int>> notifiers;
        const QMetaObject* meta = metaObject();
        // Starting at ControlWidget's property offset skips the base classes' properties and
        // covers those of ControlWidget and its subclasses.
        for (int i = ControlWidget::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
            if (!meta->property(i).hasNotifySignal()) continue;
            try {
                notifiers.emplace_back(host_->control().idOfName(QString(meta->property(i).name()).toStdU16String()),
                                       i);
            } catch (const AutomationException&) {
                // Kept by the widget itself (Database, History), which announces its changes.
            }
        }
        host_->notifiers = std::move(notifiers);
    }
    for (const auto& [id, index] : *host_->notifiers) {
        // DISPID_UNKNOWN means any property may have changed, so every listed property is re-read
        // and announced.
        if (dispatchId != DISPID_UNKNOWN && id != dispatchId) continue;
        const QMetaProperty property = metaObject()->property(index);
        const QVariant value = property.read(this);
        // The notify signal is called directly with the freshly read value as its one argument.
        property.notifySignal().invoke(this, Qt::DirectConnection, QGenericArgument(value.typeName(), value.constData()));
    }
}

}  // namespace Tarox
