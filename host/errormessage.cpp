#include "errormessage.h"

#include <QString>

#include "platform/automation/errortext.h"

std::string describeResult(HRESULT code)
{
    const std::string text = errorText(code);
    // The text of a code without a description ends in the code already.
    if (text.ends_with(QString::asprintf("0x%X", static_cast<unsigned>(code)).toStdString())) return text;
    return text + QString::asprintf(" (0x%08X)", static_cast<unsigned>(code)).toStdString();
}

std::string describeError(const AutomationException& error)
{
    std::string text = describeResult(error.code());
    if (!error.description().empty() && error.description() != errorText(error.code()))
        text += ": " + error.description();
    return text;
}
