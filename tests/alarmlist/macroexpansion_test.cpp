// Macro expansion of the event and text columns, and the time column's format.

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <map>
#include <optional>

#include "alarmlist/macroexpansion.h"
#include "platform/automation/bstr.h"
#include "platform/automation/comobject.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variant.h"

namespace {

// An object with late-bound properties by name (any letter case); each may
// take one argument. Its default value (dispatch id 0) is optional.
class NamedObject final : public ComObject<IDispatch> {
public:
    using Getter = std::function<Variant(const std::optional<std::u16string>& argument)>;

    // Registers a property. Its dispatch id is its position plus one, so the first name gets id 1
    // and id 0 stays free for the default value. For a duplicate name, lookup finds the first
    // entry, so a later getter for that name is never reached.
    NamedObject& with(std::u16string name, Getter get)
    {
        // Names are case folded here and again in GetIDsOfNames, so lookups ignore letter case, as
        // "$(datapoint.TEXT)" below relies on.
        names_.push_back(QString::fromStdU16String(name).toCaseFolded());
        // names_ and getters_ run in parallel: index i of each belongs to dispatch id i + 1.
        getters_.push_back(std::move(get));
        return *this;
    }
    NamedObject& with(std::u16string name, Variant value)
    {
        // The value is copied into the lambda, so every get returns it whatever argument is
        // passed.
        return with(std::move(name), [value](const auto&) { return value; });
    }
    // While empty, a get of id 0 fails with DISP_E_MEMBERNOTFOUND; the cases expect expansion then
    // to fall back to the object's Name.
    std::optional<Variant> defaultValue;
    // Gets of the default value return before this is filled, so it records only gets of
    // registered ids.
    std::vector<std::optional<std::u16string>> arguments;  // of every get, in order

    // With no type information, callers can reach properties only through GetIDsOfNames and
    // Invoke.
    HRESULT GetTypeInfoCount(std::uint32_t* n) override { return *n = 0, S_OK; }
    HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const* names, std::uint32_t, LCID, DISPID* id) override
    {
        // Only the first name is looked up; any further names passed for parameters are ignored.
        const auto it = std::find(names_.begin(), names_.end(), QString::fromUtf16(names[0]).toCaseFolded());
        if (it == names_.end()) return DISP_E_UNKNOWNNAME;
        *id = static_cast<DISPID>(it - names_.begin()) + 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t flags, DISPPARAMS* p, Variant* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        // Only property gets are answered; method calls and puts fail.
        if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        if (id == 0) {
            if (!defaultValue) return DISP_E_MEMBERNOTFOUND;
            *result = *defaultValue;
            return S_OK;
        }
        // Guards the index into getters_: ids below 1 or beyond the registered count fail.
        if (id < 1 || static_cast<std::size_t>(id) > getters_.size()) return DISP_E_MEMBERNOTFOUND;
        std::optional<std::u16string> argument;
        // Only a single argument is passed on, read through bstrVal; with none or several, the
        // getter sees nullopt.
        if (p && p->cArgs == 1) argument = p->rgvarg[0].bstrVal();
        arguments.push_back(argument);
        *result = getters_[static_cast<std::size_t>(id - 1)](argument);
        return S_OK;
    }

private:
    std::vector<QString> names_;
    std::vector<Getter> getters_;
};

// Wraps the object as an IDispatch Variant, so a getter can return a nested object for dotted
// paths such as "Datapoint.Text".
Variant object(const ComPtr<NamedObject>& o) { return Variant(static_cast<IDispatch*>(o.get())); }

}  // namespace

TEST(ExpandMacros, TheCasesOfTheMacroLanguage)
{
    auto datapoint = makeComObject<NamedObject>();
    // This object has no default value, so "$(Datapoint)" expands through its Name, "N".
    datapoint->with(u"Text", Variant(u"T")).with(u"Name", Variant(u"N"));
    auto nameOnly = makeComObject<NamedObject>();  // no default value: written by its name
    nameOnly->with(u"Name", Variant(u"N"));
    auto event = makeComObject<NamedObject>();
    // Macros are expanded against this object. A echoes its argument, so cases can show how
    // arguments are parsed from the format.
    event->with(u"User", Variant(u"U1"))
        .with(u"Comment", Variant(u"ok"))
        .with(u"Datapoint", object(datapoint))
        .with(u"Unnamed", object(nameOnly))
        .with(u"Text", Variant(u"T"))
        .with(u"Number", Variant(2.25))
        .with(u"Flag", Variant(true))
        .with(u"Nothing", Variant(static_cast<IDispatch*>(nullptr)))
        .with(u"A", [](const auto& arg) { return Variant(u"arg:" + arg.value_or(u"none")); });
    // This object lacks Comment, so the first format ends in a missing property.
    auto noComment = makeComObject<NamedObject>();
    noComment->with(u"User", Variant(u"U1"));

    struct Case {
        const char16_t* format;
        NamedObject* on;
        const char16_t* expected;
    };
    // Each format is paired with its expansion. For example "$(Number,0.000)" formats 2.25 by the
    // text after the first comma, giving "2.250". A missing property at the very end also loses
    // the separator before it: "Kommentar - $(Missing)" gives "Kommentar".
    const Case cases[] = {
        {u"Quittiert $(User): $(Comment)", event.get(), u"Quittiert U1: ok"},
        {u"Quittiert $(User): $(Comment)", noComment.get(), u"Quittiert U1"},  // no dangling colon
        {u"Kommentar - $(Missing)", event.get(), u"Kommentar"},
        {u"$(User): $(Missing) ", event.get(), u"U1:  "},  // not at the end: the separator stays
        {u"[$(Missing): $(Missing)", event.get(), u"["},
        {u"$(Datapoint.Text)", event.get(), u"T"},
        {u"$(datapoint.TEXT)", event.get(), u"T"},
        {u"$(Unnamed)", event.get(), u"N"},
        {u"$(Datapoint)", event.get(), u"N"},  // no default value either: its Name
        {u"100$$", event.get(), u"100$"},
        {u"a$tb", event.get(), u"a\tb"},
        {u"$a$b$f$n$r$v", event.get(), u"\a\b\f\n\r\v"},
        {u"${x}", event.get(), u"{x}"},
        {u"end$", event.get(), u"end$"},
        {u"$(A(B)C)", event.get(), u"arg:B"},
        {u"$(A(\"q\"))", event.get(), u"arg:q"},
        {u"$(A(unclosed)", event.get(), u"arg:unclosed"},
        {u"$(A)", event.get(), u"arg:none"},
        {u"$(Text", event.get(), u"T"},
        {u"x$(Text and more", event.get(), u"x"},
        {u"$xyz", event.get(), u"xyz"},
        {u"[$(Missing)]", event.get(), u"[]"},
        {u"[$(Nothing.Text)]", event.get(), u"[]"},
        {u"[$(Text.Length)]", event.get(), u"[]"},
        {u"$(Number,0.000)", event.get(), u"2.250"},
        {u"$(Number,\"0.000\")", event.get(), u"2.250"},
        {u"$(Text,q)", event.get(), u"T"},
        {u"$(A(x,y))", event.get(), u"arg:x"},  // the first comma splits, also inside an argument
        {u"$(Flag)", event.get(), u"True"},
        {u"$((Text))", event.get(), u""},
    };
    // The format is streamed with a failure so the failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandMacros(*c.on, c.format), std::u16string(c.expected)) << toAnsi(c.format);
}

// The Name getter returns the object itself, so falling back to Name would never reach text; the
// expected "[]" shows the expansion stops and writes nothing.
TEST(ExpandMacros, AnObjectWhoseNameIsItselfEndsWithNothing)
{
    auto loop = makeComObject<NamedObject>();
    IDispatch* self = loop.get();
    loop->with(u"Name", [self](const auto&) { return Variant(self); });
    auto event = makeComObject<NamedObject>();
    event->with(u"Loop", object(loop));
    EXPECT_EQ(ExpandMacros(*event, u"[$(Loop)]"), u"[]");
}

// Per the cases, a format counts only if every macro's first path segment equals the property,
// ignoring case. Plain text and escapes such as "$$" and "$t" do not count against it.
// "DatapointID" and a leading blank make a different name.
TEST(MacrosNameOnly, TellsFormatsThatDependOnOnePropertyAlone)
{
    struct Case {
        const char16_t* format;
        bool only;
    };
    const Case cases[] = {
        {u"", true},
        {u"Gekommen $$ $t", true},
        {u"$(Datapoint.Text)", true},
        {u"$(datapoint.Name) / $(DATAPOINT.Property(AlarmGroup))", true},
        {u"$(Datapoint,x)", true},
        {u"$(Datapoint.Text) $(Time)", false},
        {u"$(DatapointID)", false},
        {u"$( Datapoint.Text)", false},
        {u"$Datapoint", false},  // an empty reference
        {u"Quittiert $(User): $(Comment)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MacrosNameOnly(c.format, u"Datapoint"), c.only) << toAnsi(c.format);
}

TEST(FormatTime, WritesTheTimeWithAnAutomationFormat)
{
    const DATE time = makeDate(2026, 12, 13, 10, 30, 5);
    // In the automation format "nn" is minutes, and "mm" after "dd." is the month, so 10:30:05
    // gives "10:30:05" and the date gives "13.12.2026".
    EXPECT_EQ(FormatTime(time, "hh:nn:ss"), "10:30:05");
    EXPECT_EQ(FormatTime(time, "dd.mm.yyyy"), "13.12.2026");
    EXPECT_EQ(FormatTime(time, ""), "12/13/2026 10:30:05 AM") << "the general date of the user's locale";
    EXPECT_EQ(FormatTime(time, "\"unclosed"), "") << "a rejected format gives an empty text";
}
