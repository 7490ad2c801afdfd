#pragma once
// A history: a set of datapoint properties sampled at one interval, and the
// samples stored for them.

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "procdb/storage.h"

namespace procdb {

class Database;

class History final : public ComObject<DispatchImpl<History, IHistory>, IAgileObject> {
public:
    History(ComPtr<Database> database, std::int32_t objectId);

    static const DispatchMap<History>& dispatchMap();

    std::u16string name();
    ComPtr<IDispatch> database();
    // Late-bound forms write into by-reference Variant arguments.
    void datapointsInto(const Variant& datapointIds, const Variant& propertyIds);
    void valuesInto(const Variant& to, const Variant& from, const Variant& times, const Variant& values);
    std::int32_t samplingInterval();

    HRESULT get_Name(BSTR* name) override;
    HRESULT get_Database(IDispatch** database) override;
    HRESULT GetDatapoints(Variant* datapointIds, Variant* propertyIds) override;
    HRESULT GetValues(const Variant& to, const Variant& from, Variant* times, Variant* values) override;
    HRESULT get_SamplingInterval(std::int32_t* seconds) override;

private:
    // The history's row; raises when it no longer exists.
    HistoryInfo info();
    void datapoints(Variant* datapointIds, Variant* propertyIds);
    void values(const Variant& to, const Variant& from, Variant* times, Variant* values);

    ComPtr<Database> database_;
    std::int32_t objectId_;
};

}  // namespace procdb
