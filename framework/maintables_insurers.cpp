// Insurer, broker and firm tables.

#include "framework/sharedtables.h"
#include "framework/maintablegroups.h"

namespace schema::detail {

namespace {

// GesellEi.dbf and the shipped Gesell.dbf share one structure.
std::vector<FieldDecl> insurerListFields() {
    return {
        {"GesNr", 'C', 4, 0, "Ges.-Nr."},                     // 1
        {"GKurz", 'C', 3, 0, "Kürzel"},                       // 2
        {"BMP", 'C', 5, 0},                                   // 3
        {"Gesell", 'C', 15, 0, "Gesellschaft"},               // 4
        {"Sparte", 'C', 6, 0, "Sparte"},                      // 5
        {"Ausw", 'L', 1, 0},                                  // 6
        {"Eigene", 'L', 1, 0, "eigene"},                      // 7
        {"HVFirma1", 'C', 50, 0, "Hauptverwaltung"},          // 8
        {"HVFirma2", 'C', 50, 0, "Hauptverwaltung Zeile 2"},  // 9
        {"HVStrasse", 'C', 40, 0, "Straße"},                  // 10
        {"HVLKZ", 'C', 3, 0},                                 // 11
        {"HVPLZ", 'C', 5, 0, "PLZ"},                          // 12
        {"HVOrt", 'C', 40, 0, "Ort"},                         // 13
        {"HVTel1", 'C', 20, 0, "Telefon"},                    // 14
        {"HVTel2", 'C', 20, 0},                               // 15
        {"HVFax", 'C', 20, 0},                                // 16
        {"HVIntnet", 'C', 25, 0},                             // 17
        {"Datum1", 'D', 8, 0},                                // 18
        {"Datum2", 'D', 8, 0},                                // 19
    };
}

}  // namespace

std::vector<TableDecl> insurerTables() {
    std::vector<TableDecl> tables;
    tables.reserve(7);

    // The firm's working data per insurer and line group.
    tables.push_back({
        .fileName = "GesellA.dbf",
        .builder = "GESELLADBF",
        .folder = Folder::AddressData,
        .backupName = "GesellA1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"GesNr", 'C', 4, 0},        // 1
                {"GKurz", 'C', 3, 0},        // 2
                {"Gesell", 'C', 15, 0},      // 3
                {"Sparte", 'C', 6, 0},       // 4
                {"DosPfad", 'C', 40, 0},     // 5
                {"Ausw", 'L', 1, 0},         // 6
                {"AgenturNr1", 'C', 20, 0},  // 7
                {"AgenturNr2", 'C', 20, 0},  // 8
                {"AnName1", 'C', 40, 0},     // 9
                {"AnName2", 'C', 40, 0},     // 10
                {"AnTel1", 'C', 20, 0},      // 11
                {"AnTel2", 'C', 20, 0},      // 12
                {"EMail1", 'C', 50, 0},      // 13
                {"EMail2", 'C', 50, 0},      // 14
                {"AnredeB", 'C', 50, 0},     // 15
                {"VSFirma1", 'C', 40, 0},    // 16
                {"VSFirma2", 'C', 40, 0},    // 17
                {"AnrVer", 'C', 4, 0},       // 18
                {"Vertrieb", 'C', 30, 0},    // 19
                {"AnrMat", 'C', 4, 0},       // 20
                {"Material", 'C', 30, 0},    // 21
                {"AnrAng", 'C', 4, 0},       // 22
                {"Angebot", 'C', 30, 0},     // 23
                {"AnrSof", 'C', 4, 0},       // 24
                {"Software", 'C', 30, 0},    // 25
                {"AnrAnt", 'C', 4, 0},       // 26
                {"Antrag", 'C', 30, 0},      // 27
                {"AnrPro", 'C', 4, 0},       // 28
                {"Provision", 'C', 30, 0},   // 29
                {"VSStrasse", 'C', 40, 0},   // 30
                {"VSLKZ", 'C', 3, 0},        // 31
                {"VSPLZ", 'C', 5, 0},        // 32
                {"VSOrt", 'C', 30, 0},       // 33
                {"VSTel1", 'C', 20, 0},      // 34
                {"VSTel2", 'C', 20, 0},      // 35
                {"VSFax", 'C', 20, 0},       // 36
                {"VerTel", 'C', 20, 0},      // 37
                {"MatTel", 'C', 20, 0},      // 38
                {"AngTel", 'C', 20, 0},      // 39
                {"SofTel", 'C', 20, 0},      // 40
                {"AntTel", 'C', 20, 0},      // 41
                {"ProTel", 'C', 20, 0},      // 42
                {"VerFax", 'C', 20, 0},      // 43
                {"MatFax", 'C', 20, 0},      // 44
                {"AngFax", 'C', 20, 0},      // 45
                {"SofFax", 'C', 20, 0},      // 46
                {"AntFax", 'C', 20, 0},      // 47
                {"ProFax", 'C', 20, 0},      // 48
                {"VSAnredeB", 'C', 50, 0},   // 49
                {"VEMail1", 'C', 50, 0},     // 50
                {"BAnrede", 'C', 5, 0},      // 51
                {"BTitel", 'C', 25, 0},      // 52
                {"BStellung", 'C', 40, 0},   // 53
                {"BName1", 'C', 40, 0},      // 54
                {"BName2", 'C', 40, 0},      // 55
                {"BStrasse", 'C', 40, 0},    // 56
                {"BLKZ", 'C', 3, 0},         // 57
                {"BPLZ", 'C', 5, 0},         // 58
                {"BOrt", 'C', 40, 0},        // 59
                {"BTel1", 'C', 20, 0},       // 60
                {"BTel2", 'C', 20, 0},       // 61
                {"BTelFunk", 'C', 20, 0},    // 62
                {"BFax", 'C', 20, 0},        // 63
                {"BEMail1", 'C', 50, 0},     // 64
                {"Notizen", 'M', 10, 0},     // 65
                {"AnrSchad", 'C', 4, 0},     // 66
                {"Schaden", 'C', 30, 0},     // 67
                {"SchadTel", 'C', 20, 0},    // 68
                {"SchadFax", 'C', 20, 0},    // 69
                {"AngEMail", 'C', 50, 0},    // 70
                {"AntEMail", 'C', 50, 0},    // 71
                {"MatEMail", 'C', 50, 0},    // 72
                {"ProEMail", 'C', 50, 0},    // 73
                {"SchadEMail", 'C', 50, 0},  // 74
                {"SofEMail", 'C', 50, 0},    // 75
                {"VerEMail", 'C', 50, 0},    // 76
                {"VSURL", 'C', 50, 0},       // 77
                {"VSURLPW", 'C', 30, 0},     // 78
                {"HVEMail", 'C', 50, 0},     // 79
                {"HVURL", 'C', 50, 0},       // 80
                {"AnFax1", 'C', 20, 0},      // 81
                {"AnFax2", 'C', 20, 0},      // 82
            },
        .indexes =
            {
                {"GesellA.ntx", "Gesell+Sparte"},
                {"GesellA2.ntx", "GesNr"},
            },
    });

    // The insurers the user adds to the shipped list.
    tables.push_back({
        .fileName = "GesellEi.dbf",
        .builder = "GESELLEIDBF",
        .backupName = "GesellE1.dbf",
        .fields = insurerListFields(),
        .indexes =
            {
                {"GesellEi.ntx", "GesNr"},
            },
    });

    // The shipped insurer list: never created or changed by the reorganisation, only
    // indexed when present. It has the field list of GesellEi.dbf (the working list joins both by
    // field name and writes the own rows back into GesellEi.dbf); record 1 is a placeholder row
    // with an empty Gesell that sorts first.
    tables.push_back({
        .fileName = "Gesell.dbf",
        .builder = "GESELLORG",
        .buildMode = BuildMode::IndexOnly,
        .fields = insurerListFields(),
        .indexes =
            {
                {"Gesell.ntx", "GESELL+SPARTE"},
            },
        // The placeholder row; the insurers themselves are the content a firm installs. The
        // builder never writes this table, so the row is for whoever ships the table.
        .fixedRecords = {SeedRecord{}},
    });

    tables.push_back(brokerTableDecl());

    // The firm's own record: letterhead and scrambled master password.
    tables.push_back({
        .fileName = "Steuer.dbf",
        .builder = "STEUERDBF",
        .backupName = "Steuer1.dbf",
        .fields =
            {
                {"ANummer", 'C', 20, 0},  // 1
                {"V_Nr", 'N', 6, 0},      // 2
                {"LNummer", 'C', 20, 0},  // 3
                {"MPW", 'C', 20, 0},      // 4
                {"Zeile1", 'C', 50, 0},   // 5
                {"Zeile2", 'C', 50, 0},   // 6
                {"Strasse", 'C', 35, 0},  // 7
                {"LKZ", 'C', 3, 0},       // 8
                {"PLZ", 'C', 5, 0},       // 9
                {"Ort", 'C', 30, 0},      // 10
                {"Tel1", 'C', 20, 0},     // 11
                {"Tel2", 'C', 20, 0},     // 12
                {"Fax", 'C', 20, 0},      // 13
                {"Gericht", 'C', 30, 0},  // 14
            },
        // Start-up, settings and letters read and write the first record and never append it.
        .fixedRecords = {SeedRecord{}},
    });

    // The counter of contract numbers: V_Nr is the last number given out.
    tables.push_back({
        .fileName = "SteuerB.dbf",
        .builder = "STEUERBDBF",
        .backupName = "SteuerB1.dbf",
        .fields =
            {
                {"BNummer", 'C', 20, 0},  // 1
                {"V_Nr", 'N', 6, 0},      // 2
            },
        // New contracts raise V_Nr of the first record and never append it.
        .fixedRecords = {SeedRecord{{{"V_Nr", "0"}}}},
    });

    // The run-time control record: first-start flag and count of running instances. It
    // comes with the program; its builder is never called.
    tables.push_back({
        .fileName = "SteuB.dbf",
        .builder = "STEUBDBF",
        .backupName = "SteuB1.dbf",
        .fields =
            {
                {"ANummer", 'C', 20, 0},   // 1
                {"Start", 'N', 1, 0},      // 2
                {"LtzDat", 'C', 10, 0},    // 3
                {"StartDat", 'C', 10, 0},  // 4
                {"LAusw1", 'L', 1, 0},     // 5
                {"Dat1", 'D', 8, 0},       // 6
                {"Dat2", 'D', 8, 0},       // 7
                {"Wert1AB", 'N', 7, 2},    // 8
                {"Wert1NB", 'N', 7, 2},    // 9
                {"BMGAB", 'N', 7, 2},      // 10
                {"BMGNB", 'N', 7, 2},      // 11
                {"ProzPFpf", 'N', 4, 2},   // 12
                {"User", 'C', 3, 0},       // 13
            },
        // Start 0 lets the first start run its full reorganisation; no instance is counted yet.
        .fixedRecords = {SeedRecord{{{"Start", "0"}, {"User", "0"}}}},
    });
    return tables;
}

}  // namespace schema::detail
