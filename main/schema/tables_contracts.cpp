// Contract tables.

#include "main/schema/tablegroups.h"

namespace schema::detail {

// Describes the contract table and five tables around it as data, without opening or creating a
// file. Each block fills one TableDecl and appends it, so the order of the blocks is the order in
// which the caller receives the tables. The blocks do not refer to each other in code; they are
// tied only by columns of the same name, type and width, such as Verssparte, Risikonr and
// Risikobez. Options are set just where a table differs: memoBackup and packBothModes for
// Vertrag.dbf, deleteFirst for Risiko2.dbf. Whoever changes a shared column has to change it in
// each block that has it.
std::vector<TableDecl> contractTables() {
    // An index key made with + needs character columns, which is why V_Nr, a number, appears in no
    // key. The parts keep their full width: Adressnr+Nname+Verssparte+Gesell is 6 + 15 + 21 + 15 =
    // 57 characters, and a search can use the leading parts alone, so the same columns appear in
    // several orders. DToS turns a date into year, month and day, for example 20240315, so that
    // the text order of Vertrag8.ntx and Vertrag9.ntx is also the date order. Column names ignore
    // case in the expression language, so Versnr in a key means the column VersNr.
    std::vector<TableDecl> tables;
    // Six is the number of push_back blocks below; a seventh table would still be stored, but the
    // vector would have to grow and relocate its entries. Widths of numbers count the decimal
    // point: N 5,2, as in Nachpro1 or VSteuer, ends at 99.99 and cannot hold 100.00, while N 6,2,
    // as in Zupro1, goes up to 999.99. N 9,2, as in Netto, ends at 999999.99. Vertrag.dbf and
    // Vertragb.dbf declare Netto alike, so a value that fits one fits the other.
    tables.reserve(6);

    // Insurance contracts, the central table of contract management.
    tables.push_back({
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
        .specialStep = "migration VERTRAGWAEHRUNGFUELLEN (no caller) writes \"DEM\" into a "
                       "Waehrung shorter than three characters",
    });

    // Saved yearly net premiums per line, insurer and risk key.
    tables.push_back({
        .fileName = "Vertragb.dbf",
        .builder = "VERTRAGBDBF",
        .backupName = "Vertrab1.dbf",
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Gesell", 'C', 15, 0},      // 2
                {"Netto", 'N', 9, 2},        // 3
                {"Risikonr", 'C', 5, 0},     // 4
                {"Risikobez", 'C', 45, 0},   // 5
                {"Waehrung", 'C', 3, 0},     // 6
            },
        .specialStep = "migration VERTRAGWAEHRUNGFUELLEN (no caller) writes \"DEM\" into a "
                       "Waehrung shorter than three characters",
    });

    // Further insured places, objects or vehicles of a contract.
    tables.push_back({
        .fileName = "Vertrago.dbf",
        .builder = "VERTRAGODBF",
        .backupName = "Vertrao1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"V_Nr", 'N', 6, 0},         // 2
                {"Verssparte", 'C', 21, 0},  // 3
                {"Ort_S_FZKz", 'C', 40, 0},  // 4
            },
        .indexes =
            {
                {"Vertrago.ntx", "Adressnr"},
            },
    });

    // The predefined risk keys per line of insurance.
    tables.push_back({
        .fileName = "Risiko.dbf",
        .builder = "RISIKODBF",
        .backupName = "Risiko1.dbf",
        .fields =
            {
                {"A", 'C', 1, 0},            // 1
                {"Verssparte", 'C', 21, 0},  // 2
                {"Risikonr", 'C', 5, 0},     // 3
                {"Risikobez", 'C', 45, 0},   // 4
            },
        .indexes =
            {
                {"Risiko.ntx", "Risikonr"},
            },
        .specialStep = "sort SORTRISIKODBF (no caller) rewrites the table in Risikonr order",
    });

    // The risk keys the user creates. Its backup copy is Risiko3.dbf because Risiko1.dbf
    // belongs to Risiko.dbf.
    tables.push_back({
        .fileName = "Risiko2.dbf",
        .builder = "RISIKO2DBF",
        .backupName = "Risiko3.dbf",
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Risikonr", 'C', 5, 0},     // 2
                {"Risikobez", 'C', 45, 0},   // 3
            },
        .indexes =
            {
                {"Risiko2.ntx", "Risikonr"},
            },
        .deleteFirst = true,
    });

    // One column per contract state; no code reads it, no command builds it.
    tables.push_back({
        .fileName = "Vtyp.dbf",
        .builder = "VTYPDBF",
        .backupName = "Vtyp1.dbf",
        .fields =
            {
                {"Alle", 'C', 20, 0},        // 1
                {"Nichtvers", 'C', 20, 0},   // 2
                {"Eigen", 'C', 20, 0},       // 3
                {"Fremd", 'C', 20, 0},       // 4
                {"Nichtbek", 'C', 20, 0},    // 5
                {"Antrag", 'C', 20, 0},      // 6
                {"DeckAuft", 'C', 20, 0},    // 7
                {"Nichtzust", 'C', 20, 0},   // 8
                {"Beendet", 'C', 20, 0},     // 9
                {"Stornogef", 'C', 20, 0},   // 10
                {"Storno", 'C', 20, 0},      // 11
                {"Altvertrag", 'C', 20, 0},  // 12
                {"RuhtAnwart", 'C', 20, 0},  // 13
                {"Ruhtfrei", 'C', 20, 0},    // 14
            },
    });
    // File names have to stay distinct over the whole list, backups included, since a backup named
    // like another table would land on that table's data. The names also keep to eight characters
    // before the dot: Vertragb and Vertrago drop a letter for their backups, Vertrab1 and
    // Vertrao1. Equal column names do not prove equal contents across groups: Schaden and
    // GesSchaden are N 2,0 in Vertrag.dbf but N 11,2 and N 13,2 in Schaden.dbf, so copying them by
    // name would not fit. Adressnr, Verssparte, Gesell, VersNr, Vertrag and Waehrung do have the
    // same type and width in both.
    return tables;
}

}  // namespace schema::detail
