/*
 * Builds the module's table of class factories: two controls and five property pages, each
 * described through control or page and paired with a creation function. moduleFactories makes the
 * table on its first call and enters every factory, plus the stock colour page's, in the class
 * table. findFactory searches the same table by class id. Controls are created through
 * createControl, which runs InitNew before handing out the interface; pages go through create.
 */
#include "module/factories.h"

#include "alarmlist/taroxalarmlistctrl.h"
#include "history/taroxhisctrl.h"
#include "module/historyctrlfactory.h"
#include "module/moduleids.h"
#include "pages/cppgeneral.h"
#include "pages/ctaroxalarmlistproppagedisplay.h"
#include "pages/ctaroxalarmlistproppagegeneral.h"
#include "pages/cppstrips.h"
#include "pages/ctaroxhisproppage.h"
#include "pages/stockcolourpage.h"
#include "platform/framework/classobjects.h"
#include "platform/framework/stockpageids.h"

namespace {

// Fills what both controls share: kind Control, the module's misc status bits, and its type
// library and version. Only the class id, ProgID, type-name string id and bitmap id differ.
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

// Pages carry neither a bitmap nor misc status bits, hence the two zeros.
ClassDescription page(const CLSID& clsid, const char* progId, std::uint32_t typeNameId)
{
    return {clsid, progId, typeNameId, ClassKind::PropertyPage, 0, 0, moduleids::LIBID_TAROXHISLib,
            moduleids::TypeLibVersion};
}

// The stock colour page is made for the controls' property frames only; it is not registered.
ClassFactory& stockColourPageFactory()
{
    // A function-local static, built on its first call and kept to the end of the program. It has
    // an empty ProgID and is not in makeFactories' list, so findFactory never returns it and the
    // registry update skips it.
    static ClassFactory factory(page(CLSID_StockColorPage, "", 5290), &create<StockColourPage>);
    return factory;
}

std::vector<std::unique_ptr<ClassFactory>> makeFactories()
{
    using namespace moduleids;
    std::vector<std::unique_ptr<ClassFactory>> f;
    // Only the history control gets a HistoryCtrlFactory, so its registration alone also writes
    // the special-controls value.
    f.push_back(std::make_unique<HistoryCtrlFactory>(control(CLSID_TaroxHis, "Tarox.HistoryCtrl.1", 5200, 1),
                                                     &createControl<CTaroxHisCtrl>));
    f.push_back(std::make_unique<ClassFactory>(control(CLSID_TaroxAlarmList, "Tarox.AlarmListCtrl.1", 5220, 2),
                                               &createControl<CTaroxAlarmListCtrl>));
    f.push_back(std::make_unique<ClassFactory>(page(CLSID_TaroxHisPropPage, "Tarox.HistoryPropPage.1", 5204),
                                               &create<CTaroxHisPropPage>));
    f.push_back(std::make_unique<ClassFactory>(page(CLSID_PpGeneral, "TaroxHis.CPpGeneral", 5202),
                                               &create<CPpGeneral>));
    f.push_back(std::make_unique<ClassFactory>(page(CLSID_PpStrips, "TaroxHis.CPpStrips", 5208),
                                               &create<CPpStrips>));
    f.push_back(std::make_unique<ClassFactory>(
        page(CLSID_TaroxAlarmListPropPageGeneral, "Tarox.AlarmListPropPageGeneral.1", 5221),
        &create<CTaroxAlarmListPropPageGeneral>));
    f.push_back(std::make_unique<ClassFactory>(
        page(CLSID_TaroxAlarmListPropPageDisplay, "Tarox.AlarmListPropPageDisplay.1", 5225),
        &create<CTaroxAlarmListPropPageDisplay>));
    return f;
}

}  // namespace

const std::vector<std::unique_ptr<ClassFactory>>& moduleFactories()
{
    // The lambda runs once, also under concurrent first calls, as C++ guarantees for
    // function-local statics, so each class object enters the class table only once.
    static const auto factories = [] {
        auto made = makeFactories();
        // The property frame makes the controls' pages through the class table.
        for (const auto& factory : made) registerClassObject(factory->description().clsid, factory.get());
        registerClassObject(CLSID_StockColorPage, &stockColourPageFactory());
        return made;
    }();
    return factories;
}

// A linear search of the table; null for any other class id, the stock colour page's included.
ClassFactory* findFactory(REFCLSID clsid)
{
    for (const auto& f : moduleFactories()) {
        if (f->description().clsid == clsid) return f.get();
    }
    return nullptr;
}
