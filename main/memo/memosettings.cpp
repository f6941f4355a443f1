// The reminder engine's settings: horizon, notice lead, kind switches, and the month end EOM.
#include "main/memo/memosettings.h"

#include <cctype>

#include "framework/inifile.h"
#include "main/shell/fundatum.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

// The value may be anything, so it is tested for being a date before asDate is called. The clock
// is read just for an empty result, so a caller that passes its own day gets the month end of that
// day.
rt::Date EOM(const rt::Value& date) {
    rt::Date d = date.isDate() ? date.asDate() : rt::Date();
    if (d.isEmpty()) d = rt::today();
    // Day 28 exists in every month, so the search starts there and steps on while the next day
    // still lies in the same month: three steps for a month of 31 days, none for a February of 28.
    rt::Date last = MAKEDATE(d.year(), d.month(), 28);
    while ((last + 1).month() == d.month()) last += 1;
    return last;
}

namespace memo {

// The values are kept as read. Trimming and the test for "Ja" happen in horizonDate and
// missingSettingHint, which must agree on them.
HorizonSettings readHorizonSettings(const std::string& memoIni) {
    const fw::INIFILE ini(memoIni);
    HorizonSettings settings;
    settings.standard = ini.GETSTRING("Kalender", "Standard");
    settings.datum = ini.GETSTRING("Kalender", "Datum");
    settings.datumBis = ini.GETSTRING("Kalender", "Datumbis");
    settings.persAuswahl = ini.GETSTRING("Kalender", "PersAuswahl");
    settings.auswahl = ini.GETSTRING("Kalender", "Auswahl");
    return settings;
}

// The three rules are separate ifs and not an else chain, so a file with several switches at "Ja"
// gets the date of the last one.
rt::Date horizonDate(const HorizonSettings& settings, rt::Date today) {
    rt::Date horizon;
    if (rt::trim(settings.standard) == "Ja") horizon = EOM(rt::Value(today));
    if (rt::trim(settings.datum) == "Ja") horizon = rt::ctod(rt::trim(settings.datumBis));
    if (rt::trim(settings.persAuswahl) == "Ja") {
        long days = 0;
        for (char c : rt::alltrim(settings.auswahl)) {
            // Reading stops at the first character that is no digit: "30 Tage" gives 30, and a
            // text without a leading digit gives 0, which makes today the horizon.
            if (!std::isdigit(static_cast<unsigned char>(c))) break;
            days = days * 10 + (c - '0');
            // The limit is tested after each digit, so days never passes 1000009 and a long row of
            // digits cannot overflow the long.
            if (days > 100000) break;
        }
        horizon = today + days;
    }
    return horizon;
}

// One digit is read, so the result lies between 0 and 63 days ("9 Wochen").
int noticeLeadDays(std::string_view kuendigung) {
    const std::string value = rt::trim(kuendigung);
    // front() on an empty string is undefined, so the empty setting leaves here with no lead time.
    if (value.empty()) return 0;
    const char first = value.front();
    const int days = std::isdigit(static_cast<unsigned char>(first)) ? first - '0' : 0;
    return value.find("Woche") != std::string::npos ? days * 7 : days;
}

// This test is looser than the one for the horizon switches: "ja" switches a kind on, but does not
// count as "Ja" in horizonDate.
bool kindSwitchedOn(std::string_view value) {
    return rt::upper(rt::alltrim(value)) == "JA";
}

std::array<bool, 15> readKindSwitches(const std::string& memoAusIni) {
    const fw::INIFILE ini(memoAusIni);
    // The braces set every entry to false, so index 0 stays off although the loop starts at 1.
    std::array<bool, 15> on{};
    for (int kind = 1; kind <= 14; ++kind)
        on[kind] = kindSwitchedOn(ini.GETSTRING("Katalog", switchKey(kind)));
    return on;
}

bool proposeSettings(const std::string& memoIni, const std::string& memoAusIni) {
    bool wrote = false;
    fw::INIFILE areas(memoAusIni);
    bool anySwitch = false;
    // Any text counts as a choice, "NEIN" too, so a user who switched all kinds off does not get
    // them back.
    for (int kind = 1; kind <= 14 && !anySwitch; ++kind)
        anySwitch = !rt::alltrim(areas.GETSTRING("Katalog", switchKey(kind))).empty();
    if (!anySwitch) {
        for (int kind = 1; kind <= 14; ++kind) areas.WRITESTRING("Katalog", switchKey(kind), "JA");
        wrote = true;
    }
    const HorizonSettings now = readHorizonSettings(memoIni);
    // The three switches alone decide. A day number or date left over without a switch is replaced
    // below.
    if (rt::trim(now.standard).empty() && rt::trim(now.datum).empty() &&
        rt::trim(now.persAuswahl).empty()) {
        fw::INIFILE horizon(memoIni);
        // As the calendar settings store their standard mode.
        horizon.WRITESTRING("Kalender", "Standard", "Ja");
        horizon.WRITESTRING("Kalender", "Datum", "Nein");
        horizon.WRITESTRING("Kalender", "DatumBis", "  .  .");
        horizon.WRITESTRING("Kalender", "PersAuswahl", "Nein");
        horizon.WRITESTRING("Kalender", "Auswahl", "");
        wrote = true;
    }
    return wrote;
}

// The kinds are tested first, so when both settings are missing the text names the kinds only.
std::string missingSettingHint(const std::array<bool, 15>& on, const HorizonSettings& horizon) {
    bool anyKind = false;
    for (int kind = 1; kind <= 14; ++kind) anyKind = anyKind || on[std::size_t(kind)];
    if (!anyKind)
        return "Keine Memobereiche ausgewählt: bitte über „Darstellung“ wählen und die Memo-Daten "
               "neu erstellen.";
    const bool anyHorizon = rt::trim(horizon.standard) == "Ja" || rt::trim(horizon.datum) == "Ja" ||
                            rt::trim(horizon.persAuswahl) == "Ja";
    if (!anyHorizon)
        return "Kein Anzeigezeitraum eingestellt: bitte über das Kalendersymbol oben rechts "
               "wählen.";
    return {};
}

// The entry of a kind sits at index kind - 1. Kinds 7 to 9 share step 8 and its text, and the last
// step, 13, equals kProgressSteps.
const std::array<KindInfo, 14>& reminderKinds() {
    static const std::array<KindInfo, 14> kinds{{
        {1, "01 Termine", 2, "... Termine", "01 Termine"},
        {2, "02 Wiedervorlagen", 3, "... Wiedervorlagen", "02 Wiedervorlagen"},
        {3, "03 to do", 4, "... To do's", "03 to do"},
        {4, "04 Ablauf Deckungszusagen", 5, "... Ablauf Deckungszusagen",
         "04 Ablauf Deckungszusagen"},
        {5, "05 Geburtstage", 6, "... Geburtstage", "05 Geburtstage"},
        {6, "06 anstehende Kündigungen", 7, "... anstehende Kündigungen",
         "06 anstehende Kündigungen"},
        {7, "07 stornogefährdete Verträge", 8, " ... Verträge", "07 stornogefährdete Verträge"},
        {8, "08 laufende Antragsvorgänge", 8, " ... Verträge", "08 lfd. Antragsvorgänge"},
        {9, "09 laufende Deckungsaufträge", 8, " ... Verträge", "09 lfd. Deckungsaufträge"},
        {10, "10 fehlende Makleraufträge", 9, " ... fehlende Makleraufträge",
         "10 fehlende Makleraufträge"},
        {11, "11 fehlende Protokolle", 10, " ... fehlende Protokolle", "11 fehlende Protokolle"},
        {12, "12 unerledigte Schadenfälle", 11, " ... unerledigte Schadensfälle",
         "12 unerledigte Schadenfälle"},
        {13, "13 Prämienrückstände", 12, " ... Prämienrückstände", "13 Prämienrückstände"},
        {14, "14 abgelaufene, nicht gekündigte Verträge", 13,
         "... ungekündigte, nicht verlängerte Verträge",
         "14 abgelaufene, nicht gekündigte Verträge"},
    }};
    return kinds;
}

// Readers and proposeSettings both build the key here, padded to two digits, so they meet on the
// same entry: 7 gives "Top07", 12 gives "Top12".
std::string switchKey(int kind) {
    return std::string(kind < 10 ? "Top0" : "Top") + std::to_string(kind);
}

}  // namespace memo
