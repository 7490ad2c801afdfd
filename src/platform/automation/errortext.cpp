/*
 * Turns result codes into display text. A fixed table gives the system's wording in English or
 * German, picked by the user's default language. When the table has no entry, errorText falls back
 * to a numbered dispatch error or to the raw code in hexadecimal. The overload taking an exception
 * prefers the exception's own description over the text of its code.
 */
#include "errortext.h"

#include <cstdio>

#include "automationexception.h"
#include "locale.h"

namespace {

// One row of the table: a code with its English and German descriptions.
struct Description {
    HRESULT code;
    const char* english;
    const char* german;
};

// Descriptions of the codes this platform raises, as the system words them.
constexpr Description kDescriptions[] = {
    {E_UNEXPECTED, "Catastrophic failure", "Katastrophaler Fehler"},
    {E_NOTIMPL, "Not implemented", "Nicht implementiert"},
    {E_NOINTERFACE, "No such interface supported", "Schnittstelle nicht unterst\u00fctzt"},
    {E_POINTER, "Invalid pointer", "Ung\u00fcltiger Zeiger"},
    {E_ABORT, "Operation aborted", "Vorgang abgebrochen"},
    {E_FAIL, "Unspecified error", "Unbekannter Fehler"},
    {E_ACCESSDENIED, "Access is denied.", "Zugriff verweigert"},
    {E_HANDLE, "The handle is invalid.", "Das Handle ist ung\u00fcltig."},
    {E_OUTOFMEMORY, "Not enough storage is available to complete this operation.",
     "Nicht gen\u00fcgend Speicher verf\u00fcgbar, um diesen Vorgang abzuschlie\u00dfen."},
    {E_INVALIDARG, "The parameter is incorrect.", "Falscher Parameter."},
    {hr(0x80070002), "The system cannot find the file specified.", "Das System kann die angegebene Datei nicht finden."},
    {hr(0x80070003), "The system cannot find the path specified.", "Das System kann den angegebenen Pfad nicht finden."},
    {hr(0x80070020), "The process cannot access the file because it is being used by another process.",
     "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird."},
    {hr(0x80070070), "There is not enough space on the disk.", "Auf dem Datentr\u00e4ger ist nicht genug Speicherplatz vorhanden."},
    {hr(0x800A0141), "Invalid file format", "Ung\u00fcltiges Dateiformat"},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface.", "Unbekannte Schnittstelle."},
    {DISP_E_MEMBERNOTFOUND, "Member not found.", "Mitglied nicht gefunden."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found.", "Parameter nicht gefunden."},
    {DISP_E_TYPEMISMATCH, "Type mismatch.", "Typen unvertr\u00e4glich."},
    {DISP_E_UNKNOWNNAME, "Unknown name.", "Unbekannter Name."},
    {DISP_E_NONAMEDARGS, "No named arguments.", "Keine benannten Argumente."},
    {DISP_E_BADVARTYPE, "Bad variable type.", "Ung\u00fcltiger Variablentyp."},
    {DISP_E_EXCEPTION, "Exception occurred.", "Ausnahmefehler."},
    {DISP_E_OVERFLOW, "Out of present range.", "Au\u00dferhalb des zul\u00e4ssigen Bereichs."},
    {DISP_E_BADINDEX, "Invalid index.", "Ung\u00fcltiger Index."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters.", "Ung\u00fcltige Anzahl von Parametern."},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional.", "Parameter ist nicht optional."},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)",
     "Die Klasse unterst\u00fctzt keine Aggregation (oder das Klassenobjekt ist remote)."},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class",
     "Die angeforderte Klasse kann von der ClassFactory nicht bereitgestellt werden."},
};

}  // namespace

std::string systemErrorDescription(HRESULT code)
{
    // Only the primary language counts, so every German sublanguage gets the German texts and any
    // other language gets the English ones.
    const bool german = PRIMARYLANGID(userDefaultLCID()) == LANG_GERMAN;
    // Linear search where the first matching row wins; a code missing from the table gives an
    // empty string, which errorText treats as no description.
    for (const auto& d : kDescriptions) {
        if (d.code == code) return german ? d.german : d.english;
    }
    return {};
}

std::string errorText(HRESULT code)
{
    // The descriptions are kept without the line break the system ends them with.
    if (std::string text = systemErrorDescription(code); !text.empty()) return text;
    // Compared as unsigned, because failure codes have the high bit set and are negative as
    // HRESULT values.
    const auto u = static_cast<std::uint32_t>(code);
    char buf[64];
    // The number is the offset from the start of the range, so 0x80040205 gives "IDispatch error
    // #5". The %0lX format has no width, so other codes print with as many hex digits as they
    // need, e.g. 0x80001234 gives "Unknown error 0x80001234".
    if (u >= 0x80040200u && u <= 0x8004FFFFu)
        std::snprintf(buf, sizeof buf, "IDispatch error #%d", static_cast<int>(u - 0x80040200u));
    else
        std::snprintf(buf, sizeof buf, "Unknown error 0x%0lX", static_cast<unsigned long>(u));
    return buf;
}

std::string errorText(const AutomationException& error)
{
    // An empty description falls back to the text of the code, so an exception raised with only a
    // code still shows a readable message.
    return error.description().empty() ? errorText(error.code()) : error.description();
}
