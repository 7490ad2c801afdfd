#pragma once
// Dialog data exchange (DDX_) and validation (DDV_) of single fields. A value
// that does not parse or validate shows the framework's message for that kind
// of field and fails the exchange (DataExchange::Fail).

#include <cstdint>
#include <string>

#include "platform/framework/dataexchange.h"
#include "platform/framework/datetimevalue.h"

// Unsigned decimal number in an edit.
void DDX_Text(DataExchange& dx, int id, std::uint32_t& value);
// Signed decimal number in an edit.
void DDX_Text(DataExchange& dx, int id, std::int32_t& value);
// The text of an edit as it stands.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// Number with up to six significant digits in an edit, in the user's locale.
void DDX_Text(DataExchange& dx, int id, float& value);
// Number with up to fifteen significant digits in an edit, in the user's locale.
void DDX_Text(DataExchange& dx, int id, double& value);
// As DDX_Text of a double, but read with the user's decimal separator or a
// point and without group separators, for a field where "7.5" means 7.5 in
// every locale.
void DDX_DecimalText(DataExchange& dx, int id, double& value);
// Date and time in an edit, in the user's locale's default format; an
// invalid value shows as an empty edit. Reading gives a valid value or fails.
void DDX_Text(DataExchange& dx, int id, DateTimeValue& value);
// Check box ticked or not.
void DDX_Check(DataExchange& dx, int id, bool& value);
// Index of the checked radio button of a group, counted from the button with
// the id through the radio buttons after it in the same parent widget; -1
// when none is checked (and unchecks all when written).
void DDX_Radio(DataExchange& dx, int id, std::int32_t& value);
// Index of the selected item of a combo box; -1 when none is selected (and selects none when written).
void DDX_CBIndex(DataExchange& dx, int id, std::int32_t& value);
// The text of a combo box. Written, it selects the item of that text (letter
// case aside); without one, an editable box shows the text and a drop-down
// list selects nothing. Read, it is the box's current text.
void DDX_CBString(DataExchange& dx, int id, std::string& value);

// When reading: value must lie within min and max inclusive.
void DDV_MinMaxUInt(DataExchange& dx, std::uint32_t value, std::uint32_t min, std::uint32_t max);
