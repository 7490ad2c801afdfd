#pragma once
// Texts written with a string format (see formatsections.h).
//
// @ shows a character or a space, & a character or nothing. The text fills
// the placeholders from the right, or from the left when the section has a
// '!'; the first placeholder (the last one with '!') also takes the
// characters that have none of their own, so nothing is lost. '<' writes the
// text in lower case, '>' in upper case. A section without @ or & shows the
// whole text where its first '<', '>' or '!' stands. A second section, if
// the format has one, is for null and empty texts.

#include <string>

#include "formatsections.h"

// text is nullptr for null.
std::u16string formatString(const ParsedFormat& format, const std::u16string* text);
