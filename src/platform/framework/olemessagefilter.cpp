#include "platform/framework/olemessagefilter.h"

namespace {

thread_local OleMessageFilter* t_filter = nullptr;

}  // namespace

OleMessageFilter* threadMessageFilter() { return t_filter; }

void setThreadMessageFilter(OleMessageFilter* filter) { t_filter = filter; }

MessageFilterSettings::MessageFilterSettings(std::chrono::milliseconds delay) : filter_(threadMessageFilter())
{
    if (!filter_) return;
    busyDialog_ = filter_->isBusyDialogEnabled();
    delay_ = filter_->messagePendingDelay();
    filter_->enableBusyDialog(false);
    filter_->setMessagePendingDelay(delay);
}

MessageFilterSettings::~MessageFilterSettings()
{
    if (!filter_) return;
    filter_->enableBusyDialog(busyDialog_);
    filter_->setMessagePendingDelay(delay_);
}
