// The reminder counts of Memo.ini as the overview shows them, and the overview's horizon.
#include "main/memo/memocounts.h"

#include "framework/inifile.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace memo {

// Ties each count key of Memo.ini to its kind, its column and the control that shows it, and reads
// the counts through that one table. Position is the shared contract: countKeyIndex returns a
// place in the table and readCounts fills its result by the same places, so an index from the one
// fits the other. overviewHorizon stands apart and works only on the settings handed to it.
const std::array<CountKey, kCountKeys>& countKeys() {
    using C = CountColumn;
    // Five dated kinds with four columns and nine kinds with a total give 5 * 4 + 9 = 29 rows. A
    // row too many does not compile, but a row too few does and leaves an entry of kind 0 with an
    // empty key at the end.
    static const std::array<CountKey, kCountKeys> keys{{
        {1, C::Today, "TermineHeute", "TXTTERMINEHEUTE"},
        {1, C::Tomorrow, "TermineMorgen", "TXTTERMINEMORGEN"},
        {1, C::DayAfter, "TermineUeberMorgen", "TXTTERMINEUEBERMORGEN"},
        {1, C::UpToHorizon, "TermineBis", "TXTTERMINEBIS"},
        {2, C::Today, "WVHeute", "TXTWVHEUTE"},
        {2, C::Tomorrow, "WVMorgen", "TXTWVMORGEN"},
        {2, C::DayAfter, "WVUeberMorgen", "TXTWVUEBERMORGEN"},
        {2, C::UpToHorizon, "WVBis", "TXTWVBIS"},
        {3, C::Today, "ToDoHeute", "TXTTODOHEUTE"},
        {3, C::Tomorrow, "ToDoMorgen", "TXTTODOMORGEN"},
        {3, C::DayAfter, "ToDoUeberMorgen", "TXTTODOUEBERMORGEN"},
        {3, C::UpToHorizon, "ToDoBis", "TXTTODOBIS"},
        {4, C::Today, "AblDeckHeute", "TXTABLDECKHEUTE"},
        {4, C::Tomorrow, "AblDeckMorgen", "TXTABLDECKMORGEN"},
        {4, C::DayAfter, "AblDeckUeberMorgen", "TXTABLDECKUEBERMORGEN"},
        {4, C::UpToHorizon, "AblDeckBis", "TXTABLDECKBIS"},
        {5, C::Today, "GebHeute", "TXTGEBHEUTE"},
        {5, C::Tomorrow, "GebMorgen", "TXTGEBMORGEN"},
        {5, C::DayAfter, "GebUeberMorgen", "TXTGEBUEBERMORGEN"},
        {5, C::UpToHorizon, "GebBis", "TXTGEBBIS"},
        {6, C::Total, "Kuendigungen", "TXTKUENDIGUNGEN"},
        {7, C::Total, "Storno", "TXTSTORNO"},
        {8, C::Total, "LfdAntrag", "TXTLFDANTRAG"},
        {9, C::Total, "LfdDeck", "TXTLFDDECK"},
        {10, C::Total, "FehlMakler", "TXTFEHLMAKLER"},
        {11, C::Total, "FehlProt", "TXTFEHLPROT"},
        {12, C::Total, "Schaden", "TXTSCHADEN"},
        {13, C::Total, "Praemie", "TXTPRAEMIE"},
        {14, C::Total, "AblKuend", "TXTABLKUEND"},
    }};
    return keys;
}

int countKeyIndex(std::string_view key) {
    // Both sides are compared in upper case, so "gebheute" finds "GebHeute" at position 16, after
    // the sixteen rows of kinds 1 to 4.
    const std::string wanted = rt::upper(key);
    for (int i = 0; i < kCountKeys; ++i)
        if (rt::upper(countKeys()[i].key) == wanted) return i;
    return -1;
}

long countOf(std::string_view text) {
    return static_cast<long>(rt::val(rt::trim(text)));
}

std::array<long, kCountKeys> readCounts(const std::string& memoIni) {
    const fw::INIFILE ini(memoIni);
    std::array<long, kCountKeys> counts{};
    for (int i = 0; i < kCountKeys; ++i)
        counts[i] = countOf(ini.GETSTRING("Daten", countKeys()[i].key));
    return counts;
}

std::optional<rt::Date> overviewHorizon(const HorizonSettings& settings, rt::Date today) {
    // Spaces are trimmed but case counts: "JA" does not switch the horizon on. generateReminders
    // calls horizonDate without this test, so a rebuild works with a horizon even where the
    // overview has none.
    const bool any = rt::trim(settings.standard) == "Ja" || rt::trim(settings.datum) == "Ja" ||
                     rt::trim(settings.persAuswahl) == "Ja";
    if (!any) return std::nullopt;
    return horizonDate(settings, today);
}

}  // namespace memo
