#include "propertyassignment.h"

#include <QRegularExpression>

#include "errormessage.h"
#include "hosterror.h"
#include "nearestnames.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatchdriver.h"
#include "propertynames.h"

std::string PropertyAssignment::target() const { return index ? name + "(" + *index + ")" : name; }

PropertyAssignment parsePropertyAssignment(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:\(\s*([^()]*?)\s*\))?\s*=(.*)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = form.match(text);
    if (!match.hasMatch())
        throw UsageError("--set wants NAME=VALUE or NAME(INDEX)=VALUE, not \"" + text.toStdString() + "\"");
    PropertyAssignment assignment{match.captured(1).toStdString(), std::nullopt, match.captured(3).toStdString()};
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
    for (const auto& candidate : nearest) text += (text.empty() ? "; nearest properties: " : ", ") + candidate;
    return text;
}

void assignProperty(const DispatchDriver& control, const PropertyAssignment& assignment)
{
    try {
        const DISPID id = control.idOfName(toUtf16(assignment.name));
        const Variant value(toUtf16(assignment.value));
        if (assignment.index)
            control.putProperty(id, value, {Variant(toUtf16(*assignment.index))});
        else
            control.putProperty(id, value);
    } catch (const AutomationException& e) {
        throw HostError("cannot set " + assignment.target() + " to \"" + assignment.value + "\": " + describeError(e) +
                        (e.code() == DISP_E_UNKNOWNNAME ? suggestionsFor(control, assignment.name) : ""));
    }
}

}  // namespace

void assignProperties(const DispatchDriver& control, const std::vector<PropertyAssignment>& assignments)
{
    for (const auto& assignment : assignments) assignProperty(control, assignment);
}
