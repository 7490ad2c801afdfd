/*
 * Edits the alarm list's general properties: it reads them from the first automation object and
 * writes each change to every object. Initialisation fills the sort column combo from a
 * newline-separated resource string, reads the properties, then tries to replace the group edit
 * with a combo of the database's alarm group names. m_groupListInUse records which group control
 * won, and DoDataExchange exchanges through that one. Every write passes announce, so each control
 * of this module written to also reports that its properties may have changed.
 */
#include "pages/ctaroxalarmlistproppagegeneral.h"

#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QStringList>

#include "alarmlist/alarmlistdispids.h"
#include "database/databasecalls.h"
#include "database/dispids.h"
#include "pages/pageobjects.h"
#include "platform/automation/automationexception.h"
#include "platform/framework/ddx.h"
#include "platform/framework/messagebox.h"
#include "platform/resources/resourcehandle.h"

using namespace alarmlistdisp;

namespace {

// Inserts text where a sorted list box puts it: before the first item that
// sorts after it, letter case aside, in the user's language.
void AddSorted(QComboBox& box, const QString& text)
{
    // Compares in the default locale, ignoring case.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int at = 0;
    while (at < box.count() && collator.compare(box.itemText(at), text) <= 0) ++at;
    box.insertItem(at, text);
}

}  // namespace

CTaroxAlarmListPropPageGeneral::CTaroxAlarmListPropPageGeneral() : PropertyPage(IDD, IDS_CAPTION) {}

void CTaroxAlarmListPropPageGeneral::OnInitDialog()
{
    auto* sortColumns = qobject_cast<QComboBox*>(GetDlgItem(IDC_SORTCOLUMN));
    // Item positions are the column numbers exchanged by DDX_CBIndex, so the items must exist
    // before the first exchange.
    sortColumns->addItems(QString::fromStdString(tarox::loadString(IDS_SORT_COLUMNS)).split(QLatin1Char('\n')));
    ReportingErrors([this] { ReadProperties(); });
    // Runs before the base OnInitDialog so m_groupListInUse is decided before the group is first
    // exchanged.
    OfferAlarmGroups();
    PropertyPage::OnInitDialog();
}

void CTaroxAlarmListPropPageGeneral::ReadProperties()
{
    const auto& objects = GetObjectArray();
    m_group = GetFromFirst(objects, DISPID_ALARMGROUP, VT_BSTR).toAnsiString();
    m_stateFilter = GetFromFirst(objects, DISPID_ALARMSTATEFILTER, VT_I2).iVal();
    m_maximumAge = GetFromFirst(objects, DISPID_MAXIMUMAGE, VT_DATE).date();
    m_sortColumn = GetFromFirst(objects, DISPID_SORTCOLUMN, VT_I2).iVal();
    // Maps the property to a radio index counted from IDC_ASCENDING: true gives 0 and false gives
    // 1.
    m_sortDirection = GetFromFirst(objects, DISPID_SORTASCENDING, VT_BOOL).boolVal() ? 0 : 1;
    // The local catch means a missing toolbar property shows no message and does not stop the
    // other values.
    try {
        m_toolBar = GetFromFirst(objects, DISPID_TOOLBARVISIBLE, VT_BOOL).boolVal();
    } catch (const AutomationException&) {
        // An object without a toolbar leaves the box ticked.
    }
}

void CTaroxAlarmListPropPageGeneral::OfferAlarmGroups()
{
    auto* list = qobject_cast<QComboBox*>(GetDlgItem(IDC_GROUPLIST));
    try {
        const Variant database = GetFromFirst(GetObjectArray(), DISPID_DATABASE, VT_DISPATCH);
        // A null database keeps the typed edit without a message.
        if (!database.pdispVal()) return;
        TableCursor groups(*database.pdispVal(), dbtable::AlarmGroup);
        // An empty item is added with the names so that an empty group can still be chosen.
        list->addItem(QString());
        // If a read fails partway, the names added so far stay in the hidden list, and the edit
        // remains in use.
        for (groups.open(); !groups.atEnd(); groups.moveNext())
            AddSorted(*list, QString::fromStdString(groups.field(u"Name").toAnsiString()));
    } catch (const AutomationException&) {
        // No database, no such table or a failing read: the group stays a typed text.
        return;
    }
    // The controls are swapped only after every name was read.
    QWidget* edit = GetDlgItem(IDC_GROUP);
    edit->hide();
    list->show();
    // The label's mnemonic goes to the list now.
    for (QLabel* label : window()->findChildren<QLabel*>())
        if (label->buddy() == edit) label->setBuddy(list);
    m_groupListInUse = true;
}

void CTaroxAlarmListPropPageGeneral::DoDataExchange(DataExchange& dx)
{
    // Exchanges the group through whichever control is shown.
    if (m_groupListInUse) DDX_CBString(dx, IDC_GROUPLIST, m_group);
    else DDX_Text(dx, IDC_GROUP, m_group);
    DDX_CBIndex(dx, IDC_STATEFILTER, m_stateFilter);
    DDX_CBIndex(dx, IDC_SORTCOLUMN, m_sortColumn);
    // A point is a decimal point here in every locale; an age below 0 would list nothing.
    double age = m_maximumAge;
    DDX_DecimalText(dx, IDC_MAXIMUMAGE, age);
    // A negative age shows the message and fails the exchange.
    if (dx.m_bSaveAndValidate && age < 0) {
        AfxMessageBox(IDS_NEGATIVE_AGE);
        dx.Fail();
    }
    m_maximumAge = age;
    DDX_Radio(dx, IDC_ASCENDING, m_sortDirection);
    DDX_Check(dx, IDC_TOOLBAR, m_toolBar);
}

void CTaroxAlarmListPropPageGeneral::OnCommand(int id, int code)
{
    // Edits are written when they lose focus, combos on CBN_SELENDOK and buttons on a click.
    const bool left = code == EN_KILLFOCUS && (id == IDC_GROUP || id == IDC_MAXIMUMAGE);
    const bool chosen = code == CBN_SELENDOK && (id == IDC_GROUPLIST || id == IDC_STATEFILTER || id == IDC_SORTCOLUMN);
    const bool clicked = code == BN_CLICKED && (id == IDC_ASCENDING || id == IDC_DESCENDING || id == IDC_TOOLBAR);
    if (left || chosen || clicked) OnChange(id);
    else PropertyPage::OnCommand(id, code);
}

void CTaroxAlarmListPropPageGeneral::OnChange(int id)
{
    // The update exchanges every field; if it fails, nothing is written.
    if (!window() || !GetDlgItem(id) || !UpdateData(true)) return;
    const auto& objects = GetObjectArray();
    const auto put = [&](DISPID property, const Variant& value) { PutToEach(objects, property, value, {}, true); };
    ReportingErrors([&] {
        switch (id) {
        case IDC_GROUP:
        case IDC_GROUPLIST: put(DISPID_ALARMGROUP, Variant::fromAnsi(m_group)); break;
        case IDC_STATEFILTER: put(DISPID_ALARMSTATEFILTER, Variant(static_cast<std::int16_t>(m_stateFilter))); break;
        case IDC_MAXIMUMAGE: put(DISPID_MAXIMUMAGE, Variant::fromDate(m_maximumAge)); break;
        case IDC_SORTCOLUMN: put(DISPID_SORTCOLUMN, Variant(static_cast<std::int16_t>(m_sortColumn))); break;
        case IDC_ASCENDING:
        // Radio index 0 (ascending) writes true.
        case IDC_DESCENDING: put(DISPID_SORTASCENDING, Variant(m_sortDirection == 0)); break;
        case IDC_TOOLBAR:
            // Swallowing the error shows no message. PutToEach still stops at the failing object,
            // so the objects after it keep their old value.
            try {
                put(DISPID_TOOLBARVISIBLE, Variant(m_toolBar));
            } catch (const AutomationException&) {
                // Objects without a toolbar keep going without one.
            }
            break;
        default: break;
        }
    });
}
