/*
 * Writes a text with a string section in two passes. The first pass collects one mandatory flag
 * per @ or &, applies case changes and '!', and fillPlaceholders lays the text over the
 * placeholders; the second writes the parts and literals in token order.
 */
#include "formatstring.h"

#include <QString>

namespace {

using Type = FormatToken::Type;

bool isPlaceholder(Type t) { return t == Type::CharOrSpace || t == Type::CharOrNothing; }

}  // namespace

std::u16string formatString(const ParsedFormat& format, const std::u16string* text)
{
    const bool nullOrEmpty = !text || text->empty();
    const FormatSection* section = &format.sections[0];
    // Empty text with a single section is still written with that section, while null with a
    // single section gives empty text.
    if (nullOrEmpty && format.sections.size() > 1) {
        section = &format.sections[1];
    } else if (!text) {
        return {};
    }

    std::vector<bool> mandatory;
    bool fromLeft = false;
    QString value = text ? QString::fromStdU16String(*text) : QString();
    for (const auto& t : section->tokens) {
        switch (t.type) {
        case Type::CharOrSpace:
        case Type::CharOrNothing: mandatory.push_back(t.type == Type::CharOrSpace); break;
        case Type::Lower: value = value.toLower(); break;
        case Type::Upper: value = value.toUpper(); break;
        case Type::LeftToRight: fromLeft = true; break;
        default: break;
        }
    }
    const auto parts = fillPlaceholders(mandatory, value.toStdU16String(), u' ', fromLeft);

    std::u16string out;
    std::size_t next = 0;
    // With @ or & present, <, > and ! show nothing; without them the first such token shows the
    // whole text.
    bool wholeTextShown = !mandatory.empty();
    for (const auto& t : section->tokens) {
        if (isPlaceholder(t.type)) {
            out += parts[next++];
        } else if (t.type == Type::Literal) {
            out += t.text;
        } else if (!wholeTextShown) {
            out += value.toStdU16String();
            wholeTextShown = true;
        }
    }
    return out;
}
