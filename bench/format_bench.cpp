// Time formats of 100 000 characters: the time column's format (a run of one
// placeholder, of a character that is no placeholder, of a placeholder read
// in pieces) and a macro's format in an event text. Each is measured against
// the same characters in ten formats of 10 000, so reading a format costs the
// same per character whatever its length (a quadratic reading makes the long
// one ten times dearer; both lengths are beyond what the allocator keeps at
// hand, so the ratio shows the reading, not the allocator), and against the
// time column of 100 000 events in a format of the usual length, which one
// long format must not cost more than. The ratios are printed at the end of
// the run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alarmlist/macroexpansion.h"
#include "platform/automation/bstr.h"
#include "platform/automation/comobject.h"
#include "platform/automation/variant.h"
#include "ratioreporter.h"

namespace {

constexpr std::size_t kCharacters = 100000;
constexpr std::size_t kShort = 10000;
constexpr DATE kTime = 46370.5;  // 14 December 2026, 12:00
constexpr double kLinearTarget = 2.0;
constexpr double kColumnTarget = 1.0;
constexpr const char* kColumn = "TimeColumn/100000";

// An alarm event that has only its time.
class TimeOnly final : public ComObject<IDispatch> {
public:
    HRESULT GetTypeInfoCount(std::uint32_t* n) override { return *n = 0, S_OK; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const* names, std::uint32_t, LCID, DISPID* id) override
    {
        if (std::u16string_view(names[0]) != u"Time") return DISP_E_UNKNOWNNAME;
        *id = 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DISPPARAMS*, Variant* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        if (id != 1) return DISP_E_MEMBERNOTFOUND;
        *result = Variant::fromDate(kTime);
        return S_OK;
    }
};

// Formats kCharacters characters of `unit` in formats of `length` characters each.
void TimeFormat(benchmark::State& state, char unit, std::size_t length)
{
    const std::string format(length, unit);
    for (auto _ : state) {
        for (std::size_t done = 0; done < kCharacters; done += length) benchmark::DoNotOptimize(FormatTime(kTime, format));
    }
}

// The same through a macro of an event text: $(Time,"xx…x").
void MacroTime(benchmark::State& state, std::size_t length)
{
    const ComPtr<TimeOnly> event = makeComObject<TimeOnly>();
    const std::u16string format = u"$(Time,\"" + std::u16string(length, u'x') + u"\")";
    for (auto _ : state) {
        for (std::size_t done = 0; done < kCharacters; done += length)
            benchmark::DoNotOptimize(ExpandMacros(*event, format));
    }
}

// The time column of 100 000 events in a format of the usual length.
void TimeColumn(benchmark::State& state)
{
    const std::string format = "dd.mm.yyyy hh:nn:ss";
    for (auto _ : state) {
        for (std::size_t event = 0; event < kCharacters; ++event)
            benchmark::DoNotOptimize(FormatTime(kTime + double(event) / 86400.0, format));
    }
}

std::string lengthName(std::size_t length) { return "/" + std::to_string(length); }

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<RatioTarget> targets;
    benchmark::RegisterBenchmark(kColumn, TimeColumn)->Unit(benchmark::kMillisecond)->Repetitions(3);
    // '%' is a placeholder of one character, 'x' none, 'd' is read six at a time.
    for (const char unit : {'%', 'x', 'd'}) {
        const std::string name = std::string("TimeFormat/") + unit;
        for (const std::size_t length : {kShort, kCharacters}) {
            benchmark::RegisterBenchmark((name + lengthName(length)).c_str(), TimeFormat, unit, length)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(3);
        }
        targets.push_back({name + lengthName(kCharacters), name + lengthName(kShort), kLinearTarget});
        targets.push_back({name + lengthName(kCharacters), kColumn, kColumnTarget});
    }
    for (const std::size_t length : {kShort, kCharacters}) {
        benchmark::RegisterBenchmark(("MacroTime" + lengthName(length)).c_str(), MacroTime, length)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3);
    }
    targets.push_back({"MacroTime" + lengthName(kCharacters), "MacroTime" + lengthName(kShort), kLinearTarget});
    targets.push_back({"MacroTime" + lengthName(kCharacters), kColumn, kColumnTarget});
    RatioReporter reporter(std::move(targets));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
