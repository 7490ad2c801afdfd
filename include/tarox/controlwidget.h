#pragma once
// The part both control widgets share: the module's control hosted in the
// widget, its process database, late-bound access to every member of the
// control, and the error style of the whole API (see tarox/error.h).

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "tarox/error.h"
#include "tarox/global.h"

namespace Tarox {

class ControlHost;

class TAROX_WIDGETS_EXPORT ControlWidget : public QWidget {
    Q_OBJECT
    // Everything the control keeps of itself, as settings() gives it. First,
    // so that a form loads it before the database and the history are given,
    // and the Qt properties that follow it agree with it. Bytes, as
    // QMainWindow::saveState() gives them: a form keeps them untranslated.
    Q_PROPERTY(QByteArray settings READ settings WRITE setSettings)
    // The process database the control shows: a file path today, any name
    // the process database library opens. The widget opens and owns it.
    Q_PROPERTY(QString Database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    // False in a form editor: the controls then show their design-time samples.
    Q_PROPERTY(bool userMode READ userMode WRITE setUserMode DESIGNABLE false STORED false)

public:
    ~ControlWidget() override;

    // True when the module was loaded and made the control; else lastError() says why.
    bool isValid() const;
    // The control module the widget loaded.
    QString modulePath() const;

    QString database() const;
    // In design mode the name is kept and nothing is opened until the widget
    // enters user mode: a form names the database of the running
    // application, which the machine the form is designed on may not have.
    void setDatabase(const QString& name);
    QColor backColor() const;
    void setBackColor(const QColor& color);
    // Set design mode (false) before the widget is first shown: the alarm
    // list puts its design samples in when its window is made.
    bool userMode() const;
    void setUserMode(bool userMode);

    // Late-bound access to any property of the control by its name (any
    // letter case), with indexes for an indexed property. A name that is one
    // of this widget's Qt properties reads or writes that Qt property, so
    // both ways agree. Values are converted by the control as it converts a
    // script's values.
    QVariant property(const QString& name, const QVariantList& indexes = {}) const;
    bool setProperty(const QString& name, const QVariant& value, const QVariantList& indexes = {});
    // Calls a method of the control; its result, or an invalid QVariant for none.
    QVariant call(const QString& name, const QVariantList& args = {});

    // Opens the control's own property frame over this widget (modal).
    bool showPropertyPages();
    // The control's persisted properties, as UTF-8 text (the control's
    // property bag as a JSON object), and back: what a form keeps.
    QByteArray settings() const;
    bool setSettings(const QByteArray& settings);

    Error lastError() const;

signals:
    void databaseChanged(const QString& database);
    void backColorChanged(const QColor& color);
    void errorOccurred(const Tarox::Error& error);

protected:
    // modulePath empty: the module installed next to the widget library.
    ControlWidget(const char* progId, const QString& modulePath, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    ControlHost& host() const { return *host_; }
    // Reads or writes the control's member of that name, bypassing the Qt properties.
    QVariant read(const QString& name, const QVariantList& indexes = {}) const;
    void write(const QString& name, const QVariant& value, const QVariantList& indexes = {});

private:
    // Hands the database just opened to the control; raises when the control refuses it.
    virtual void attachDatabase() = 0;
    // Emits the notify signals of the Qt properties the control says changed.
    void announceChange(long dispatchId);

    std::unique_ptr<ControlHost> host_;
};

}  // namespace Tarox
