// The declarations of the tables both programs open, each written once.

#include "framework/sharedtables.h"

namespace schema {

std::vector<FieldDecl> withChangeStamps(std::vector<FieldDecl> fields) {
    fields.push_back({"UNameNeu", 'C', 15, 0});
    fields.push_back({"UDatumNeu", 'D', 8, 0});
    fields.push_back({"UNameAend", 'C', 15, 0});
    fields.push_back({"UDatumAend", 'D', 8, 0});
    return fields;
}

TableDecl contractTableDecl() {
    return {
        .fileName = "Vertrag.dbf",
        .builder = "VERTRAGDBF",
        .backupName = "Vertrag1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Schaden", 'N', 2, 0},      // 8
                {"Beginn", 'D', 8, 0},       // 9
                {"Laufzeit", 'C', 8, 0},     // 10
                {"Ende", 'D', 8, 0},         // 11
                {"Gekuendigt", 'L', 1, 0},   // 12
                {"KueGrund", 'C', 30, 0},    // 13
                {"KuendZum", 'D', 8, 0},     // 14
                {"KuendSchr", 'L', 1, 0},    // 15
                {"KueFrist", 'N', 2, 0},     // 16
                {"Ort_S_FZKz", 'C', 40, 0},  // 17
                {"Person", 'C', 16, 0},      // 18
                {"NettoDat", 'D', 8, 0},     // 19
                {"Netto", 'N', 9, 2},        // 20
                {"JahrNetto", 'N', 13, 2},   // 21
                {"Ratenpro", 'N', 5, 2},     // 22
                {"Ratenzu", 'N', 9, 2},      // 23
                {"Nachpro1", 'N', 5, 2},     // 24
                {"Nachtext1", 'C', 22, 0},   // 25
                {"Nachlass1", 'N', 9, 2},    // 26
                {"Nachpro2", 'N', 5, 2},     // 27
                {"Nachtext2", 'C', 22, 0},   // 28
                {"Nachlass2", 'N', 9, 2},    // 29
                {"Nachpro3", 'N', 5, 2},     // 30
                {"Nachtext3", 'C', 22, 0},   // 31
                {"Nachlass3", 'N', 9, 2},    // 32
                {"Nachlasssu", 'N', 9, 2},   // 33
                {"Zupro1", 'N', 6, 2},       // 34
                {"Zutext1", 'C', 21, 0},     // 35
                {"Zuschlag1", 'N', 9, 2},    // 36
                {"Zupro2", 'N', 6, 2},       // 37
                {"Zutext2", 'C', 21, 0},     // 38
                {"Zuschlag2", 'N', 9, 2},    // 39
                {"Zuschlagsu", 'N', 9, 2},   // 40
                {"Gebuehr", 'N', 6, 2},      // 41
                {"VSteuer", 'N', 5, 2},      // 42
                {"VSteuerDM", 'N', 12, 2},   // 43
                {"Beitrag", 'N', 13, 2},     // 44
                {"Rueckstand", 'N', 9, 2},   // 45
                {"RueckDat", 'D', 8, 0},     // 46
                {"Zahlweise", 'C', 14, 0},   // 47
                {"Zahlart", 'C', 12, 0},     // 48
                {"KontoPG", 'C', 6, 0},      // 49
                {"VRStatus", 'C', 18, 0},    // 50
                {"VRpro", 'N', 3, 0},        // 51
                {"Vertrag", 'C', 18, 0},     // 52
                {"Risikonr", 'C', 5, 0},     // 53
                {"Risikobez", 'C', 45, 0},   // 54
                {"Vermittler", 'C', 15, 0},  // 55
                {"Notizen", 'M', 10, 0},     // 56
                {"Feld1", 'C', 35, 0},       // 57
                {"Feld2", 'C', 35, 0},       // 58
                {"Feld3", 'C', 35, 0},       // 59
                {"Feld4", 'C', 35, 0},       // 60
                {"Inkasso", 'C', 10, 0},     // 61
                {"DatAntrag", 'D', 8, 0},    // 62
                {"DatFrist", 'D', 8, 0},     // 63
                {"DatHaupt", 'D', 8, 0},     // 64
                {"DatNaechst", 'D', 8, 0},   // 65
                {"VorlDeckAm", 'D', 8, 0},   // 66
                {"VorlDeckV", 'D', 8, 0},    // 67
                {"VorlDeckB", 'D', 8, 0},    // 68
                {"angelegt", 'D', 8, 0},     // 69
                {"geaendert", 'D', 8, 0},    // 70
                {"AbgGrund", 'C', 60, 0},    // 71
                {"SBTMV", 'N', 10, 2},       // 72
                {"VtgVerl", 'L', 1, 0},      // 73
                {"GesSchaden", 'N', 2, 0},   // 74
                {"ErfNetto", 'L', 1, 0},     // 75
                {"Waehrung", 'C', 3, 0},     // 76
                {"ProvStatus", 'C', 20, 0},  // 77
                {"BewSumme", 'N', 10, 2},    // 78
                {"StoReserve", 'N', 10, 2},  // 79
                {"Tarifbez", 'C', 30, 0},    // 80
            },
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

TableDecl brokerTableDecl() {
    return {
        .fileName = "Vermitt.dbf",
        .builder = "VERMITTDBF",
        .backupName = "Vermitt1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"VermittNr", 'C', 10, 0},   // 1
                {"Betreunr", 'C', 12, 0},    // 2
                {"Anrede", 'C', 5, 0},       // 3
                {"Titel", 'C', 25, 0},       // 4
                {"Vname", 'C', 30, 0},       // 5
                {"Nname", 'C', 35, 0},       // 6
                {"GebDat", 'D', 8, 0},       // 7
                {"Fmst", 'C', 5, 0},         // 8
                {"Strasse", 'C', 35, 0},     // 9
                {"Land", 'C', 3, 0},         // 10
                {"PLZ", 'C', 5, 0},          // 11
                {"Ort", 'C', 30, 0},         // 12
                {"TelefonA", 'C', 20, 0},    // 13
                {"TelefonB", 'C', 20, 0},    // 14
                {"TelefonC", 'C', 20, 0},    // 15
                {"TelefonD", 'C', 20, 0},    // 16
                {"Internet", 'C', 20, 0},    // 17
                {"VermEMail1", 'C', 50, 0},  // 18
                {"Fax", 'C', 20, 0},         // 19
                {"Beginn", 'D', 8, 0},       // 20
                {"Ende", 'D', 8, 0},         // 21
                {"WV", 'D', 8, 0},           // 22
                {"WVGrund", 'C', 30, 0},     // 23
                {"komplett", 'L', 1, 0},     // 24
                {"Kontonr", 'C', 10, 0},     // 25
                {"Blz", 'C', 10, 0},         // 26
                {"Bank", 'C', 40, 0},        // 27
                {"Memo", 'M', 10, 0},        // 28
                {"angelegt", 'D', 8, 0},     // 29
                {"geaendert", 'D', 8, 0},    // 30
                {"VermURL", 'C', 50, 0},     // 31
                {"VArt", 'C', 50, 0},        // 32
                {"AbwInh", 'C', 50, 0},      // 33
                {"PW", 'C', 20, 0},          // 34
                {"Finanzamt", 'C', 50, 0},   // 35
                {"Steuernr", 'C', 25, 0},    // 36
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

TableDecl brokerAgreementTableDecl() {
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

std::vector<TableDecl> mainTablesTheCommissionProgramOpens() {
    return {contractTableDecl(), brokerTableDecl()};
}

std::vector<TableDecl> commissionTablesTheMainProgramOpens() {
    return {brokerAgreementTableDecl(), allocationTableDecl(), settlementTableDecl()};
}

}  // namespace schema
