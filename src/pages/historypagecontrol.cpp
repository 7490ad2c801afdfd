#include "pages/historypagecontrol.h"

#include "history/taroxhisctrl.h"

CTaroxHisCtrl* HistoryControlOf(const std::vector<ComPtr<IUnknown>>& objects)
{
    if (objects.size() != 1 || !objects.front()) return nullptr;
    // The class of this module, not one of the same name from another module.
    return dynamic_cast<CTaroxHisCtrl*>(objects.front().get());
}
