#pragma once
// How every call of the widget API fails. A call that fails changes nothing,
// returns false, an invalid QVariant or the type's default value, stores the
// failure as the widget's lastError() and emits errorOccurred(). A call that
// succeeds clears lastError(). Nothing is thrown.

#include <QMetaType>
#include <QString>

#include "tarox/global.h"

namespace Tarox {

class TAROX_WIDGETS_EXPORT Error {
public:
    Error() = default;
    Error(quint32 code, QString description, QString message)
        : code_(code), description_(std::move(description)), message_(std::move(message))
    {
    }

    // False for "no error".
    bool isError() const { return code_ != 0; }
    explicit operator bool() const { return isError(); }
    // The automation result code, e.g. 0x80020006 for a name the control does not know.
    quint32 code() const { return code_; }
    // The control's own text for the failure, or the system's text of the code when it gave none.
    QString description() const { return description_; }
    // One line: what was tried, then the description.
    QString message() const { return message_; }

private:
    quint32 code_ = 0;
    QString description_;
    QString message_;
};

}  // namespace Tarox

Q_DECLARE_METATYPE(Tarox::Error)
