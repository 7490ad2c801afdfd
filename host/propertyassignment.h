#pragma once
// A property value given on the command line ("Name=Value" or
// "Name(Index)=Value"), put through the control's dispatch interface.

#include <optional>
#include <string>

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

// Puts the value (and index) as strings; the control converts them to the
// property's types in the user's locale. Raises HostError naming the
// property when the control refuses the name, index or value.
void assignProperty(const DispatchDriver& control, const PropertyAssignment& assignment);
