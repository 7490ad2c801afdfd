/*
 * Parses --set texts into a name, an optional index and a value, and puts them into a control
 * through its dispatch interface by name. A value is offered first as text. If the control answers
 * with a type mismatch and the text converts to a number, it is offered again as that number. Any
 * refusal becomes a HostError naming the target and the value, with up to three similar writable
 * names when the name is unknown.
 */
#include "propertyassignment.h"

#include <QRegularExpression>

#include <optional>

#include "errormessage.h"
#include "hosterror.h"
#include "nearestnames.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatchdriver.h"
#include "propertynames.h"

std::string PropertyAssignment::target() const { return index ? name + "(" + *index + ")" : name; }

PropertyAssignment parsePropertyAssignment(const QString& text)
{
    // Example: "Caption(2) = Hi=there" gives name Caption, index "2" and value " Hi=there". Group
    // 3 takes the rest of the text, keeping the leading space and any later '=', and
    // DotMatchesEverything lets it span newlines. The name must start with a letter or underscore,
    // and the index cannot contain parentheses.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:\(\s*([^()]*?)\s*\))?\s*=(.*)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = form.match(text);
    if (!match.hasMatch())
        throw UsageError("--set wants NAME=VALUE or NAME(INDEX)=VALUE, not \"" + text.toStdString() + "\"");
    PropertyAssignment assignment{match.captured(1).toStdString(), std::nullopt, match.captured(3).toStdString()};
    // "Name()" matches with an empty index group; it is refused rather than passed on as an empty
    // index.
    if (match.hasCaptured(2)) {
        if (match.captured(2).isEmpty())
            throw UsageError("--set " + assignment.name + "(): the index is missing");
        assignment.index = match.captured(2).toStdString();
    }
    return assignment;
}

namespace {

constexpr std::size_t kSuggestedNames = 3;

// "; nearest properties: A, B, C" for a name the control does not know.
std::string suggestionsFor(const DispatchDriver& control, const std::string& name)
{
    const auto nearest = nearestNames(name, writablePropertyNames(*control.object()), kSuggestedNames);
    std::string text;
    // The prefix goes before the first name and a comma before each further one. With no
    // candidates the text stays empty and the message gets no suffix.
    for (const auto& candidate : nearest) text += (text.empty() ? "; nearest properties: " : ", ") + candidate;
    return text;
}

void put(const DispatchDriver& control, DISPID id, const PropertyAssignment& assignment, const Variant& value)
{
    if (assignment.index)
        control.putProperty(id, value, {Variant(toUtf16(*assignment.index))});
    else
        control.putProperty(id, value);
}

// The text as a number in the user's locale, if it is one.
std::optional<Variant> numberIn(const std::string& text)
{
    Variant number(toUtf16(text));
    // Returns nothing when the text does not convert to a double.
    if (FAILED(number.changeType(VT_R8))) return std::nullopt;
    return number;
}

[[noreturn]] void refuse(const DispatchDriver& control, const PropertyAssignment& assignment,
                         const AutomationException& e)
{
    throw HostError("cannot set " + assignment.target() + " to \"" + assignment.value + "\": " + describeError(e) +
                    (e.code() == DISP_E_UNKNOWNNAME ? suggestionsFor(control, assignment.name) : ""));
}

void assignProperty(const DispatchDriver& control, const PropertyAssignment& assignment)
{
    // The id is declared outside the try so the numeric retry in the handler can reuse it.
    DISPID id = DISPID_UNKNOWN;
    try {
        id = control.idOfName(toUtf16(assignment.name));
        put(control, id, assignment, Variant(toUtf16(assignment.value)));
    } catch (const AutomationException& e) {
        // A span of days held as a date (MaximumAge) takes no plain number
        // as text, but does take it as a number.
        if (e.code() == DISP_E_TYPEMISMATCH) {
            if (const auto number = numberIn(assignment.value)) {
                try {
                    put(control, id, assignment, *number);
                    return;
                } catch (const AutomationException& asNumber) {
                    // Refused as a number too: the number's error names the cause (out of range).
                    refuse(control, assignment, asNumber);
                }
            }
        }
        // Reached when the error was not a type mismatch or the text is not a number; the first
        // error is reported.
        refuse(control, assignment, e);
    }
}

}  // namespace

void assignProperties(const DispatchDriver& control, const std::vector<PropertyAssignment>& assignments)
{
    for (const auto& assignment : assignments) assignProperty(control, assignment);
}
