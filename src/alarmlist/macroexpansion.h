#pragma once
// The texts of the alarm list's columns: macro texts expanded against the
// database's alarm event object, and times written by a format.
//
// A macro is `$(` reference `)`; the reference is a path of property names,
// each optionally with one argument in parentheses, joined by dots
// (`$(Datapoint.Text)`, `$(Property(AlarmGroup))`), and optionally a comma
// and a format of the automation format language (`$(Time,hh:nn)`). `$$`
// writes a dollar sign, `${` a brace, `$a` `$b` `$f` `$n` `$r` `$t` `$v` the
// control characters of C. Nothing raises: what cannot be resolved adds nothing.

#include <string>
#include <string_view>

#include "platform/automation/types.h"
#include "platform/automation/unknown.h"

// The format with every macro replaced by the value it names on object.
std::u16string ExpandMacros(IDispatch& object, std::u16string_view format);

// Whether every macro of format starts with the object's property of that
// name (letter case aside), so that the expansion depends on nothing but
// that property's value: true for "$(Datapoint.Text) $(Datapoint.Name)" and
// "Gone" with "Datapoint".
bool MacrosNameOnly(std::u16string_view format, std::u16string_view property);

// The time written with an automation format (narrow code page in and out);
// an empty format gives the general date and time of the user's locale;
// empty when the format is refused.
std::string FormatTime(DATE time, const std::string& format);
