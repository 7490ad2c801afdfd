#pragma once
// The history control a page works on: the page's only object, when it is a
// history control of this module; null for none, for another kind of object
// and for a selection of several objects.

#include <vector>

#include "platform/automation/comptr.h"

class CTaroxHisCtrl;
struct IUnknown;

CTaroxHisCtrl* HistoryControlOf(const std::vector<ComPtr<IUnknown>>& objects);
