/*
 * Holds each thread's last error object; taking it empties the thread's slot.
 */
#include "errorinfo.h"

#include <utility>

namespace {

thread_local std::optional<ErrorInfo> t_errorInfo;

}  // namespace

void setErrorInfo(ErrorInfo info) { t_errorInfo = std::move(info); }

std::optional<ErrorInfo> takeErrorInfo() { return std::exchange(t_errorInfo, std::nullopt); }
