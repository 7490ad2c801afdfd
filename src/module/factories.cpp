#include "module/factories.h"

#include "alarmlist/taroxalarmlistctrl.h"
#include "history/taroxhisctrl.h"
#include "module/historyctrlfactory.h"
#include "module/moduleids.h"

namespace {

ClassDescription control(const CLSID& clsid, const char* progId, std::uint32_t typeNameId, std::uint32_t bitmapId)
{
    return {clsid,
            progId,
            typeNameId,
            ClassKind::Control,
            bitmapId,
            moduleids::ControlMiscStatus,
            moduleids::LIBID_TAROXHISLib,
            moduleids::TypeLibVersion};
}

// Makes an instance of T and hands out the asked interface.
template <class T>
HRESULT create(REFIID iid, void** object)
{
    return makeComObject<T>()->QueryInterface(iid, object);
}

// Makes a control in the state a container's InitNew gives a new one;
// stored properties loaded afterwards replace it.
template <class T>
HRESULT createControl(REFIID iid, void** object)
{
    auto control = makeComObject<T>();
    control->InitNew();
    return control->QueryInterface(iid, object);
}

ClassDescription page(const CLSID& clsid, const char* progId, std::uint32_t typeNameId)
{
    return {clsid, progId, typeNameId, ClassKind::PropertyPage, 0, 0, moduleids::LIBID_TAROXHISLib,
            moduleids::TypeLibVersion};
}

std::vector<std::unique_ptr<ClassFactory>> makeFactories()
{
    using namespace moduleids;
    // Classes are made available here as they are built; until then their
    // factories register them but refuse to create instances.
    std::vector<std::unique_ptr<ClassFactory>> f;
    f.push_back(std::make_unique<HistoryCtrlFactory>(control(CLSID_TaroxHis, "Tarox.HistoryCtrl.1", 5200, 1),
                                                     &createControl<CTaroxHisCtrl>));
    f.push_back(std::make_unique<ClassFactory>(control(CLSID_TaroxAlarmList, "Tarox.AlarmListCtrl.1", 5220, 2),
                                               &createControl<CTaroxAlarmListCtrl>));
    f.push_back(std::make_unique<ClassFactory>(page(CLSID_TaroxHisPropPage, "Tarox.HistoryPropPage.1", 5204),
                                               ClassFactory::Creator{}));
    f.push_back(std::make_unique<ClassFactory>(page(CLSID_PpGeneral, "TaroxHis.CPpGeneral", 5202),
                                               ClassFactory::Creator{}));
    f.push_back(std::make_unique<ClassFactory>(page(CLSID_PpStrips, "TaroxHis.CPpStrips", 5208),
                                               ClassFactory::Creator{}));
    f.push_back(std::make_unique<ClassFactory>(
        page(CLSID_TaroxAlarmListPropPageGeneral, "Tarox.AlarmListPropPageGeneral.1", 5221), ClassFactory::Creator{}));
    f.push_back(std::make_unique<ClassFactory>(
        page(CLSID_TaroxAlarmListPropPageDisplay, "Tarox.AlarmListPropPageDisplay.1", 5225), ClassFactory::Creator{}));
    return f;
}

}  // namespace

const std::vector<std::unique_ptr<ClassFactory>>& moduleFactories()
{
    static const auto factories = makeFactories();
    return factories;
}

ClassFactory* findFactory(REFCLSID clsid)
{
    for (const auto& f : moduleFactories()) {
        if (f->description().clsid == clsid) return f.get();
    }
    return nullptr;
}
