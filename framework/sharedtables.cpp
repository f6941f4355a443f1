// The declarations of the tables both programs open, each written once.

#include "framework/sharedtables.h"

namespace schema {

// Builds the declarations of five DBF tables as plain values: file names, fields, index keys and,
// for one table, a seed record. Two helpers put shared fields around a table's own:
// withContractHead in front, withChangeStamps behind. The two functions at the end group the
// results by the program that opens the other's tables. Nothing is opened or written here, and no
// state is kept, so the functions can be called in any order. A field entry gives name, type,
// width, decimals and, in some tables, a label.
std::vector<FieldDecl> withChangeStamps(std::vector<FieldDecl> fields) {
    // The stamps go behind the table's own fields, so a field added to such a table moves these
    // four back. In ProvSV.dbf the own fields take positions 1 to 6 and the stamps 7 to 10.
    fields.push_back({"UNameNeu", 'C', 15, 0});
    fields.push_back({"UDatumNeu", 'D', 8, 0});
    fields.push_back({"UNameAend", 'C', 15, 0});
    fields.push_back({"UDatumAend", 'D', 8, 0});
    return fields;
}

// The seven fields that open a contract record, in file order. Their widths add up to 96 bytes, so
// after the DBF delete flag the eighth field, Schaden, starts at byte 97 counted from 0. A change
// of width or order here shifts what follows in each table built on this head.
std::vector<FieldDecl> contractHeadFields() {
    return {
        {"Adressnr", 'C', 6, 0, "Kunden-Nr."},   // 1
        {"Nname", 'C', 15, 0, "Name"},           // 2
        {"GebDat", 'D', 8, 0, "Geb.-Datum"},     // 3
        {"V_Nr", 'N', 6, 0, "Vertrag-Nr."},      // 4
        {"Verssparte", 'C', 21, 0, "Sparte"},    // 5
        {"Gesell", 'C', 15, 0, "Gesellschaft"},  // 6
        {"VersNr", 'C', 25, 0, "Vertrags-Nr."},  // 7
    };
}

namespace {

std::vector<FieldDecl> withContractHead(std::vector<FieldDecl> own) {
    std::vector<FieldDecl> fields = contractHeadFields();
    // Appended behind the head, which is why the numbers beside the contract's own fields begin at
    // 8.
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

}  // namespace

// The widest table here: 7 head fields and 73 of its own make 80. A numeric width includes the
// decimal point and a minus sign, so Netto (9, 2) ranges from -99999.99 to 999999.99. The
// percentages differ: Nachpro1 (5, 2) ends at 99.99, Zupro1 (6, 2) at 999.99. DBF field names hold
// at most 10 characters, and several here, such as Ort_S_FZKz, already use them all.
TableDecl contractTableDecl() {
    // The first part of an index key decides what lies together: Vertrag.ntx keeps a customer's
    // contracts side by side, Vertrag3.ntx an insurer's by line of business, Vertrag7.ntx an
    // insurer's by customer. Joined keys rely on the fixed field widths; Vertrag2.ntx is 21 + 6 =
    // 27 characters long. DToS turns a date into year, month, day, so "20011231" sorts before
    // "20020101" and blank dates come first. Versnr and DTos are spelled otherwise than the field
    // and the function elsewhere, so names must be matched without regard to case.
    return {
        .fileName = "Vertrag.dbf",
        .builder = "VERTRAGDBF",
        .backupName = "Vertrag1.dbf",
        .memoBackup = true,
        .fields = withContractHead({
            {"Schaden", 'N', 2, 0, "Schäden offen"},              // 8
            {"Beginn", 'D', 8, 0, "Beginn"},                      // 9
            {"Laufzeit", 'C', 8, 0, "Laufzeit"},                  // 10
            {"Ende", 'D', 8, 0, "Ende"},                          // 11
            {"Gekuendigt", 'L', 1, 0, "gekündigt"},               // 12
            {"KueGrund", 'C', 30, 0, "Kündigungsgrund"},          // 13
            {"KuendZum", 'D', 8, 0, "gekündigt zum"},             // 14
            {"KuendSchr", 'L', 1, 0, "Kündigung gedruckt"},       // 15
            {"KueFrist", 'N', 2, 0, "Kündigungsfrist"},           // 16
            {"Ort_S_FZKz", 'C', 40, 0, "Ort/Sache - FZ/Kennz."},  // 17
            {"Person", 'C', 16, 0, "versicherte Person"},         // 18
            {"NettoDat", 'D', 8, 0, "Netto per"},                 // 19
            {"Netto", 'N', 9, 2, "Nettozahlbeitrag"},             // 20
            {"JahrNetto", 'N', 13, 2, "Jahresnetto"},             // 21
            {"Ratenpro", 'N', 5, 2, "Ratenzuschlag %"},           // 22
            {"Ratenzu", 'N', 9, 2, "Ratenzuschlag"},              // 23
            {"Nachpro1", 'N', 5, 2, "Nachlass 1 %"},              // 24
            {"Nachtext1", 'C', 22, 0, "Nachlass 1"},              // 25
            {"Nachlass1", 'N', 9, 2, "Nachlass 1 Betrag"},        // 26
            {"Nachpro2", 'N', 5, 2, "Nachlass 2 %"},              // 27
            {"Nachtext2", 'C', 22, 0, "Nachlass 2"},              // 28
            {"Nachlass2", 'N', 9, 2, "Nachlass 2 Betrag"},        // 29
            {"Nachpro3", 'N', 5, 2, "Nachlass 3 %"},              // 30
            {"Nachtext3", 'C', 22, 0, "Nachlass 3"},              // 31
            {"Nachlass3", 'N', 9, 2, "Nachlass 3 Betrag"},        // 32
            {"Nachlasssu", 'N', 9, 2, "Nachlässe"},               // 33
            {"Zupro1", 'N', 6, 2, "Zuschlag 1 %"},                // 34
            {"Zutext1", 'C', 21, 0, "Zuschlag 1"},                // 35
            {"Zuschlag1", 'N', 9, 2, "Zuschlag 1 Betrag"},        // 36
            {"Zupro2", 'N', 6, 2, "Zuschlag 2 %"},                // 37
            {"Zutext2", 'C', 21, 0, "Zuschlag 2"},                // 38
            {"Zuschlag2", 'N', 9, 2, "Zuschlag 2 Betrag"},        // 39
            {"Zuschlagsu", 'N', 9, 2, "Zuschläge"},               // 40
            {"Gebuehr", 'N', 6, 2, "Gebühr"},                     // 41
            {"VSteuer", 'N', 5, 2, "Vers.-Steuer %"},             // 42
            {"VSteuerDM", 'N', 12, 2, "Vers.-Steuer"},            // 43
            {"Beitrag", 'N', 13, 2, "Beitrag"},                   // 44
            {"Rueckstand", 'N', 9, 2, "Rückstand"},               // 45
            {"RueckDat", 'D', 8, 0, "Rückstand vom"},             // 46
            {"Zahlweise", 'C', 14, 0, "Zahlweise"},               // 47
            {"Zahlart", 'C', 12, 0, "Zahlart"},                   // 48
            {"KontoPG", 'C', 6, 0, "Konto"},                      // 49
            {"VRStatus", 'C', 18, 0, "VR-Status"},                // 50
            {"VRpro", 'N', 3, 0, "VR-Anteil %"},                  // 51
            {"Vertrag", 'C', 18, 0, "Vertrag"},                   // 52
            {"Risikonr", 'C', 5, 0, "Risikoschlüssel"},           // 53
            {"Risikobez", 'C', 45, 0, "Risiko"},                  // 54
            {"Vermittler", 'C', 15, 0, "Vermittler"},             // 55
            {"Notizen", 'M', 10, 0, "Notizen"},                   // 56
            {"Feld1", 'C', 35, 0, "Feld 1"},                      // 57
            {"Feld2", 'C', 35, 0, "Feld 2"},                      // 58
            {"Feld3", 'C', 35, 0, "Feld 3"},                      // 59
            {"Feld4", 'C', 35, 0, "Feld 4"},                      // 60
            {"Inkasso", 'C', 10, 0, "Inkasso"},                   // 61
            {"DatAntrag", 'D', 8, 0, "Antrag"},                   // 62
            {"DatFrist", 'D', 8, 0, "Frist"},                     // 63
            {"DatHaupt", 'D', 8, 0, "Hauptfälligkeit"},           // 64
            {"DatNaechst", 'D', 8, 0, "Nächste Fälligkeit"},      // 65
            {"VorlDeckAm", 'D', 8, 0, "Vorl. Deckung am"},        // 66
            {"VorlDeckV", 'D', 8, 0, "Vorl. Deckung vom"},        // 67
            {"VorlDeckB", 'D', 8, 0, "Vorl. Deckung bis"},        // 68
            {"angelegt", 'D', 8, 0, "Angelegt"},                  // 69
            {"geaendert", 'D', 8, 0, "Geändert"},                 // 70
            {"AbgGrund", 'C', 60, 0, "Abgangsgrund"},             // 71
            {"SBTMV", 'N', 10, 2, "Selbstbeteiligung"},           // 72
            {"VtgVerl", 'L', 1, 0, "Verlängerung"},               // 73
            {"GesSchaden", 'N', 2, 0, "Schäden"},                 // 74
            {"ErfNetto", 'L', 1, 0, "Netto erfasst"},             // 75
            {"Waehrung", 'C', 3, 0, "Währung"},                   // 76
            {"ProvStatus", 'C', 20, 0, "Vermittlerprovision"},    // 77
            {"BewSumme", 'N', 10, 2, "Bewertungssumme"},          // 78
            {"StoReserve", 'N', 10, 2, "Stornoreserve"},          // 79
            {"Tarifbez", 'C', 30, 0, "Tarif"},                    // 80
        }),
        .indexes =
            {
                {"Vertrag.ntx", "Adressnr+Nname+Verssparte+Gesell"},
                {"Vertrag2.ntx", "Verssparte+Adressnr"},
                {"Vertrag3.ntx", "Gesell+Verssparte+Adressnr"},
                {"Vertrag4.ntx", "Vermittler+Gesell+Adressnr"},
                {"Vertrag5.ntx", "Versnr+Gesell+Adressnr"},
                {"Vertrag6.ntx", "Ort_S_FZKz"},
                {"Vertrag7.ntx", "Gesell+Adressnr"},
                {"Vertrag8.ntx", "DToS(VorlDeckB)"},
                {"Vertrag9.ntx", "DTos(Ende)"},
            },
        .packBothModes = true,
        .specialStep =
            "migration VERTRAGWAEHRUNGFUELLEN (no caller) writes \"DEM\" into a "
            "Waehrung shorter than three characters",
    };
}

// VermittNr is a character field, so Vermitt.ntx sorts it as text: "99999" comes after "100001".
// Vermitt3.ntx is built on the name in capitals, and a search value must be put in capitals as
// well. Like the contract table, this one has a memo field and sets memoBackup; the three
// commission tables have neither.
TableDecl brokerTableDecl() {
    // The seed names its fields instead of relying on their position, so reordering the list above
    // leaves it intact, but renaming a field must be followed there. Its values have to fit the
    // widths: the PLZ fills its 5 characters exactly.
    return {
        .fileName = "Vermitt.dbf",
        .builder = "VERMITTDBF",
        .backupName = "Vermitt1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"VermittNr", 'C', 10, 0, "Vermittler-Nr."},        // 1
                {"Betreunr", 'C', 12, 0, "Betreuer-Nr."},           // 2
                {"Anrede", 'C', 5, 0, "Anrede"},                    // 3
                {"Titel", 'C', 25, 0, "Titel"},                     // 4
                {"Vname", 'C', 30, 0, "Vorname"},                   // 5
                {"Nname", 'C', 35, 0, "Nachname"},                  // 6
                {"GebDat", 'D', 8, 0, "Geb.-Datum"},                // 7
                {"Fmst", 'C', 5, 0, "Familienstand"},               // 8
                {"Strasse", 'C', 35, 0, "Straße"},                  // 9
                {"Land", 'C', 3, 0, "Land"},                        // 10
                {"PLZ", 'C', 5, 0, "PLZ"},                          // 11
                {"Ort", 'C', 30, 0, "Ort"},                         // 12
                {"TelefonA", 'C', 20, 0, "Telefon A"},              // 13
                {"TelefonB", 'C', 20, 0, "Telefon B"},              // 14
                {"TelefonC", 'C', 20, 0, "Telefon C"},              // 15
                {"TelefonD", 'C', 20, 0, "Telefon D"},              // 16
                {"Internet", 'C', 20, 0, "Internet"},               // 17
                {"VermEMail1", 'C', 50, 0, "E-Mail"},               // 18
                {"Fax", 'C', 20, 0, "Fax"},                         // 19
                {"Beginn", 'D', 8, 0, "Beginn"},                    // 20
                {"Ende", 'D', 8, 0, "Ende"},                        // 21
                {"WV", 'D', 8, 0, "Wiedervorlage"},                 // 22
                {"WVGrund", 'C', 30, 0, "Wiedervorlage Grund"},     // 23
                {"komplett", 'L', 1, 0, "Unterlagen vollständig"},  // 24
                {"Kontonr", 'C', 10, 0, "Konto-Nr."},               // 25
                {"Blz", 'C', 10, 0, "BLZ"},                         // 26
                {"Bank", 'C', 40, 0, "Bank"},                       // 27
                {"Memo", 'M', 10, 0, "Notizen"},                    // 28
                {"angelegt", 'D', 8, 0, "Angelegt"},                // 29
                {"geaendert", 'D', 8, 0, "Geändert"},               // 30
                {"VermURL", 'C', 50, 0, "Internetadresse"},         // 31
                {"VArt", 'C', 50, 0, "Vertragsart"},                // 32
                {"AbwInh", 'C', 50, 0, "abw. Kontoinhaber"},        // 33
                {"PW", 'C', 20, 0, "Passwort"},                     // 34
                {"Finanzamt", 'C', 50, 0, "Finanzamt"},             // 35
                {"Steuernr", 'C', 25, 0, "Steuernummer"},           // 36
            },
        .indexes =
            {
                {"Vermitt.ntx", "Vermittnr"},
                {"Vermitt2.ntx", "BetreuNr"},
                {"Vermitt3.ntx", "upper(NName)"},
            },
        .specialStep = "seed record (the sample broker) when the table is empty after the append",
        .seed = {{{"VermittNr", "100001"},
                  {"Anrede", "Herr"},
                  {"Vname", "Jonas"},
                  {"Nname", "Probemann"},
                  {"Strasse", "Ahornweg 3"},
                  {"PLZ", "54321"},
                  {"Ort", "Lindental"}}},
    };
}

// Vermittler is 15 characters wide here, as in the contract, allocation and settlement tables, so
// a value fits all four alike. The index here is on capitals, whereas TabProA1.ntx takes the field
// as typed: "Meier" and "MEIER" share a key in this table but not in that one.
TableDecl brokerAgreementTableDecl() {
    // Designated initialisers must follow the order of TableDecl's members; those left out, here
    // memoBackup and seed among others, keep their defaults.
    return {
        .fileName = "ProvSV.dbf",
        .builder = "STAMMPROVVERMITTLER",
        .backupName = "ProvSV1.dbf",
        .fields = withChangeStamps({
            {"Vermittler", 'C', 15, 0},
            {"Provision", 'L', 1, 0},
            {"Schema", 'C', 8, 0},
            {"StornoRes", 'N', 5, 2},
            {"StornoMax", 'N', 8, 2},
            {"StornoKto", 'N', 8, 2},
        }),
        .indexes = {{"ProvSV_1.ntx", "Upper(Vermittler)"}},
    };
}

// The 20 fields from Adressnr to StoReserve have the types and widths of the same fields in
// Vertrag.dbf, so contract values fit without being cut. They are written out again because the
// contract head also holds GebDat, which this table lacks. Widening one of them in the contract
// table means widening it here too.
TableDecl allocationTableDecl() {
    return {
        .fileName = "TabProZ.dbf",
        .builder = "TABPROVZUGEORDNET",
        .backupName = "TabProZ1.dbf",
        .fields = withChangeStamps({
            {"AbrechID", 'N', 7, 0},    {"VRecord", 'N', 7, 0},     {"BelegID", 'N', 7, 0},
            {"Adressnr", 'C', 6, 0},    {"Nname", 'C', 15, 0},      {"V_Nr", 'N', 6, 0},
            {"Verssparte", 'C', 21, 0}, {"Gesell", 'C', 15, 0},     {"VersNr", 'C', 25, 0},
            {"Beginn", 'D', 8, 0},      {"Ende", 'D', 8, 0},        {"Zahlweise", 'C', 14, 0},
            {"Netto", 'N', 9, 2},       {"JahrNetto", 'N', 13, 2},  {"Beitrag", 'N', 13, 2},
            {"Vertrag", 'C', 18, 0},    {"Risikonr", 'C', 5, 0},    {"Risikobez", 'C', 45, 0},
            {"Vermittler", 'C', 15, 0}, {"Waehrung", 'C', 3, 0},    {"ProvStatus", 'C', 20, 0},
            {"BewSumme", 'N', 10, 2},   {"StoReserve", 'N', 10, 2}, {"AGProvP", 'N', 9, 3},
            {"AGProvW", 'N', 12, 2},    {"VProvP", 'N', 9, 3},      {"VProvW", 'N', 12, 2},
            {"VStoRes", 'N', 12, 2},    {"Zahlung", 'L', 1, 0},     {"ProvEin", 'L', 1, 0},
            {"Auszahl", 'N', 12, 2},
        }),
        .indexes = {{"TabProZ1.ntx", "VRecord"},
                    {"TabProZ2.ntx", "BelegID"},
                    {"TabProZ3.ntx", "AbrechID"}},
    };
}

// AbrechID is seven digits wide here and in TabProZ.dbf and indexed in both, so a settlement and
// its allocations can be found from either side; XAbrechID has the same width. VProvW, VStoRes and
// Auszahl also match the allocation table at (12, 2), which allows up to 999999999.99 but, with
// the minus sign, only down to -99999999.99.
TableDecl settlementTableDecl() {
    return {
        .fileName = "TabProA.dbf",
        .builder = "TABPROVABRECHNUNG",
        .backupName = "TabProA1.dbf",
        .fields = withChangeStamps({
            {"AbrechID", 'N', 7, 0},
            {"AbrNummer", 'N', 7, 0},
            {"AbrDatum", 'D', 8, 0},
            {"Vermittler", 'C', 15, 0},
            {"VProvW", 'N', 12, 2},
            {"VStoRes", 'N', 12, 2},
            {"Auszahl", 'N', 12, 2},
            {"Schluessel", 'C', 22, 0},
            {"XAbrechID", 'N', 7, 0},
            // The broker's reserve balance after this settlement (ProvSV.dbf's width), printed
            // again by a reprint; blank in settlements booked before it was kept.
            {"StornoKto", 'N', 8, 2},
        }),
        .indexes = {{"TabProA1.ntx", "Vermittler"},
                    {"TabProA2.ntx", "AbrechID"},
                    {"TabProA3.ntx", "Schluessel"},
                    {"TabProA4.ntx", "XAbrechID"}},
    };
}

// The lists are built anew on each call and belong to the caller, who may change them without
// touching a later call's result.
std::vector<TableDecl> mainTablesTheCommissionProgramOpens() {
    return {contractTableDecl(), brokerTableDecl()};
}

// Change stamps are found in these three tables and not in the two above, whose angelegt and
// geaendert hold dates without a user name.
std::vector<TableDecl> commissionTablesTheMainProgramOpens() {
    return {brokerAgreementTableDecl(), allocationTableDecl(), settlementTableDecl()};
}

}  // namespace schema
