/*
 * The database's change notifications arrive through Invoke, which unpacks one or several
 * (property id, datapoint id) pairs. Only alarm value and alarm state changes go on to the
 * control, either by a direct call or posted to its window. Invoke also answers the sink-name
 * query and turns any exception into E_UNEXPECTED.
 */
#include "alarmlist/databaseeventsink.h"

#include <algorithm>

#include "alarmlist/taroxalarmlistctrl.h"
#include "database/dispids.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variantchange.h"

HRESULT AlarmListDatabaseEventSink::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IUnknown::iid || riid == IDispatch::iid || riid == IDatabaseEvents::iid) {
        *object = static_cast<IDatabaseEvents*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT AlarmListDatabaseEventSink::Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS* params,
                                           Variant* result, EXCEPINFO*, std::uint32_t*)
{
    if (result) result->clear();
    const DISPPARAMS none;
    // With no params an empty DISPPARAMS is used, so both handlers fail their count check.
    const DISPPARAMS& args = params ? *params : none;
    // No error of the control's may reach the database.
    try {
        switch (id) {
        case dbdisp::Events_SinkName:
            if (result) *result = Variant(u"AlarmListCtrl");
            return S_OK;
        case dbdisp::Events_PropertyChanged:
            PropertyChanged(args);
            return S_OK;
        case dbdisp::Events_PropertiesChanged:
            return PropertiesChanged(args);
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    } catch (...) {
        return E_UNEXPECTED;
    }
}

void AlarmListDatabaseEventSink::PropertyChanged(const DISPPARAMS& params)
{
    if (params.cArgs != 2) return;
    // The arguments come last first. Whatever numeric type the database sends
    // is taken; an argument that is not a number drops the notification.
    Variant propertyId, datapointId;
    // rgvarg[1] is the first argument, the property id, narrowed to 16 bits; rgvarg[0] is the
    // datapoint id.
    if (FAILED(VariantChangeType(&propertyId, params.rgvarg[1].deref(), 0, VT_I2)) ||
        FAILED(VariantChangeType(&datapointId, params.rgvarg[0].deref(), 0, VT_I4)))
        return;
    Deliver(propertyId.iVal(), datapointId.lVal());
}

HRESULT AlarmListDatabaseEventSink::PropertiesChanged(const DISPPARAMS& params)
{
    if (params.cArgs != 2) return DISP_E_BADVARTYPE;
    const Variant& properties = params.rgvarg[1];
    const Variant& datapoints = params.rgvarg[0];
    // Both arguments must be arrays of exactly these element types, so arrays passed by reference
    // are refused.
    if (properties.vt() != (VT_ARRAY | VT_I2) || datapoints.vt() != (VT_ARRAY | VT_I4)) return DISP_E_BADVARTYPE;
    const auto propertyIds = properties.array().data<std::int16_t>();
    const auto datapointIds = datapoints.array().data<std::int32_t>();
    // As many pairs as the datapoint array's first dimension counts, and never
    // more than the property array holds.
    const std::size_t firstDimension = datapoints.array().dimensions() ? datapoints.array().count(0) : 0;
    // E.g. five datapoint ids and three property ids deliver three pairs.
    const std::size_t n = std::min(firstDimension, propertyIds.size());
    for (std::size_t i = 0; i < n; ++i) Deliver(propertyIds[i], datapointIds[i]);
    return S_OK;
}

void AlarmListDatabaseEventSink::Deliver(std::int16_t propertyId, std::int32_t datapointId)
{
    if (propertyId != PROP_AlarmValue && propertyId != PROP_AlarmState) return;
    // ScheduleRead is called directly only on the control's own thread with the worker mode off.
    // Otherwise the ids travel in the message parameters, the property id sign-extended through
    // intptr_t.
    if (control_.m_notifyInSecondThread || !control_.onControlThread())
        PostMessage(control_.windowHandle(), WM_DATABASE_NOTIFY, static_cast<WPARAM>(std::intptr_t{propertyId}),
                    LPARAM{datapointId});
    else
        control_.ScheduleRead(datapointId);
}
