#pragma once
// A property value given on the command line ("Name=Value" or
// "Name(Index)=Value"), put through the control's dispatch interface.

#include <optional>
#include <string>
#include <vector>

#include <QString>

class DispatchDriver;

struct PropertyAssignment {
    std::string name;
    std::optional<std::string> index;
    std::string value;

    // "Name" or "Name(Index)", as messages show it.
    std::string target() const;
};

// Reads "Name=Value" or "Name(Index)=Value"; the value is everything after
// the first '=' and may be empty. Raises UsageError for any other form.
PropertyAssignment parsePropertyAssignment(const QString& text);

// Puts each value (and index) as strings, in order; the control converts them
// to the property's types in the user's locale. Raises HostError naming the
// property when the control refuses the name, index or value; for a name it
// does not know, the message lists the nearest names it does.
void assignProperties(const DispatchDriver& control, const std::vector<PropertyAssignment>& assignments);
