/*
 * Maps POSIX locale names from the environment to platform locale identifiers, and identifiers to
 * Qt locales, through the one table kLocales. lcidFromLocaleName first looks for an exact
 * language_TERRITORY match, then for the language alone. userDefaultLCID feeds it the first locale
 * variable that is set. resolveLcid turns the placeholder identifiers into that user default, and
 * qlocaleFromLcid resolves its argument first, falling back to US English when nothing matches.
 */
#include "locale.h"

#include <array>
#include <cstdlib>

namespace {

struct LocaleEntry {
    std::string_view name;  // language_TERRITORY
    LCID lcid;
};

// The common locales of the platform's table; a language's first entry is its
// sublanguage 1 and serves as the fallback for other territories.
constexpr std::array kLocales{
    LocaleEntry{"de_DE", 0x0407}, LocaleEntry{"de_CH", 0x0807}, LocaleEntry{"de_AT", 0x0C07},
    LocaleEntry{"de_LU", 0x1007}, LocaleEntry{"de_LI", 0x1407}, LocaleEntry{"en_US", 0x0409},
    LocaleEntry{"en_GB", 0x0809}, LocaleEntry{"en_AU", 0x0C09}, LocaleEntry{"en_CA", 0x1009},
    LocaleEntry{"en_NZ", 0x1409}, LocaleEntry{"en_IE", 0x1809}, LocaleEntry{"en_ZA", 0x1C09},
    LocaleEntry{"fr_FR", 0x040C}, LocaleEntry{"fr_BE", 0x080C}, LocaleEntry{"fr_CA", 0x0C0C},
    LocaleEntry{"fr_CH", 0x100C}, LocaleEntry{"fr_LU", 0x140C}, LocaleEntry{"it_IT", 0x0410},
    LocaleEntry{"it_CH", 0x0810}, LocaleEntry{"es_ES", 0x0C0A}, LocaleEntry{"es_MX", 0x080A},
    LocaleEntry{"nl_NL", 0x0413}, LocaleEntry{"nl_BE", 0x0813}, LocaleEntry{"pt_BR", 0x0416},
    LocaleEntry{"pt_PT", 0x0816}, LocaleEntry{"pl_PL", 0x0415}, LocaleEntry{"cs_CZ", 0x0405},
    LocaleEntry{"da_DK", 0x0406}, LocaleEntry{"sv_SE", 0x041D}, LocaleEntry{"nb_NO", 0x0414},
    LocaleEntry{"fi_FI", 0x040B}, LocaleEntry{"hu_HU", 0x040E}, LocaleEntry{"ru_RU", 0x0419},
    LocaleEntry{"tr_TR", 0x041F}, LocaleEntry{"el_GR", 0x0408}, LocaleEntry{"ja_JP", 0x0411},
    LocaleEntry{"ko_KR", 0x0412}, LocaleEntry{"zh_TW", 0x0404}, LocaleEntry{"zh_CN", 0x0804},
};

constexpr LCID kEnglishUS = 0x0409;

}  // namespace

// Once ".codeset" and "@modifier" are stripped, "de_CH.UTF-8" becomes "de_CH" and matches 0x0807
// exactly.
LCID lcidFromLocaleName(std::string_view name)
{
    // Strip ".codeset" and "@modifier".
    name = name.substr(0, name.find_first_of(".@"));
    for (const auto& e : kLocales) {
        if (e.name == name) return e.lcid;
    }
    // A name without "_" is all language: "de" falls through the exact search and becomes "de"
    // here.
    const std::string_view language = name.substr(0, name.find('_'));
    // Rejects "" and one-letter names, which could otherwise match nothing useful.
    if (language.size() < 2) return 0;
    for (const auto& e : kLocales) {
        // The result is rebuilt with sublanguage 1, not copied from the entry: "fr_MA" finds fr_FR
        // (primary 0x0C) and gives 0x040C; "es_AR" finds es_ES (0x0C0A) and gives 0x040A, which is
        // not in the table.
        if (e.name.substr(0, e.name.find('_')) == language) return MAKELANGID(PRIMARYLANGID(e.lcid), 1);
    }
    return 0;
}

LCID userDefaultLCID()
{
    // LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset, so the search moves on to the next one.
        if (!value || !*value) continue;
        const std::string_view name(value);
        // "C.UTF-8" counts as the C locale as well.
        if (name == "C" || name == "POSIX" || name.starts_with("C.")) return kEnglishUS;
        const LCID lcid = lcidFromLocaleName(name);
        // The first set variable decides, even when its name is unknown; later variables are not
        // consulted.
        return lcid ? lcid : kEnglishUS;
    }
    return kEnglishUS;
}

LCID resolveLcid(LCID lcid)
{
    if (lcid == 0 || lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT) return userDefaultLCID();
    return lcid;
}

QLocale qlocaleFromLcid(LCID lcid)
{
    lcid = resolveLcid(lcid);
    // An exact identifier gives that entry's name, so 0x0C07 becomes QLocale("de_AT").
    for (const auto& e : kLocales) {
        if (e.lcid == lcid) return QLocale(QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size())));
    }
    // Otherwise the first entry of the same primary language is used: 0x040A (from "es_AR")
    // becomes QLocale("es_ES").
    for (const auto& e : kLocales) {
        if (PRIMARYLANGID(e.lcid) == PRIMARYLANGID(lcid))
            return QLocale(QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size())));
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
