// Column layout tables: one record per column set of a list. Each has one C 6 field per data
// field that can be a column, named like that data field, and last the set's name Sp_bez.
//
// A column value: character 1 "1" when the field is a column, 2-3 the width right-aligned, 4-5
// the position right-aligned (sorted as text), 6 the alignment ("1" left, "2" centred, "3"
// right). The program addresses the sets by record number and never appends one, so the
// declarations carry the shipped sets; the mandatory columns of the list pages are in every
// contract and claim set.

#include <initializer_list>

#include "framework/maintablegroups.h"

namespace schema::detail {

namespace {

// Turns a list of data field names into the fields of a layout table. The names are kept in the
// order given, and each must match its data field, because the column value is found through that
// name. The result has one field more than the list: the 16 names for SpaltenD.dbf become 17
// fields. The seed records built further down fill these fields by name, so a column used in a
// seed must also be in the list passed here for its table. An empty list would leave just Sp_bez.
std::vector<FieldDecl> layoutFields(std::initializer_list<std::string_view> columns) {
    std::vector<FieldDecl> fields;
    // The extra place is for Sp_bez, so the 76 names of Spalten.dbf give 77 fields without a
    // reallocation.
    fields.reserve(columns.size() + 1);
    // Six characters are the sum of the parts of a column value, 1 + 2 + 2 + 1. The field type of
    // the data plays no part, so dates and amounts get the same C 6. Two digits each for width and
    // position limit both to 99.
    for (std::string_view name : columns) fields.push_back({name, 'C', 6, 0});
    // Appended here rather than listed by the callers, so that each layout table ends with it. At
    // 15 characters it just holds the longest seeded name, "Bankverbindung", which has 14.
    fields.push_back({"Sp_bez", 'C', 15, 0});
    return fields;
}

// First view of a contract list. Its six leading columns, Adressnr to V_Nr at positions 1 to 6,
// are the mandatory ones and have the same values in all contract and claim sets below; a change
// to one of them has to be made in each set. The columns that tell the views apart start at
// position 7. Here they show the contract's term and premium, and the view is 153 characters wide
// in total.
SeedRecord contractOverview() {
    // "1 6 11" reads as shown, width 6, position 1, left; "113103" as shown, width 13, position
    // 10, right. The padding blank matters because positions are sorted as text: " 9" comes before
    // "10", whereas "9 " would come after it. Fields not named here get no value from the seed.
    // Sp_bez may stand first although it is the last field, since values are assigned by name.
    return {{{"Sp_bez", "Übersicht"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"Vertrag", "118 71"},
             {"Beginn", "110 81"},
             {"Ende", "110 91"},
             {"Beitrag", "113103"},
             {"Zahlweise", "114111"}}};
}

// Replaces the term columns with the amounts and the way of payment. The three amounts at
// positions 7 to 9 are right-aligned so that their decimals line up; "1 9 73" is width 9, position
// 7, right. Waehrung closes the row with width 3 at position 12, enough for a code such as DEM.
SeedRecord contractPremiums() {
    return {{{"Sp_bez", "Beiträge"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"Netto", "1 9 73"},
             {"JahrNetto", "113 83"},
             {"Beitrag", "113 93"},
             {"Zahlweise", "114101"},
             {"Zahlart", "112111"},
             {"Waehrung", "1 3121"}}};
}

// Fills positions 7 to 12 with dates. Each gets width 10 although a DBF date is stored in 8
// characters, which leaves room for a four-digit year and two separators. The set is 148
// characters wide.
SeedRecord contractDates() {
    return {{{"Sp_bez", "Termine"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"Beginn", "110 71"},
             {"Ende", "110 81"},
             {"DatHaupt", "110 91"},
             {"DatNaechst", "110101"},
             {"KuendZum", "110111"},
             {"VorlDeckB", "110121"}}};
}

// Shows what is insured and through which broker. With two columns of width 30 this is the widest
// contract view, 184 characters against 148 to 153 for the others, so a further column here costs
// the most room on a page or printout.
SeedRecord contractRisks() {
    return {{{"Sp_bez", "Risiken"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"Risikonr", "1 5 71"},
             {"Risikobez", "130 81"},
             {"Ort_S_FZKz", "130 91"},
             {"Person", "116101"},
             {"Vermittler", "115111"}}};
}

// First view of a claims list. After the mandatory columns all four claim views put SchadZahl at
// position 7, two characters wide and right-aligned, which matches its N 2 field. The other widths
// here also follow the claims table: Schadenart 30, erledigt 10 and GesSchaden 13, so these values
// appear in full.
SeedRecord claimOverview() {
    return {{{"Sp_bez", "Übersicht"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"SchadZahl", "1 2 73"},
             {"Schadentag", "110 81"},
             {"Schadenart", "130 91"},
             {"erledigt", "110101"},
             {"GesSchaden", "113113"}}};
}

// Puts claimed total, paid total and difference side by side at positions 8 to 10. All three have
// width 13, the full size of their N 13,2 fields, and are right-aligned so that the figures can be
// compared down the column.
SeedRecord claimPayments() {
    return {{{"Sp_bez", "Zahlungen"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"SchadZahl", "1 2 73"},
             {"GesSchaden", "113 83"},
             {"GesReguBet", "113 93"},
             {"Differenz", "113103"},
             {"Waehrung", "1 3111"}}};
}

// Follows a claim through its dates: the day of the damage, the report to the office and the
// report to the insurer. Schadennr gets width 30 although the field holds 50 characters, so the
// column is narrower than the longest possible number.
SeedRecord claimReports() {
    return {{{"Sp_bez", "Meldungen"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"SchadZahl", "1 2 73"},
             {"Schadentag", "110 81"},
             {"gemeldet", "110 91"},
             {"gemeldet2", "110101"},
             {"Schadennr", "130111"}}};
}

// Shows who is working on a claim and what is still outstanding. Unterlagen is a field of 150
// characters, but its column has width 30; the other columns specific to this view are as wide as
// their fields.
SeedRecord claimHandling() {
    return {{{"Sp_bez", "Bearbeitung"},
             {"Adressnr", "1 6 11"},
             {"Nname", "115 21"},
             {"Verssparte", "121 31"},
             {"Gesell", "115 41"},
             {"VersNr", "125 51"},
             {"V_Nr", "1 6 63"},
             {"SchadZahl", "1 2 73"},
             {"erledigt", "110 81"},
             {"zustaendig", "115 91"},
             {"InterneNr", "120101"},
             {"Unterlagen", "130111"}}};
}

// Four views each for the contract list pages of a customer (records 1-4), an insurer (5-8)
// and a broker (9-12), and the four lists of the matching printouts (13-24).
std::vector<SeedRecord> contractSets() {
    // The position in this vector decides the record number, because the program finds a set by
    // number and not by Sp_bez. Inserting, removing or swapping a set would make a page show the
    // columns of another.
    std::vector<SeedRecord> sets;
    // Group g fills the records g * 4 + 1 to g * 4 + 4. Groups 0 to 2 are the list pages and 3 to
    // 5 the printouts; the dates view of the broker page, for instance, is the third set of group
    // 2 and lands in record 11.
    for (int group = 0; group < 6; ++group) {
        // Each call returns a new record, so page and printout start with equal but separate sets.
        // The order of these four calls must stay the same in each group.
        sets.push_back(contractOverview());
        sets.push_back(contractPremiums());
        sets.push_back(contractDates());
        sets.push_back(contractRisks());
    }
    return sets;
}

// The claims list page (records 1-4) and the claims list printout (5-8).
std::vector<SeedRecord> claimSets() {
    // Follows the same numbering rule as contractSets, with two groups instead of six and so 8
    // records.
    std::vector<SeedRecord> sets;
    // Group 0 is the page and group 1 the printout, so the payments view of the printout is 1 * 4
    // + 2 = record 6.
    for (int group = 0; group < 2; ++group) {
        sets.push_back(claimOverview());
        sets.push_back(claimPayments());
        sets.push_back(claimReports());
        sets.push_back(claimHandling());
    }
    return sets;
}

}  // namespace

// Declares the five layout tables. For each, columnsOf names the data table whose fields can be
// columns, layoutFields builds the structure and fixedRecords carries the sets. A field added to a
// data table does not appear by itself: it must also be entered in the list here before it can
// become a column. The contract and claim sets come from helpers because they repeat per page and
// printout, while the others stand inline and occur once each.
std::vector<TableDecl> columnLayoutTables() {
    std::vector<TableDecl> tables;
    // Room for the five tables below; the entries are independent of one another, and none refers
    // to an earlier one.
    tables.reserve(5);

    // Column sets of the contract lists (Vertrag.dbf without its last four fields).
    tables.push_back({
        .fileName = "Spalten.dbf",
        .builder = "SPALTENDBF",
        .backupName = "Spalten1.dbf",
        .fields = layoutFields(
            {"Adressnr",   "Nname",      "GebDat",     "V_Nr",       "Verssparte", "Gesell",
             "VersNr",     "Schaden",    "Beginn",     "Laufzeit",   "Ende",       "Gekuendigt",
             "KueGrund",   "KuendZum",   "KuendSchr",  "KueFrist",   "Ort_S_FZKz", "Person",
             "NettoDat",   "Netto",      "JahrNetto",  "Ratenpro",   "Ratenzu",    "Nachpro1",
             "Nachtext1",  "Nachlass1",  "Nachpro2",   "Nachtext2",  "Nachlass2",  "Nachpro3",
             "Nachtext3",  "Nachlass3",  "Nachlasssu", "Zupro1",     "Zutext1",    "Zuschlag1",
             "Zupro2",     "Zutext2",    "Zuschlag2",  "Zuschlagsu", "Gebuehr",    "VSteuer",
             "VSteuerDM",  "Beitrag",    "Rueckstand", "RueckDat",   "Zahlweise",  "Zahlart",
             "KontoPG",    "VRStatus",   "VRpro",      "Vertrag",    "Risikonr",   "Risikobez",
             "Vermittler", "Notizen",    "Feld1",      "Feld2",      "Feld3",      "Feld4",
             "Inkasso",    "DatAntrag",  "DatFrist",   "DatHaupt",   "DatNaechst", "VorlDeckAm",
             "VorlDeckV",  "VorlDeckB",  "angelegt",   "geaendert",  "AbgGrund",   "SBTMV",
             "VtgVerl",    "GesSchaden", "ErfNetto",   "Waehrung"}),
        .fixedRecords = contractSets(),
        .columnsOf = "Vertrag.dbf",
    });

    // Column sets of the printed customer list (records 1-4).
    tables.push_back({
        .fileName = "SpaltenA.dbf",
        .builder = "SPALTENADBF",
        .backupName = "SpaltA1.dbf",
        .fields = layoutFields(
            {"A",          "Kennz",      "Adressnr",   "Anrede",     "Fmst",       "Titel",
             "Vname",      "Nname",      "GebDat",     "Strasse",    "Land",       "PLZ",
             "Ort",        "TelefonA",   "TelefonB",   "TelefonC",   "TelefonD",   "Fax",
             "BerufNr",    "BStatus1",   "BStatus2",   "Beruf",      "Ursprung",   "Betrieb",
             "BetrAnspr",  "BetrPLZ",    "BetrStrass", "BetrOrt",    "Verdienst",  "BetrTel",
             "BetrFax",    "BruttoEK",   "NettoEK",    "AnzG",       "SonstEK",    "Kontonr",
             "Blz",        "Bank",       "KInh",       "BetrKtonr",  "BetrBlz",    "BetrBank",
             "BetrKInh",   "Memo",       "Eigen",      "Fremd",      "Eheg",       "Datum1",
             "Datum2",     "Sonstiges",  "Termin",     "WV",         "ProtoZ",     "Maklerauf",
             "Nation",     "EheTitel",   "Ehegatte",   "EheGebDat",  "Mit_vers",   "Kind1",
             "Kind1Geb",   "Kind1gesch", "Ki1_BNr",    "Ki1_BStat1", "Ki1_BStat2", "Kind2",
             "Kind2Geb",   "Kind2gesch", "Ki2_BNr",    "Ki2_BStat1", "Ki2_BStat2", "Kind3",
             "Kind3Geb",   "Kind3gesch", "Ki3_BNr",    "Ki3_BStat1", "Ki3_BStat2", "BBerufNr",
             "BBStatus1",  "BBStatus2",  "BBeruf",     "BGeschaeft", "BGAnspr",    "BGPLZ",
             "BGStrasse",  "BGOrt",      "BEinkommen", "BBruttoEK",  "BNettoEK",   "BAnzG",
             "BSonstEK",   "BGTel",      "BGFax",      "BKtonr",     "BBlz",       "BBank",
             "BKInh",      "BGKtonr",    "BGBlz",      "BGBank",     "BGKInh",     "StAnrede",
             "StTitel",    "StVname",    "StNname",    "StStrasse",  "StLand",     "StPLZ",
             "StOrt",      "StTel1",     "StTel2",     "StFax",      "StKlasse",   "StKiSt",
             "StEinkSt",   "StFrei",     "St10e",      "Vermittnr",  "Betreunr",   "Rechtsform",
             "HRnr",       "Mitarbzahl", "GrJahr",     "MAFest",     "MAFrei",     "Umsatz",
             "BGewinn",    "BetrMail",   "BGMail",     "StEMail",    "MABeginn",   "MAEnde",
             "Internet",   "Kontakt",    "WirtBrief",  "SCard",      "Verein",     "Verband",
             "Hobby",      "FaV",        "FaVWert",    "Innung",     "EAmt",       "EKKat",
             "EheVerein",  "EheVerband", "EheHobby",   "EheFaV",     "EheFaVWert", "EheInnung",
             "EheEAmt",    "EheEKKat",   "K1Verein",   "K1Verband",  "K1Hobby",    "K1FaV",
             "K1FaVWert",  "K2Verein",   "K2Verband",  "K2Hobby",    "K2FaV",      "K2FaVWert",
             "K3Verein",   "K3Verband",  "K3Hobby",    "K3FaV",      "K3FaVWert",  "Kind4",
             "Kind4NName", "Kind4Geb",   "Kind4gesch", "Ki4_BNr",    "Ki4_BStat1", "Ki4_BStat2",
             "K4Verein",   "K4Verband",  "K4Hobby",    "K4FaV",      "K4FaVWert",  "Kind5",
             "Kind5NName", "Kind5Geb",   "Kind5gesch", "Ki5_BNr",    "Ki5_BStat1", "Ki5_BStat2",
             "K5Verein",   "K5Verband",  "K5Hobby",    "K5FaV",      "K5FaVWert",  "ImmoSelbst",
             "ImmoVerm",   "ImmoZVerk",  "ImmoZVerm",  "Werbemail"}),
        .fixedRecords =
            {
                {{{"Sp_bez", "Anschrift"},
                  {"Adressnr", "1 6 11"},
                  {"Anrede", "111 21"},
                  {"Titel", "125 31"},
                  {"Vname", "130 41"},
                  {"Nname", "130 51"},
                  {"Strasse", "130 61"},
                  {"PLZ", "1 5 71"},
                  {"Ort", "130 81"}}},
                {{{"Sp_bez", "Telefon"},
                  {"Adressnr", "1 6 11"},
                  {"Nname", "130 21"},
                  {"Vname", "130 31"},
                  {"TelefonA", "120 41"},
                  {"TelefonB", "120 51"},
                  {"Fax", "120 61"},
                  {"TelefonD", "130 71"}}},
                {{{"Sp_bez", "Geburtstage"},
                  {"Adressnr", "1 6 11"},
                  {"Nname", "130 21"},
                  {"Vname", "130 31"},
                  {"GebDat", "110 41"},
                  {"Ehegatte", "130 51"},
                  {"EheGebDat", "110 61"}}},
                {{{"Sp_bez", "Betreuung"},
                  {"Adressnr", "1 6 11"},
                  {"Nname", "130 21"},
                  {"Vname", "130 31"},
                  {"Kennz", "1 1 41"},
                  {"Vermittnr", "110 51"},
                  {"Betreunr", "112 61"},
                  {"Datum1", "110 71"}}},
            },
        .columnsOf = "Adressen.dbf",
    });

    // Column sets of the claims lists; SchadKFZ stands before Schadenart here.
    tables.push_back({
        .fileName = "SpaltenS.dbf",
        .builder = "SPALTENSDBF",
        .backupName = "SpaltS1.dbf",
        .fields = layoutFields(
            {"Adressnr",   "Nname",      "GebDat",     "V_Nr",       "Verssparte", "Gesell",
             "VersNr",     "Person",     "Vertrag",    "SchadZahl",  "SchadKFZ",   "Schadenart",
             "Schadennr",  "erledigt",   "InterneNr",  "zustaendig", "Schadentag", "Schadenzei",
             "von",        "gemeldet",   "per",        "von2",       "gemeldet2",  "Meldung",
             "Schaden",    "Meldung1",   "Schaden1",   "Meldung2",   "Schaden2",   "Meldung3",
             "Schaden3",   "Meldung4",   "Schaden4",   "GesSchaden", "Zahltext1",  "Regu_datum",
             "ReguBetrag", "Zahltext2",  "ReguDatu2",  "ReguBetr2",  "Zahltext3",  "ReguDatu3",
             "ReguBetr3",  "Zahltext4",  "ReguDatu4",  "ReguBetr4",  "GesReguBet", "Differenz",
             "MwSt_antei", "ZahlAn1",    "ZahlAn2",    "ZahlAn3",    "ZahlAn4",    "SBVerrDat",
             "SBVerrBetr", "Unterlagen", "Schadenort", "Anspruchst", "Verursache", "Hergang",
             "Notizen",    "angelegt",   "geaendert",  "SAnrede",    "SZeile1",    "SZeile2",
             "SStrasse",   "SLand",      "SPLZ",       "SOrt",       "STel1",      "STel2",
             "SFax",       "SAktZeich",  "PAnrede",    "PZeile1",    "PZeile2",    "PStrasse",
             "PLand",      "PPLZ",       "POrt",       "PTel1",      "PTel2",      "PFax",
             "PAktZeich",  "Waehrung"}),
        .fixedRecords = claimSets(),
        .columnsOf = "Schaden.dbf",
    });

    // Column sets of the printed broker list (records 1-4).
    tables.push_back({
        .fileName = "SpaltenV.dbf",
        .builder = "SPALTENVDBF",
        .backupName = "SpaltV1.dbf",
        .fields = layoutFields(
            {"VermittNr", "Betreunr", "Anrede",   "Titel",  "Vname",  "Nname",    "GebDat",
             "Fmst",      "Strasse",  "Land",     "PLZ",    "Ort",    "TelefonA", "TelefonB",
             "TelefonC",  "TelefonD", "Internet", "Fax",    "Beginn", "Ende",     "WV",
             "WVGrund",   "komplett", "Kontonr",  "Blz",    "Bank",   "Memo",     "angelegt",
             "geaendert", "VermURL",  "VArt",     "AbwInh", "PW"}),
        .fixedRecords =
            {
                {{{"Sp_bez", "Anschrift"},
                  {"VermittNr", "110 11"},
                  {"Anrede", "1 5 21"},
                  {"Titel", "125 31"},
                  {"Vname", "130 41"},
                  {"Nname", "130 51"},
                  {"Strasse", "130 61"},
                  {"PLZ", "1 5 71"},
                  {"Ort", "130 81"}}},
                {{{"Sp_bez", "Telefon"},
                  {"VermittNr", "110 11"},
                  {"Nname", "130 21"},
                  {"Vname", "130 31"},
                  {"TelefonA", "120 41"},
                  {"TelefonB", "120 51"},
                  {"Fax", "120 61"},
                  {"Internet", "120 71"}}},
                {{{"Sp_bez", "Vertrag"},
                  {"VermittNr", "110 11"},
                  {"Betreunr", "112 21"},
                  {"Nname", "130 31"},
                  {"Vname", "130 41"},
                  {"VArt", "130 51"},
                  {"Beginn", "110 61"},
                  {"Ende", "110 71"}}},
                {{{"Sp_bez", "Bankverbindung"},
                  {"VermittNr", "110 11"},
                  {"Nname", "130 21"},
                  {"Vname", "130 31"},
                  {"Kontonr", "110 41"},
                  {"Blz", "110 51"},
                  {"Bank", "130 61"},
                  {"AbwInh", "130 71"}}},
            },
        .columnsOf = "Vermitt.dbf",
    });

    // Column sets of the document list pages of a customer, an insurer and a broker.
    tables.push_back({
        .fileName = "SpaltenD.dbf",
        .builder = "SPALTENDDBF",
        .backupName = "SpaltD1.dbf",
        .fields = layoutFields({"DokNr", "DUrsprung", "Adressnr", "Kunde", "Gesell", "VermittNr",
                                "Vermittler", "Verssparte", "VersandArt", "Datum", "DokName",
                                "DokTitel", "AnzSeiten", "UserKurz", "Ablage", "WVDatum"}),
        .fixedRecords =
            {
                {{{"Sp_bez", "Kunde"},
                  {"DokNr", "1 5 13"},
                  {"Datum", "110 21"},
                  {"DokTitel", "130 31"},
                  {"Verssparte", "121 41"},
                  {"Gesell", "115 51"},
                  {"VersandArt", "125 61"},
                  {"WVDatum", "110 71"}}},
                {{{"Sp_bez", "Gesellschaft"},
                  {"DokNr", "1 5 13"},
                  {"Datum", "110 21"},
                  {"DokTitel", "130 31"},
                  {"Kunde", "130 41"},
                  {"Verssparte", "121 51"},
                  {"VersandArt", "125 61"},
                  {"WVDatum", "110 71"}}},
                {{{"Sp_bez", "Vermittler"},
                  {"DokNr", "1 5 13"},
                  {"Datum", "110 21"},
                  {"DokTitel", "130 31"},
                  {"Kunde", "130 41"},
                  {"Gesell", "115 51"},
                  {"VersandArt", "125 61"},
                  {"WVDatum", "110 71"}}},
            },
        .columnsOf = "DokVW.dbf",
    });
    // Together the tables carry 24 + 4 + 8 + 4 + 3 = 43 sets. The inline records obey the same
    // rule as the helpers: their order is their record number, so in SpaltenD.dbf customer,
    // insurer and broker must stay records 1, 2 and 3.
    return tables;
}

}  // namespace schema::detail
