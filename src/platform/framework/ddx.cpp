/*
 * Moves single dialog fields between members and Qt controls in either direction, chosen by
 * dx.m_bSaveAndValidate: writing formats the member into its control, reading parses the control's
 * text or state back into the member. Integers go through exchangeInteger and parseInteger,
 * floating-point values through exchangeReal with a replaceable parser, and dates through the
 * automation date text helpers. A read that does not parse calls failWith, which shows the
 * framework's message for that kind of field and then calls dx.Fail, so the assignment after it
 * never runs. Radio buttons are grouped by their order among the parent's children.
 */
#include "ddx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/automation/oledate.h"
#include "platform/automation/varianttext.h"
#include "platform/framework/frameworkstrings.h"
#include "platform/framework/messagebox.h"
#include "platform/resources/resourcehandle.h"

namespace {

// digits10 is 6 for an IEEE float and 15 for a double, the significant digits the header promises.
constexpr int kFloatDigits = std::numeric_limits<float>::digits10;
constexpr int kDoubleDigits = std::numeric_limits<double>::digits10;

// Digits only (a sign where the type has one), blanks around them allowed, within the type's range.
template <class Integer>
std::optional<Integer> parseInteger(const QString& text)
{
    // from_chars reads narrow characters and accepts no blanks and no plus sign, so only the outer
    // blanks are trimmed first; "+5", "1 2" and "-1" for an unsigned type fail.
    const std::string digits = text.trimmed().toStdString();
    Integer value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Also rejects a value out of range, as 4294967296 for uint32, and trailing characters, as
    // "12a", where stop halts before end.
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Callers write nothing after the call, since the function is declared noreturn.
[[noreturn]] void failWith(DataExchange& dx, std::uint32_t promptId)
{
    AfxMessageBox(promptId);
    dx.Fail();
}

// The button with the id and the radio buttons after it among its siblings.
std::vector<QRadioButton*> radioGroup(QRadioButton* first)
{
    std::vector<QRadioButton*> group;
    // Dereferences the parent, so the button with the id must have one.
    for (QObject* sibling : first->parent()->children()) {
        auto* radio = qobject_cast<QRadioButton*>(sibling);
        // Adding starts at first and then takes every later radio child; radios before first are
        // skipped, and a widget that is not a radio button does not end the group.
        if (radio == first || (radio && !group.empty())) group.push_back(radio);
    }
    return group;
}

template <class Integer>
void exchangeInteger(DataExchange& dx, int id, Integer& value)
{
    QLineEdit* edit = dx.PrepareEditCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        // QString::number writes plain digits with no group separators, the form parseInteger
        // reads back.
        edit->setText(QString::number(value));
        return;
    }
    // A failed parse leaves value as it was.
    const std::optional<Integer> parsed = parseInteger<Integer>(edit->text());
    if (!parsed) failWith(dx, AFX_IDP_PARSE_INT);
    value = *parsed;
}

}  // namespace

void DDX_Text(DataExchange& dx, int id, std::uint32_t& value) { exchangeInteger(dx, id, value); }

void DDX_Text(DataExchange& dx, int id, std::int32_t& value) { exchangeInteger(dx, id, value); }

void DDX_Text(DataExchange& dx, int id, std::string& value)
{
    QLineEdit* edit = dx.PrepareEditCtrl(id);
    if (dx.m_bSaveAndValidate) value = edit->text().toStdString();
    else edit->setText(QString::fromStdString(value));
}

void DDX_Check(DataExchange& dx, int id, bool& value)
{
    auto* box = dx.PrepareCtrl<QCheckBox>(id);
    if (dx.m_bSaveAndValidate) value = box->isChecked();
    else box->setChecked(value);
}

namespace {

using NumberParser = std::optional<double> (*)(std::u16string_view, LCID);

// A floating-point number of the type Real in the user's locale, with digits
// significant digits, read by parse.
template <class Real>
void exchangeReal(DataExchange& dx, int id, Real& value, int digits, NumberParser parse = parseNumberText)
{
    QLineEdit* edit = dx.PrepareEditCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        edit->setText(QString::fromStdU16String(formatNumberText(value, digits, LOCALE_USER_DEFAULT)));
        return;
    }
    const std::optional<double> parsed = parse(edit->text().toStdU16String(), LOCALE_USER_DEFAULT);
    // The negated <= also rejects NaN, since any comparison with NaN is false, and infinity; for a
    // float, 1e39 parses as a double but exceeds the float maximum of about 3.4e38 and fails.
    if (!parsed || !(std::fabs(*parsed) <= std::numeric_limits<Real>::max())) failWith(dx, AFX_IDP_PARSE_REAL);
    value = static_cast<Real>(*parsed);
}

}  // namespace

void DDX_Text(DataExchange& dx, int id, float& value) { exchangeReal(dx, id, value, kFloatDigits); }

void DDX_Text(DataExchange& dx, int id, double& value) { exchangeReal(dx, id, value, kDoubleDigits); }

void DDX_DecimalText(DataExchange& dx, int id, double& value)
{
    // Only the parser differs; writing formats as for any double.
    exchangeReal(dx, id, value, kDoubleDigits, parseDecimalText);
}

void DDX_CBIndex(DataExchange& dx, int id, std::int32_t& value)
{
    auto* box = dx.PrepareCtrl<QComboBox>(id);
    if (dx.m_bSaveAndValidate) value = box->currentIndex();
    else box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
}

void DDX_CBString(DataExchange& dx, int id, std::string& value)
{
    auto* box = dx.PrepareCtrl<QComboBox>(id);
    if (dx.m_bSaveAndValidate) {
        value = box->currentText().toStdString();
        return;
    }
    const QString text = QString::fromStdString(value);
    // MatchFixedString compares the whole text without regard to case, so "red" selects an item
    // "Red"; no match gives -1, which clears the selection.
    const int item = box->findText(text, Qt::MatchFixedString);
    box->setCurrentIndex(item);
    if (item < 0 && box->isEditable()) box->setEditText(text);
}

void DDX_Text(DataExchange& dx, int id, DateTimeValue& value)
{
    QLineEdit* edit = dx.PrepareEditCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        // An invalid value, or a date isValidDate refuses, is shown as an empty edit rather than
        // formatted.
        const bool shown = value.valid && isValidDate(value.date);
        edit->setText(shown ? QString::fromStdU16String(formatDateText(value.date, LOCALE_USER_DEFAULT)) : QString());
        return;
    }
    const std::optional<DATE> parsed = parseDateText(edit->text().toStdU16String(), LOCALE_USER_DEFAULT);
    // A text that does not parse, or parses to a date isValidDate refuses, fails the exchange and
    // leaves value unchanged.
    if (!parsed || !isValidDate(*parsed)) failWith(dx, AFX_IDP_PARSE_DATETIME);
    value = DateTimeValue{*parsed, true};
}

void DDX_Radio(DataExchange& dx, int id, std::int32_t& value)
{
    const std::vector<QRadioButton*> group = radioGroup(dx.PrepareCtrl<QRadioButton>(id));
    if (dx.m_bSaveAndValidate) {
        // Starts at -1 so that no checked button reads as -1; if several are checked, the last one
        // wins.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked()) value = static_cast<std::int32_t>(i);
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        QRadioButton* radio = group[i];
        // Writing a value outside 0 to the group size minus one unchecks every button.
        const bool checked = static_cast<std::int32_t>(i) == value;
        // An exclusive group keeps its checked button unless it is released first.
        const bool exclusive = radio->autoExclusive();
        radio->setAutoExclusive(false);
        radio->setChecked(checked);
        // Each button's exclusivity is restored, so the group behaves as before for the user.
        radio->setAutoExclusive(exclusive);
    }
}

void DDV_MinMaxUInt(DataExchange& dx, std::uint32_t value, std::uint32_t min, std::uint32_t max)
{
    // Checks only when reading; with min 1, max 10 a value of 0 fails.
    if (!dx.m_bSaveAndValidate || (value >= min && value <= max)) return;
    // The message has %1 and %2 to fill with min and max, so it is loaded as text instead of
    // passed by id.
    const QString text = QString::fromStdString(tarox::loadString(AFX_IDP_PARSE_INT_RANGE));
    AfxMessageBox(text.arg(QString::number(min), QString::number(max)).toStdString());
    dx.Fail();
}
