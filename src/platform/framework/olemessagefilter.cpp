#include "platform/framework/olemessagefilter.h"

namespace {

// Initial-exec, so that it lives in the static TLS space glibc keeps for
// modules loaded with dlopen, as this module is. With the default model glibc
// would malloc a block for it on each thread's first access and hand it out
// through __tls_get_addr; AddressSanitizer's runtime (GCC 12, clang 14) takes
// such a block that lands 16 bytes into a page for one with an old glibc's
// header, reads a bogus range from the allocator's header in front of it, and
// its leak check at exit crashes scanning that range.
[[gnu::tls_model("initial-exec")]] thread_local OleMessageFilter* t_filter = nullptr;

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
