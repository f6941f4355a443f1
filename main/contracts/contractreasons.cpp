// The change and leaving reasons the general contract page offers, chosen by the contract's state.
#include "main/contracts/contractreasons.h"

#include "platform/runtime/strings.h"

namespace contracts {

namespace {

// "Kündigung VN zum Ablauf" has always stood twice in the list; stored reasons use it.
constexpr const char* kLeaving[] = {
    " ",
    "Kündigung VN zum Ablauf",
    "Kündigung VN im Schadenfall/allg. Differenzen",
    "Kündigung VN Beitragserhöhung",
    "Kündigung VN zum Ablauf",
    "Kündigung VU im Schadenfall",
    "Kündigung VU § 38 VVG (Kein Erstbeitrag gezahlt)",
    "Kündigung VU § 39 VVG",
    "Kündigung Risikofortfall (Besitzwechsel/Umzug ins Ausland)",
    "Ersatzversicherung/ Umstellung Einzelvers. in Gruppe",
    "Storno zum Ablauf kurzfristiger Verträge",
    "Vertragsunterbrechung mit Reservierung (Kfz)",
    "Vertragsunterbrechung ohne Reservierung (Kfz)",
    "Storno ab Beginn § 39 VVG",
    "Kündigung des Erwerbers bei Besitzwechsel",
    "Tod Versicherungsnehmer",
    "Altersablauf / Endalter",
    "Kündigungsklausel gestrichen",
    "Erlebensfallauszahlung",
    "Abgang aus Rahmenvertrag",
    "Bestandsabgang durch Maklerauftrag",
    "Beitragsfreistellung vom VN beantragt",
    "Beitragsfreistellung § 29 VVG",
    "Vertragsende Tod des VN",
    "Vertragsende durch Ablauf",
    "Vertragsende durch Heirat",
    "Rückkauf",
};

// The array takes its size from the entries, and the spans take their length from the array, so an
// added reason reaches the callers without a count to adjust. The two "bed.Zuwachserhöhung"
// entries are different reasons: one ends in "dyn.Leistungsanpassung", the other in
// "nichtdyn.Leistungsanpassung".
constexpr const char* kChange[] = {
    " ",
    "Erstlieferung eines Vertrages",
    "VN-Wechsel",
    "Fahrzeugwechsel",
    "Änderung Regionalklasse/Tarifgruppe/Klasse (Kfz)",
    "Änderung Deckungsumfang/AW Versicherung",
    "Änderung SFR Einstufung(Kfz)/BRE (KV)",
    "kurzfristiger Einschluß/Änderung d.Deckung",
    "Wiederinkraftsetzung",
    "Änderung d.Versicherungsdauer",
    "Änderung Risiko/Zuschlag/Ausschluß",
    "Änderung der Bedingungen",
    "bed.Zuwachserhöhung/dyn.Leistungsanpassung",
    "Änderung der Zahlungsweise/Fälligkeit",
    "Änderung der Versicherungssumme",
    "Erhöhung Zusatzversicherung",
    "Einschluß Zusatz",
    "Ausschluß Zusatz",
    "Änderung der Beiträge/z.B.Beitragsanpassung",
    "Änderung Personendaten",
    "Vertragszusammenlegung",
    "Ersatzvertrag",
    "Bestandsübertragung",
    "Agenturnummernwechsel",
    "Neuzugang nach Vertragsneuordnung",
    "Neuzugang nach Tarifwechsel",
    "Ablehnung der Dynamikerhöhung",
    "bed.Zuwachserhöhung/nichtdyn.Leistungsanpassung",
    "Umstellung der Todesfalleistung in %",
    "Wegfall des Risikovorlaufs",
    "tarifliche Beitragsumstellung",
    "Tarifwechsel (VersNr. bleibt bestehen)",
    "Zuzahlung",
    "Änderung des Bezugsrechts",
    "sonstige Änderung",
};

}  // namespace

bool contractGone(std::string_view state) {
    // The first two states are tested by their beginning, so text after "beendet" does not matter.
    // "Storno" is compared whole, because a prefix test would also take "Stornogefahr", a contract
    // still in force. Blanks are stripped only for that comparison, which is also case-sensitive:
    // " Storno " counts as gone, "storno" does not.
    return rt::equalsPrefix(state, "beendet") || rt::equalsPrefix(state, "nicht zustandegek.") ||
           rt::alltrim(state) == "Storno";
}

std::span<const char* const> leavingReasons() {
    // The span views the constant array without copying it, so it stays valid for the whole run
    // and the caller has nothing to free.
    return kLeaving;
}

std::span<const char* const> changeReasons() {
    return kChange;
}

// Label and list are chosen in one step, so the page cannot show one with the other's entries.
// "beendet" gives "Abgangsgrund:" with the leaving reasons; "Stornogefahr" fails all three tests
// of contractGone and gives "Änderungsgrund:" with the change reasons. An empty or unknown state
// takes that second way too. The result points only to literals and constant arrays, so it may
// outlive the state text passed in.
ReasonList reasonsFor(std::string_view state) {
    if (contractGone(state)) return {"Abgangsgrund:", kLeaving};
    return {"Änderungsgrund:", kChange};
}

}  // namespace contracts
