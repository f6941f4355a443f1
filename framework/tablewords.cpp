// The clerk's words for the tables of both programs.
#include "framework/tablewords.h"

#include "framework/tableschema.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// Turns the file name of a table into the German words a message uses for its data. The pairs of
// name and words stand in one constant array, and tableWords walks it from the top until a name
// matches. The rows are views of string literals, which last as long as the program, so a lookup
// needs no set-up, changes no shared state and depends on no earlier call. A name without a row
// still gives text, since the lookup falls back to the file name in quotes. A new table therefore
// needs one more row here and no other change in the lookup.
struct TableWordsRow {
    std::string_view fileName;
    std::string_view words;
};

// By file name; the words are those of the window, dialog or reorganisation step that shows the
// table's data.
constexpr TableWordsRow kTableWordsRows[] = {
    // The main program's customers, their links and the calendar.
    {"Adressen.dbf", "Interessenten und Kunden"},
    {"AdrTemp.dbf", "Kundenauswahl"},
    {"AdressG.dbf", "Ansprechpartner der Firmenkunden"},
    {"AdressV.dbf", "Verknüpfungen der Kunden"},
    {"Datermin.dbf", "Termine"},
    {"Datodo.dbf", "Aufgaben"},
    {"Datwv.dbf", "Wiedervorlagen"},
    {"Memo.dbf", "Memo-Einträge"},
    // Contracts, their lines of insurance and claims.
    {"Vertrag.dbf", "Verträge"},
    {"Vertragb.dbf", "gespeicherte Beiträge"},
    {"Vertrago.dbf", "Orte, Sachen und KFZ-Kennzeichen der Verträge"},
    {"Vtyp.dbf", "Vertragsstatus-Spalten"},
    {"SteuerB.dbf", "Vertragsnummern"},
    {"VBausp.dbf", "Bausparverträge"},
    {"VBUSelb.dbf", "Berufsunfähigkeitsversicherungen"},
    {"VFonds.dbf", "Fondsverträge"},
    {"VGlas.dbf", "Glasversicherungen"},
    {"VGlasP.dbf", "Positionen der Glasversicherungen"},
    {"VHausr.dbf", "Hausratversicherungen"},
    {"VKFZ.dbf", "KFZ-Versicherungen"},
    {"VKFZSZB.dbf", "KFZ-Sonderzubehör"},
    {"SZBTAB.dbf", "Arten des KFZ-Sonderzubehörs"},
    {"VKranken.dbf", "Krankenversicherungen"},
    {"VLV.dbf", "Lebensversicherungen"},
    {"VPHV.dbf", "Privathaftpflichtversicherungen"},
    {"VRenteg.dbf", "Angaben zur gesetzlichen Rente"},
    {"VRS.dbf", "Rechtsschutzversicherungen"},
    {"VTMV.dbf", "Technische Versicherungen"},
    {"VUnfall.dbf", "Unfallversicherungen"},
    {"VWohn.dbf", "Wohngebäudeversicherungen"},
    {"Risiko.dbf", "Risikoschlüssel"},
    {"Risiko2.dbf", "eigene Risikoschlüssel"},
    {"Schaden.dbf", "Schäden"},
    // Insurers, brokers and the firm.
    {"Gesell.dbf", "Gesellschaften"},
    {"GesellA.dbf", "Gesellschaftsdaten der Firma"},
    {"GesellEi.dbf", "eigene Versicherer"},
    {"Vermitt.dbf", "Vermittler"},
    {"Steuer.dbf", "Firmendaten"},
    {"SteuB.dbf", "Anmeldungen am Programm"},
    // Protocols and cover orders.
    {"Protokol.dbf", "Beratungsprotokolle"},
    {"ProtoA.dbf", "archivierte Protokolle"},
    {"ProtbezA.dbf", "allgemeine Protokolltexte"},
    {"Protbezi.dbf", "individuelle Protokolltexte"},
    {"Selekt.dbf", "Statusauswahl der Protokolle"},
    {"PDeckA.dbf", "Textbausteine der Deckungsaufträge"},
    // Documents, selections, evaluations and settings.
    {"DokVW.dbf", "Dokumente"},
    {"DokName.dbf", "Dokumentnummern"},
    {"TextVor.dbf", "Textvorlagen"},
    {"Filter.dbf", "Filter und Selektionen"},
    {"TmpAus1.dbf", "Arbeitsdaten der Auswertung"},
    {"TmpErg1.dbf", "Ergebnis der Auswertung"},
    {"Spalten.dbf", "Spalteneinstellungen der Vertragslisten"},
    {"SpaltenA.dbf", "Spalteneinstellungen der Kundenliste"},
    {"SpaltenD.dbf", "Spalteneinstellungen der Dokumentlisten"},
    {"SpaltenS.dbf", "Spalteneinstellungen der Schadenlisten"},
    {"SpaltenV.dbf", "Spalteneinstellungen der Vermittlerliste"},
    {"Backup.dbf", "Protokoll der Datensicherung"},
    // The lists of the choice boxes.
    {"TabTitel.dbf", "akademische Titel"},
    {"TabHerst.dbf", "KFZ-Hersteller"},
    {"TabUrsp.dbf", "Ursprünge der Kunden"},
    {"TabRForm.dbf", "Rechtsformen"},
    {"TabVArt.dbf", "Vertragsarten"},
    {"TabFunk.dbf", "Funktionen der Ansprechpartner"},
    {"TabSB.dbf", "Selbstbeteiligungen"},
    {"TabDeck.dbf", "Deckungssummen"},
    {"TabKFZ.dbf", "KFZ-Deckungssummen"},
    {"TabWKZ.dbf", "WKZ/KFZ-Arten"},
    {"TabAnred.dbf", "Anreden der E-Mails"},
    {"TabGruss.dbf", "Grußformeln der E-Mails"},
    // The commission program.
    {"ProvGB.dbf", "Provisionsbelege"},
    {"TempGB.dbf", "Arbeitskopie der Provisionsbelege"},
    {"TabProZ.dbf", "Zuordnungen der Provisionsbelege"},
    {"TabProA.dbf", "Provisionsabrechnungen der Vermittler"},
    {"ProvSG.dbf", "Provisionsvereinbarungen der Gesellschaften"},
    {"ProvSV.dbf", "Provisionsvereinbarungen der Vermittler"},
    {"TabSchem.dbf", "Provisionsschema"},
    {"TabAGPro.DBF", "Agenturprovisionen"},
    {"TabSR.dbf", "Sparten mit Stornoreserve"},
    {"TabGRel.dbf", "Gesellschaftsverknüpfungen"},
    {"TabVF.dbf", "Vertragsfilter"},
    {"ProvKto.dbf", "Konten"},
    {"ProvMtxt.dbf", "Erinnerungstexte"},
    {"ProvUser.dbf", "Anwender"},
    {"ProvRech.dbf", "Rechte der Anwender"},
    {"SysModul.dbf", "Programmteile der Anwender"},
};

}  // namespace

// Reduces the argument to a bare file name, compares that with the rows one after the other and
// returns at the first match. A path ending in vlv.dbf, for example, passes the rows before
// VLV.dbf and gives "Lebensversicherungen". The result is a string of its own, so it stays valid
// after the caller's path is gone.
std::string tableWords(std::string_view fileNameOrPath) {
    // The rows hold names without folders, so a folder left in front would keep a known table from
    // matching. The path is put into native form first, and only then is its last part cut off.
    const std::string name = os::fileName(os::nativePath(fileNameOrPath));
    // The first match ends the search: a second row for the same name would never be reached,
    // while the order of different names has no effect on the result. The comparison ignores case,
    // which lets the row spelled TabAGPro.DBF also serve a file called tabagpro.dbf.
    for (const TableWordsRow& row : kTableWordsRows)
        if (schema::sameName(row.fileName, name)) return std::string(row.words);
    // Reached only when no row matched. The text is built from the cut name and not from the
    // argument, so a message shows no folder.
    return "„" + name + "“";
}

}  // namespace fw
