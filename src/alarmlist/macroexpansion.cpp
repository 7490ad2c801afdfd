#include "alarmlist/macroexpansion.h"

#include <QStringView>

#include <algorithm>
#include <optional>

#include "platform/automation/bstr.h"
#include "platform/automation/varformat.h"
#include "platform/automation/variant.h"
#include "platform/automation/variantchange.h"

namespace {

constexpr std::size_t kReserve = 200;
// What a format writes between a text and the value that follows it.
constexpr std::u16string_view kValueSeparators = u" \t:;,-";
// How often an object may be written by its name's value in turn; a chain of
// objects whose names are objects again ends here instead of running until
// the stack is spent.
constexpr int kMaxNameDepth = 16;

// The value of the control-character escape `$` + letter, or 0.
char16_t controlCharacter(char16_t letter)
{
    switch (letter) {
    case u'a': return 7;
    case u'b': return 8;
    case u'f': return 12;
    case u'n': return 10;
    case u'r': return 13;
    case u't': return 9;
    case u'v': return 11;
    default: return 0;
    }
}

// Drops a leading double quote and, after it, a trailing one.
std::u16string_view unquoted(std::u16string_view text)
{
    if (text.starts_with(u'"')) text.remove_prefix(1);
    if (text.ends_with(u'"')) text.remove_suffix(1);
    return text;
}

// A property get by name, with one string argument when given.
std::optional<Variant> getByName(IDispatch& object, std::u16string_view name, const std::optional<std::u16string>& argument)
{
    const std::u16string text(name);
    const char16_t* names[] = {text.c_str()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object.GetIDsOfNames(GUID_NULL, names, 1, 0, &id))) return std::nullopt;
    Variant arg = argument ? Variant(*argument) : Variant();
    DISPPARAMS params{argument ? &arg : nullptr, nullptr, argument ? 1u : 0u, 0};
    Variant result;
    EXCEPINFO info;
    if (FAILED(object.Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, &info, nullptr)))
        return std::nullopt;
    return result;
}

// The value of a path (name, optional argument, optional `.` and a further path); nothing when it fails.
std::optional<Variant> pathValue(IDispatch& object, std::u16string_view path)
{
    // The dot is found before arguments are looked at, so an argument cannot hold one.
    const std::size_t dot = path.find(u'.');
    const std::u16string_view head = path.substr(0, dot);
    const std::size_t open = head.find(u'(');
    std::optional<std::u16string> argument;
    if (open != std::u16string_view::npos) {
        std::u16string_view arg = head.substr(open + 1);
        arg = arg.substr(0, arg.find(u')'));
        argument = std::u16string(unquoted(arg));
    }
    std::optional<Variant> value = getByName(object, head.substr(0, open), argument);
    if (!value || dot == std::u16string_view::npos) return value;
    Variant next;
    if (FAILED(VariantChangeType(&next, *value, 0, VT_DISPATCH))) return std::nullopt;
    if (!next.pdispVal()) return Variant();
    return pathValue(*next.pdispVal(), path.substr(dot + 1));
}

// The text of a path's value: formatted when a format is given and takes it,
// else the value as a string, else the name of the object it is.
std::u16string referenceText(IDispatch& object, std::u16string_view path,
                             const std::optional<std::u16string_view>& format, int depth)
{
    const std::optional<Variant> value = pathValue(object, path);
    if (!value) return {};
    std::u16string text;
    if (format && SUCCEEDED(VarFormat(*value, unquoted(*format), 0, 0, 0, &text))) return text;
    Variant converted;
    if (SUCCEEDED(VariantChangeType(&converted, *value, VARIANT_LOCALBOOL, VT_BSTR))) return converted.bstrVal();
    if (depth < kMaxNameDepth && SUCCEEDED(VariantChangeType(&converted, *value, 0, VT_DISPATCH)) &&
        converted.pdispVal())
        return referenceText(*converted.pdispVal(), u"Name", format, depth + 1);
    return {};
}

// The value of a reference: a path, optionally a comma and a format (the
// first comma counts, wherever it is).
std::u16string resolve(IDispatch& object, std::u16string_view reference)
{
    const std::size_t comma = reference.find(u',');
    std::optional<std::u16string_view> format;
    if (comma != std::u16string_view::npos) format = reference.substr(comma + 1);
    return referenceText(object, reference.substr(0, comma), format, 0);
}

// The position of the `)` that balances the `(` just before `from`, or npos.
std::size_t balancingParenthesis(std::u16string_view text, std::size_t from)
{
    int depth = 1;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == u'(') ++depth;
        if (text[i] == u')' && --depth == 0) return i;
    }
    return std::u16string_view::npos;
}

// Walks a macro text: literal characters (escapes already decoded) go to
// text, references (the inside of `$(...)`, empty for a `$` before any other
// character) to reference. An unbalanced `$(` makes the rest a reference and
// ends the walk.
template <class Text, class Reference>
void walkMacros(std::u16string_view format, Text text, Reference reference)
{
    std::size_t i = 0;
    while (i < format.size()) {
        const char16_t c = format[i];
        if (c != u'$' || i + 1 == format.size()) {
            text(c);
            ++i;
            continue;
        }
        const char16_t next = format[i + 1];
        if (next == u'$' || next == u'{') {
            text(next);
            i += 2;
        } else if (const char16_t control = controlCharacter(next)) {
            text(control);
            i += 2;
        } else if (next == u'(') {
            const std::size_t close = balancingParenthesis(format, i + 2);
            if (close == std::u16string_view::npos) {
                reference(format.substr(i + 2));
                break;
            }
            reference(format.substr(i + 2, close - i - 2));
            i = close + 1;
        } else {
            // An empty reference; the character after the `$` is read as ordinary input.
            reference(std::u16string_view());
            ++i;
        }
    }
}

// Whether a reference's path starts with the property name (letter case aside).
bool startsWithProperty(std::u16string_view reference, std::u16string_view name)
{
    const std::u16string_view head = reference.substr(0, reference.find_first_of(u".,("));
    return QStringView(head.data(), qsizetype(head.size()))
               .compare(QStringView(name.data(), qsizetype(name.size())), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::u16string ExpandMacros(IDispatch& object, std::u16string_view format)
{
    std::u16string result;
    result.reserve(format.size() + kReserve);
    std::size_t literalsFrom = 0;  // where the text after the last reference starts
    bool endsEmpty = false;        // the format ends with a reference that yielded nothing
    walkMacros(
        format,
        [&](char16_t c) {
            result += c;
            endsEmpty = false;
        },
        [&](std::u16string_view reference) {
            const std::u16string text = resolve(object, reference);
            endsEmpty = text.empty();
            if (endsEmpty) return;
            result += text;
            literalsFrom = result.size();
        });
    // A value missing at the end takes the separator written for it along:
    // "Quittiert $(User): $(Comment)" without a comment ends after the user.
    if (endsEmpty) {
        const std::size_t kept = result.find_last_not_of(kValueSeparators);
        result.resize(std::max(literalsFrom, kept == std::u16string::npos ? 0 : kept + 1));
    }
    return result;
}

bool MacrosNameOnly(std::u16string_view format, std::u16string_view property)
{
    bool only = true;
    walkMacros(
        format, [](char16_t) {},
        [&](std::u16string_view reference) { only = only && startsWithProperty(reference, property); });
    return only;
}

std::string FormatTime(DATE time, const std::string& format)
{
    std::u16string text;
    if (FAILED(VarFormat(Variant::fromDate(time), toUtf16(format), 0, 0, 0, &text))) return {};
    return toAnsi(text);
}
