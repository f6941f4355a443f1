// The claims table.

#include "main/schema/tablegroups.h"

namespace schema::detail {

// Describes the claims table as plain data: the file and its backup, the columns with type letter,
// width and decimals, and the index files with their key expressions. Nothing is opened or written
// here; one TableDecl is filled and returned in a vector, the same shape a group of several tables
// has. The specialStep text only tells of the two migrations in words and starts neither. The
// order of the columns is the order of the record, tracked by the running numbers beside them, so
// a column put in the middle shifts every later one.
std::vector<TableDecl> claimTables() {
    // The initialisers name their members and must keep the order in which TableDecl declares
    // them, or they do not compile; a member left out, such as packBothModes, keeps its default.
    // memoBackup belongs with the two columns of type M, Hergang and Notizen: their ten characters
    // only point into a separate memo file, so the dbf by itself does not hold their text. The
    // width of a number includes the point and a minus sign, so N 11,2 reaches 99999999.99 and N
    // 13,2 reaches 9999999999.99.
    std::vector<TableDecl> tables;
    // The number matches the single push_back below. It only avoids a later reallocation, so a
    // number that is too small costs time but loses no table.
    tables.reserve(1);

    // Claims, one record per claim under a contract.
    tables.push_back({
        .fileName = "Schaden.dbf",
        .builder = "SCHADENDBF",
        .backupName = "Schaden1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"Adressnr", 'C', 6, 0},      // 1
                {"Nname", 'C', 15, 0},        // 2
                {"GebDat", 'D', 8, 0},        // 3
                {"V_Nr", 'N', 6, 0},          // 4
                {"Verssparte", 'C', 21, 0},   // 5
                {"Gesell", 'C', 15, 0},       // 6
                {"VersNr", 'C', 25, 0},       // 7
                {"Person", 'C', 16, 0},       // 8
                {"Vertrag", 'C', 18, 0},      // 9
                {"SchadZahl", 'N', 2, 0},     // 10
                {"Schadenart", 'C', 30, 0},   // 11
                {"SchadKFZ", 'C', 15, 0},     // 12
                {"Schadennr", 'C', 50, 0},    // 13
                {"erledigt", 'C', 10, 0},     // 14
                {"InterneNr", 'C', 20, 0},    // 15
                {"zustaendig", 'C', 15, 0},   // 16
                {"Schadentag", 'D', 8, 0},    // 17
                {"Schadenzei", 'C', 5, 0},    // 18
                {"von", 'C', 15, 0},          // 19
                {"gemeldet", 'D', 8, 0},      // 20
                {"per", 'C', 15, 0},          // 21
                {"von2", 'C', 15, 0},         // 22
                {"gemeldet2", 'D', 8, 0},     // 23
                {"Meldung", 'D', 8, 0},       // 24
                {"Schaden", 'N', 11, 2},      // 25
                {"Meldung1", 'D', 8, 0},      // 26
                {"Schaden1", 'N', 11, 2},     // 27
                {"Meldung2", 'D', 8, 0},      // 28
                {"Schaden2", 'N', 11, 2},     // 29
                {"Meldung3", 'D', 8, 0},      // 30
                {"Schaden3", 'N', 11, 2},     // 31
                {"Meldung4", 'D', 8, 0},      // 32
                {"Schaden4", 'N', 11, 2},     // 33
                {"GesSchaden", 'N', 13, 2},   // 34
                {"Zahltext1", 'C', 20, 0},    // 35
                {"Regu_datum", 'D', 8, 0},    // 36
                {"ReguBetrag", 'N', 11, 2},   // 37
                {"Zahltext2", 'C', 20, 0},    // 38
                {"ReguDatu2", 'D', 8, 0},     // 39
                {"ReguBetr2", 'N', 11, 2},    // 40
                {"Zahltext3", 'C', 20, 0},    // 41
                {"ReguDatu3", 'D', 8, 0},     // 42
                {"ReguBetr3", 'N', 11, 2},    // 43
                {"Zahltext4", 'C', 20, 0},    // 44
                {"ReguDatu4", 'D', 8, 0},     // 45
                {"ReguBetr4", 'N', 11, 2},    // 46
                {"GesReguBet", 'N', 13, 2},   // 47
                {"Differenz", 'N', 13, 2},    // 48
                {"MwSt_antei", 'N', 3, 0},    // 49
                {"ZahlAn1", 'C', 20, 0},      // 50
                {"ZahlAn2", 'C', 20, 0},      // 51
                {"ZahlAn3", 'C', 20, 0},      // 52
                {"ZahlAn4", 'C', 20, 0},      // 53
                {"SBVerrDat", 'D', 8, 0},     // 54
                {"SBVerrBetr", 'N', 11, 2},   // 55
                {"Unterlagen", 'C', 150, 0},  // 56
                {"Schadenort", 'C', 150, 0},  // 57
                {"Anspruchst", 'C', 150, 0},  // 58
                {"Verursache", 'C', 150, 0},  // 59
                {"Hergang", 'M', 10, 0},      // 60
                {"Notizen", 'M', 10, 0},      // 61
                {"angelegt", 'D', 8, 0},      // 62
                {"geaendert", 'D', 8, 0},     // 63
                {"SAnrede", 'C', 15, 0},      // 64
                {"SZeile1", 'C', 35, 0},      // 65
                {"SZeile2", 'C', 35, 0},      // 66
                {"SStrasse", 'C', 35, 0},     // 67
                {"SLand", 'C', 3, 0},         // 68
                {"SPLZ", 'C', 5, 0},          // 69
                {"SOrt", 'C', 35, 0},         // 70
                {"STel1", 'C', 20, 0},        // 71
                {"STel2", 'C', 20, 0},        // 72
                {"SFax", 'C', 20, 0},         // 73
                {"SAktZeich", 'C', 35, 0},    // 74
                {"PAnrede", 'C', 15, 0},      // 75
                {"PZeile1", 'C', 35, 0},      // 76
                {"PZeile2", 'C', 35, 0},      // 77
                {"PStrasse", 'C', 35, 0},     // 78
                {"PLand", 'C', 3, 0},         // 79
                {"PPLZ", 'C', 5, 0},          // 80
                {"POrt", 'C', 35, 0},         // 81
                {"PTel1", 'C', 20, 0},        // 82
                {"PTel2", 'C', 20, 0},        // 83
                {"PFax", 'C', 20, 0},         // 84
                {"PAktZeich", 'C', 35, 0},    // 85
                {"Waehrung", 'C', 3, 0},      // 86
            },
        .indexes =
            {
                {"Schaden.ntx", "Adressnr+Nname+Verssparte"},
                {"Schaden2.ntx", "Gesell+Adressnr"},
            },
        .specialStep =
            "migrations SCHADENREPLACE (no caller) copies the contract state into the claims, "
            "VERTRAGWAEHRUNGFUELLEN (no caller) fills a short Waehrung with \"DEM\"",
    });
    // Both index keys join character columns at their full width: Adressnr+Nname+Verssparte gives
    // 6 + 15 + 21 = 42 characters, Gesell+Adressnr gives 15 + 6 = 21. Changing one of these widths
    // changes the key, so index files built before no longer fit and have to be built again.
    return tables;
}

}  // namespace schema::detail
