/*
 * Lets the user set the BackColor and ForeColor of every selected object through a combo box of
 * properties and one colour button. OnInitDialog fills m_properties and the combo together, so a
 * combo index is also an index into m_properties. A picked colour updates the selected entry and
 * is queued in m_chosen, and Apply writes each queued colour to every object.
 */
#include "pages/stockcolourpage.h"

#include <QComboBox>

#include <optional>

#include "pages/cpalettewell.h"
#include "pages/pageobjects.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/gdi/translatecolor.h"

namespace {

// The colour of the property on every object, the first object's colour; none when one lacks it.
std::optional<OLE_COLOR> commonColour(const std::vector<DispatchDriver>& objects, DISPID id)
{
    // Holds the first object's value. Later objects are only checked for a value that converts to
    // VT_I4 and are not compared with it.
    std::optional<OLE_COLOR> first;
    try {
        for (const DispatchDriver& object : objects) {
            Variant value = object.getProperty(id);
            if (FAILED(value.changeType(VT_I4))) return std::nullopt;
            if (!first) first = static_cast<OLE_COLOR>(value.lVal());
        }
    } catch (const AutomationException&) {
        // An object that raises an error on the get leaves the property out. So does an empty
        // object list, because first is never set.
        return std::nullopt;
    }
    return first;
}

}  // namespace

StockColourPage::StockColourPage() : PropertyPage(IDD, IDS_CAPTION) {}

void StockColourPage::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    const std::vector<DispatchDriver> objects = DispatchDrivers(GetObjectArray());
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(IDC_PROPERTY));
    for (const auto& [id, name] : {std::pair{DISPID_BACKCOLOR, "BackColor"}, std::pair{DISPID_FORECOLOR, "ForeColor"}}) {
        if (objects.empty()) break;
        if (const std::optional<OLE_COLOR> colour = commonColour(objects, id)) {
            m_properties.push_back({id, name, *colour});
            combo->addItem(QString::fromLatin1(name));
        }
    }
    AttachColourButton(m_color, *window(), IDC_COLOR, 0);
    // With no property left, the button is disabled and the combo has no selection, so Selected()
    // returns nullptr and ShowSelected does nothing.
    GetDlgItem(IDC_COLOR)->setEnabled(!m_properties.empty());
    combo->setCurrentIndex(m_properties.empty() ? -1 : 0);
    ShowSelected();
}

StockColourPage::ColourProperty* StockColourPage::Selected()
{
    const int index = qobject_cast<QComboBox*>(GetDlgItem(IDC_PROPERTY))->currentIndex();
    // The index is valid for m_properties because OnInitDialog adds each combo item together with
    // its entry, in the same order.
    return index < 0 ? nullptr : &m_properties[static_cast<std::size_t>(index)];
}

void StockColourPage::ShowSelected()
{
    if (const ColourProperty* property = Selected()) m_color.SetColour(translateColor(property->colour));
}

void StockColourPage::OnCommand(int id, int code)
{
    if (id == IDC_PROPERTY && code == CBN_SELENDOK) ShowSelected();
    else PropertyPage::OnCommand(id, code);
}

bool StockColourPage::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message != WM_COLOURPICKED || static_cast<int>(wParam) != IDC_COLOR) return false;
    if (ColourProperty* property = Selected()) {
        property->colour = static_cast<OLE_COLOR>(lParam);
        // The queue is keyed by dispatch id, so picking again for the same property replaces the
        // queued colour instead of adding a second write.
        m_chosen[property->id] = property->colour;
        SetModifiedFlag();
    }
    // The colour message counts as handled even when no property is selected.
    return true;
}

HRESULT StockColourPage::Apply()
{
    try {
        for (const DispatchDriver& object : DispatchDrivers(GetObjectArray()))
            for (const auto& [id, colour] : m_chosen) object.putProperty(id, Variant(static_cast<std::int32_t>(colour)));
    } catch (const AutomationException& e) {
        // On failure m_chosen stays filled, so a later Apply writes every queued colour again,
        // including to objects written before the error.
        return e.code();
    }
    m_chosen.clear();
    return PropertyPage::Apply();
}
