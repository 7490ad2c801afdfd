#pragma once
// Numbers written with a number section of a format (see formatsections.h).
//
// A double is first taken to its 15 significant decimal digits, as the
// automation conversions write it, and then rounded half away from zero in
// decimal, so 1.005 with two decimals gives 1.01 and no binary residue shows.
//
// In a section, 0 shows a digit or a zero and # a digit or nothing; the first
// integer placeholder also shows the digits that have no placeholder of their
// own. The first '.' is the locale's decimal separator, even with no digit
// after it. A ',' between integer placeholders groups the integer part in
// threes with the locale's group separator; each ',' after the last integer
// placeholder divides the value by 1000; other commas show nothing. Each '%'
// multiplies by 100 and shows the locale's percent sign. E+ E- e+ e- write the
// number in scientific notation with as many integer digits as there are
// integer placeholders; the placeholders after it take the exponent, E+ also
// shows its '+'.

#include <string>

#include "formatsections.h"
#include "hresult.h"
#include "types.h"

// Writes value with a number (or literal) section; minus puts a '-' before
// the text unless every digit shown is zero. DISP_E_OVERFLOW for a value
// without a decimal form (infinite or not a number, also after scaling).
HRESULT formatNumber(const FormatSection& section, double value, bool minus, LCID lcid, std::u16string* out);

// value rounded half away from zero to `places` decimals, by the rule above.
double roundDecimal(double value, int places);
