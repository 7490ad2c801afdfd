/*
 * Serves a history from memory through the interfaces a history client calls. MemoryHistory owns a
 * MemoryDatabase, which maps ids to MemoryDatapoint objects that carry only a name and a text. A
 * test adds datapoints with addDatapoint and samples with addSample, and the client reaches them
 * through GetDatapoints, GetValues and get_Database. Cell j of every sample belongs to the j-th
 * datapoint added. GetValues records each request, runs an optional hook and can be made to fail
 * with a set result before it reads anything.
 */
#pragma once
// An in-memory history object with its database and datapoints, for tests
// and benchmarks that need exact control over what the source delivers.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/interfaces.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "platform/automation/safearray.h"

// Only the name and the text are served; Type yields a null object and every value getter and
// Acknowledge return E_NOTIMPL.
class MemoryDatapoint final : public ComObject<DispatchImpl<MemoryDatapoint, IDatapoint>> {
public:
    MemoryDatapoint(std::u16string name, std::u16string text) : name_(std::move(name)), text_(std::move(text)) {}
    // One map is shared by every instance and is built on the first call.
    static const DispatchMap<MemoryDatapoint>& dispatchMap()
    {
        static const DispatchMap<MemoryDatapoint> map;
        return map;
    }
    // The comma expression assigns name_ to the out parameter and then yields S_OK; get_Text works
    // the same way.
    HRESULT get_Name(BSTR* v) override { return *v = name_, S_OK; }
    HRESULT get_Text(BSTR* v) override { return *v = text_, S_OK; }
    HRESULT get_Type(IDispatch** v) override { return *v = nullptr, S_OK; }
    HRESULT get_Property(const Variant&, Variant*) override { return E_NOTIMPL; }
    HRESULT get_ActualValue(Variant*) override { return E_NOTIMPL; }
    HRESULT get_AlarmLoLimit(Variant*) override { return E_NOTIMPL; }
    HRESULT get_AlarmHiLimit(Variant*) override { return E_NOTIMPL; }
    HRESULT get_AlarmValue(std::int16_t*) override { return E_NOTIMPL; }
    HRESULT get_AlarmState(char16_t*) override { return E_NOTIMPL; }
    HRESULT Acknowledge(const BSTR&) override { return E_NOTIMPL; }

private:
    std::u16string name_, text_;
};

class MemoryDatabase final : public ComObject<DispatchImpl<MemoryDatabase, IProcessDatabase>> {
public:
    static const DispatchMap<MemoryDatabase>& dispatchMap()
    {
        static const DispatchMap<MemoryDatabase> map;
        return map;
    }
    HRESULT get_Datapoint(const Variant& key, IDispatch** out) override
    {
        // The key is converted on a copy, so the caller's variant is not changed.
        Variant id = key;
        // A key that cannot become a 4-byte integer gives DISP_E_TYPEMISMATCH, and an id with no
        // datapoint gives E_INVALIDARG.
        if (FAILED(id.changeType(VT_I4))) return DISP_E_TYPEMISMATCH;
        const auto it = datapoints.find(id.lVal());
        if (it == datapoints.end()) return E_INVALIDARG;
        *out = it->second.get();
        (*out)->AddRef();
        // The caller gets its own reference through AddRef, while the map keeps its own.
        return S_OK;
    }
    HRESULT get_AlarmEvents(IDispatch**) override { return E_NOTIMPL; }

    // Keyed by id; the ComPtr keeps each datapoint alive for as long as the database lives.
    std::map<std::int32_t, ComPtr<MemoryDatapoint>> datapoints;
};

// Samples are kept oldest first and handed out newest first, as a history does.
class MemoryHistory final : public ComObject<DispatchImpl<MemoryHistory, IHistory>> {
public:
    static const DispatchMap<MemoryHistory>& dispatchMap()
    {
        static const DispatchMap<MemoryHistory> map;
        return map;
    }

    // Adds datapoint id with its name, text and property id.
    void addDatapoint(std::int32_t id, std::u16string name, std::u16string text, std::int16_t propId = 0)
    {
        // An id that is added twice replaces the datapoint in the map but is appended to ids
        // again, so GetDatapoints lists it twice.
        database->datapoints[id] = makeComObject<MemoryDatapoint>(std::move(name), std::move(text));
        ids.push_back(id);
        propIds.push_back(propId);
    }
    // Appends a sample time with one cell per datapoint.
    void addSample(DATE time, std::vector<Variant> cells)
    {
        // Nothing is sorted here, so samples must be added oldest first. A sample with fewer cells
        // than datapoints leaves the rest empty in GetValues, and extra cells are dropped.
        times.push_back(time);
        values.push_back(std::move(cells));
    }

    HRESULT get_Name(BSTR* v) override { return *v = u"memory", S_OK; }
    HRESULT get_Database(IDispatch** out) override
    {
        *out = database.get();
        (*out)->AddRef();
        return S_OK;
    }
    HRESULT GetDatapoints(Variant* idsOut, Variant* propIdsOut) override
    {
        // Ids go out as 4-byte integers and property ids as 2-byte integers, in the same order,
        // which is the order of addDatapoint.
        SafeArray a = SafeArray::vector(VT_I4, static_cast<std::uint32_t>(ids.size()));
        std::copy(ids.begin(), ids.end(), a.data<std::int32_t>().begin());
        SafeArray p = SafeArray::vector(VT_I2, static_cast<std::uint32_t>(propIds.size()));
        std::copy(propIds.begin(), propIds.end(), p.data<std::int16_t>().begin());
        *idsOut = Variant(std::move(a));
        *propIdsOut = Variant(std::move(p));
        return S_OK;
    }
    HRESULT GetValues(const Variant& to, const Variant& from, Variant* timesOut, Variant* valuesOut) override
    {
        // The request is recorded before the hook and before the failure check, so failed calls
        // are counted too.
        requests.push_back({to, from});
        if (beforeGetValues) beforeGetValues();
        if (FAILED(getValuesResult)) return getValuesResult;
        // An empty bound leaves that end open. The first argument is the upper bound and the
        // second the lower, and both are inclusive.
        const double low = from.isEmpty() ? -1e300 : numberOf(from);
        const double high = to.isEmpty() ? 1e300 : numberOf(to);
        std::vector<std::size_t> picked;
        // Walking down from the last index hands out samples newest first. For example, times 1, 2
        // and 3 with from 2 and to empty give 3, then 2.
        for (std::size_t i = times.size(); i-- > 0;)
            if (times[i] >= low && times[i] <= high) picked.push_back(i);
        const auto count = static_cast<std::uint32_t>(ids.size());
        SafeArray t = SafeArray::vector(VT_DATE, static_cast<std::uint32_t>(picked.size()));
        // There is one row of count cells per picked sample, so cell j of sample k sits at k *
        // count + j.
        SafeArray v = SafeArray::matrix(VT_VARIANT, count, static_cast<std::uint32_t>(picked.size()));
        auto td = t.data<double>();
        auto vd = v.data<Variant>();
        for (std::size_t k = 0; k < picked.size(); ++k) {
            td[k] = times[picked[k]];
            // Only the cells that exist both in the sample and among the datapoints are copied.
            for (std::size_t j = 0; j < count && j < values[picked[k]].size(); ++j) vd[k * count + j] = values[picked[k]][j];
        }
        *timesOut = Variant(std::move(t));
        *valuesOut = Variant(std::move(v));
        return S_OK;
    }
    HRESULT get_SamplingInterval(std::int32_t* seconds) override { return *seconds = interval, S_OK; }

    struct Request {
        Variant to, from;
    };

    ComPtr<MemoryDatabase> database = makeComObject<MemoryDatabase>();
    std::vector<std::int32_t> ids;
    std::vector<std::int16_t> propIds;
    std::vector<DATE> times;
    std::vector<std::vector<Variant>> values;
    // Stays -1 until a test sets a sampling interval.
    std::int32_t interval = -1;
    std::vector<Request> requests;
    // Runs at each GetValues, before anything is read: lets a test force a failure.
    std::function<void()> beforeGetValues;
    // What GetValues returns; a failure returns before anything is read.
    HRESULT getValuesResult = S_OK;

private:
    static double numberOf(const Variant& v)
    {
        Variant d = v;
        // The conversion result is not checked; dblVal is read whatever changeType returned.
        d.changeType(VT_R8);
        return d.dblVal();
    }
};
