/*
 * Helpers of DataExchange that look up dialog items through the dialog and end a failed run.
 */
#include "dataexchange.h"

#include <QLineEdit>

#include "platform/framework/dialog.h"

QLineEdit* DataExchange::PrepareEditCtrl(int id)
{
    return PrepareCtrl<QLineEdit>(id);
}

void DataExchange::Fail()
{
    // The focus moves only while reading controls back; in both directions the run ends by
    // throwing.
    if (m_bSaveAndValidate && lastControl_) {
        lastControl_->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(lastControl_)) edit->selectAll();
    }
    throw DataExchangeFailure();
}

QWidget* DataExchange::item(int id) const
{
    // The result may be null; PrepareCtrl then gets null from qobject_cast and throws logic_error.
    return dialog_.GetDlgItem(id);
}

std::string DataExchange::missingControl(int id) const
{
    return "dialog template " + std::to_string(dialog_.templateId()) + " has no suitable control " +
           std::to_string(id);
}
