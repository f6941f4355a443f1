// Line detail tables I: household, glass, motor, life, liability, disability.

#include "framework/maintablegroups.h"

namespace schema::detail {

// Builds, on each call, a fresh list of declarations for dBASE tables holding insurance line
// details, and returns it by value with no state kept between calls. Each entry pairs a file and
// its builder name with an ordered field list and the index files with their key expressions. Some
// entries add a backup name, a build mode or a note on a special step. Nothing here opens or
// writes a file; the result is pure description. V_Nr, numeric with six digits, ties the detail
// records to a contract, and the accessory master list SZBTAB is the one table without it.
std::vector<TableDecl> lineTablesI() {
    // Five tables, VHausr, VKFZ, VLV, VPHV and VBUSelb, start with the same eight fields, Adressnr
    // to Person, in the same order and widths, so a change to that block has to be made in each of
    // them. Beyond the block, an equal name does not promise an equal layout: SB is N 8,2 in
    // VHausr but C 15 in VPHV, and BURente is N 9,2 in VLV but N 10,2 in VBUSelb. Code that
    // handles several tables must therefore take type and width from the table at hand, not from
    // the field name.
    std::vector<TableDecl> tables;
    // The number matches the nine push_back calls below, so the vector allocates once and never
    // moves its entries while it fills. It is only a capacity: a tenth table would still be stored
    // correctly, at the price of a reallocation. In the field lists the third value is the full
    // width and the fourth the decimals, and in dBASE the width includes the decimal point. GPSatz
    // with 6,4 therefore holds at most 9.9999, and Neuwert with 9,2 at most 999999.99. Dates take
    // 8 characters, logicals 1, and a field name may have no more than 10 characters.
    tables.reserve(9);

    // Household contents.
    tables.push_back({
        .fileName = "VHausr.dbf",
        .builder = "VHAUSRDBF",
        .backupName = "VHausr1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"qm", 'C', 4, 0},           // 9
                {"HVersSumme", 'N', 8, 0},   // 10
                {"Bedingung", 'C', 8, 0},    // 11
                {"UverzichtD", 'N', 9, 2},   // 12
                {"SB", 'N', 8, 2},           // 13
                {"Wohnung", 'C', 10, 0},     // 14
                {"Haus", 'C', 16, 0},        // 15
                {"Bauart", 'C', 3, 0},       // 16
                {"Tarifzone", 'C', 3, 0},    // 17
                {"Wertsachen", 'N', 2, 0},   // 18
                {"Fahrraeder", 'N', 2, 0},   // 19
                {"Fahrwert", 'N', 8, 2},     // 20
                {"FahrproVSU", 'N', 2, 0},   // 21
                {"Aquarium", 'N', 2, 0},     // 22
                {"Liter", 'N', 5, 0},        // 23
                {"Uber", 'N', 3, 0},         // 24
                {"Glas", 'L', 1, 0},         // 25
                {"GlasIndi", 'L', 1, 0},     // 26
                {"Keramik", 'N', 1, 0},      // 27
                {"KFZaussenp", 'N', 2, 0},   // 28
                {"TelMissbr", 'L', 1, 0},    // 29
                {"Arbeitszim", 'L', 1, 0},   // 30
                {"Elementar", 'L', 1, 0},    // 31
                {"Implosion", 'L', 1, 0},    // 32
                {"Gefrier", 'L', 1, 0},      // 33
                {"VorGes", 'C', 15, 0},      // 34
                {"VorVersNr", 'C', 25, 0},   // 35
                {"VorSchad", 'C', 30, 0},    // 36
            },
        .indexes =
            {
                {"VHausr.ntx", "Adressnr+Nname"},
                {"VHausr2.ntx", "V_Nr"},
            },
    });

    // Individual glass cover, one record per contract.
    tables.push_back({
        .fileName = "VGlas.dbf",
        .builder = "VGLASDBF",
        .backupName = "VGlas1.dbf",
        .fields =
            {
                {"V_Nr", 'N', 6, 0},         // 1
                {"Form", 'C', 15, 0},        // 2
                {"Berechnung", 'C', 40, 0},  // 3
                {"Ausschluss", 'C', 60, 0},  // 4
                {"Art", 'C', 35, 0},         // 5
                {"GPWert", 'N', 10, 2},      // 6
                {"GPSatz", 'N', 6, 4},       // 7
                {"GPNetto", 'N', 10, 2},     // 8
                {"SBProz", 'N', 5, 2},       // 9
                {"SBDM", 'N', 10, 2},        // 10
                {"GPAJaNein", 'L', 1, 0},    // 11
                {"GPAProz", 'N', 5, 2},      // 12
                {"GPADM", 'N', 10, 2},       // 13
                {"GPALetzte", 'D', 8, 0},    // 14
            },
        .indexes =
            {
                {"VGlas.ntx", "V_Nr"},
            },
        .specialStep = "one record per V_Nr in full mode: of the records taken over, the first "
                       "of each V_Nr in record order",
    });

    // The panes of a glass contract.
    tables.push_back({
        .fileName = "VGlasP.dbf",
        .builder = "VGLASPDBF",
        .backupName = "VGlasP1.dbf",
        .fields =
            {
                {"V_Nr", 'N', 6, 0},     // 1
                {"GPosit", 'N', 5, 0},   // 2
                {"GArt", 'C', 35, 0},    // 3
                {"Hoehe", 'N', 6, 2},    // 4
                {"Breite", 'N', 6, 2},   // 5
                {"Flaeche", 'N', 7, 2},  // 6
                {"PWert", 'N', 10, 2},   // 7
                {"PSatz", 'N', 6, 4},    // 8
                {"PNetto", 'N', 10, 2},  // 9
            },
        .indexes =
            {
                {"VGlasP.ntx", "V_Nr"},
                {"VGlasP2.ntx", "GPosit"},
            },
    });

    // Motor vehicles, with the occupant accident cover.
    tables.push_back({
        .fileName = "VKFZ.dbf",
        .builder = "VKFZDBF",
        .backupName = "VKFZ1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"Deckkarte", 'C', 20, 0},   // 9
                {"KFZArt", 'C', 60, 0},      // 10
                {"ausgeDat", 'D', 8, 0},     // 11
                {"An", 'C', 16, 0},          // 12
                {"KFZKZ", 'C', 11, 0},       // 13
                {"ScheinDat", 'D', 8, 0},    // 14
                {"Erstzulass", 'D', 8, 0},   // 15
                {"HerstNr", 'C', 20, 0},     // 16
                {"Typschl", 'C', 20, 0},     // 17
                {"Neuwert", 'N', 9, 2},      // 18
                {"Hersteller", 'C', 25, 0},  // 19
                {"Typreihe", 'C', 20, 0},    // 20
                {"Bezeich", 'C', 20, 0},     // 21
                {"Fahrgestel", 'C', 25, 0},  // 22
                {"KHKlasse", 'C', 20, 0},    // 23
                {"TKKlasse", 'C', 20, 0},    // 24
                {"VKKlasse", 'C', 20, 0},    // 25
                {"KW", 'N', 3, 0},           // 26
                {"PS", 'N', 3, 0},           // 27
                {"Hubraum", 'N', 5, 0},      // 28
                {"Tarifgrupp", 'C', 15, 0},  // 29
                {"Nutzung", 'C', 25, 0},     // 30
                {"Nutzer", 'C', 25, 0},      // 31
                {"Stellplatz", 'C', 25, 0},  // 32
                {"KmproJahr", 'N', 6, 0},    // 33
                {"HSFRDat", 'D', 8, 0},      // 34
                {"HSFRKlasse", 'C', 30, 0},  // 35
                {"HProzent", 'C', 4, 0},     // 36
                {"Decksumme", 'C', 15, 0},   // 37
                {"KaskoTyp", 'C', 9, 0},     // 38
                {"SBVK", 'C', 10, 0},        // 39
                {"FSFRDat", 'D', 8, 0},      // 40
                {"FSFRKlasse", 'C', 30, 0},  // 41
                {"FProzent", 'C', 4, 0},     // 42
                {"SBTK", 'C', 10, 0},        // 43
                {"Wegfahr", 'L', 1, 0},      // 44
                {"KAT", 'L', 1, 0},          // 45
                {"Erstbesitz", 'L', 1, 0},   // 46
                {"Jahreswag", 'L', 1, 0},    // 47
                {"Halter", 'L', 1, 0},       // 48
                {"VorGes", 'C', 15, 0},      // 49
                {"VorVersNr", 'C', 25, 0},   // 50
                {"VorSchad", 'C', 30, 0},    // 51
                {"ErsatzKNr", 'C', 20, 0},   // 52
                {"EausgeDat", 'D', 8, 0},    // 53
                {"EAn", 'C', 16, 0},         // 54
                {"Behoerde", 'C', 40, 0},    // 55
                {"IntVersBNr", 'C', 25, 0},  // 56
                {"IVausgeDat", 'D', 8, 0},   // 57
                {"IVgueltig", 'D', 8, 0},    // 58
                {"Gewicht", 'N', 5, 0},      // 59
                {"Nutzlast", 'N', 5, 0},     // 60
                {"AbwSto", 'C', 80, 0},      // 61
                {"IUnfArt", 'C', 30, 0},     // 62
                {"IUVSTod", 'N', 10, 2},     // 63
                {"IUVSInv", 'N', 10, 2},     // 64
                {"IUKHTG", 'N', 9, 2},       // 65
                {"IUKTG", 'N', 9, 2},        // 66
                {"IUGENG", 'N', 9, 2},       // 67
                {"IUName01", 'C', 30, 0},    // 68
                {"IUName02", 'C', 30, 0},    // 69
                {"IUName03", 'C', 30, 0},    // 70
                {"IUName04", 'C', 30, 0},    // 71
                {"IUName05", 'C', 30, 0},    // 72
                {"IUName06", 'C', 30, 0},    // 73
                {"IUName07", 'C', 30, 0},    // 74
                {"IUName08", 'C', 30, 0},    // 75
                {"IUName09", 'C', 30, 0},    // 76
                {"IUName10", 'C', 30, 0},    // 77
                {"IUName11", 'C', 30, 0},    // 78
                {"IUName12", 'C', 30, 0},    // 79
                {"IUName13", 'C', 30, 0},    // 80
                {"IUName14", 'C', 30, 0},    // 81
                {"SZBSumme", 'N', 10, 2},    // 82
                {"KaskoGrund", 'C', 25, 0},  // 83
                {"SBGrund", 'C', 10, 0},     // 84
                {"SBUnfall", 'C', 10, 0},    // 85
                {"SFRGrund", 'C', 30, 0},    // 86
                {"SFRGrundP", 'C', 4, 0},    // 87
                {"SFRGrundD", 'D', 8, 0},    // 88
            },
        .indexes =
            {
                {"VKFZ.ntx", "Adressnr+Nname"},
                {"VKFZ2.ntx", "V_NR"},
            },
        .specialStep = "one record per V_Nr in full mode: of the records taken over, the first "
                       "of each V_Nr in record order",
    });

    // Special accessories of a motor contract.
    tables.push_back({
        .fileName = "VKFZSZB.dbf",
        .builder = "VKFZSZB",
        .backupName = "VKFZSZB1.dbf",
        .fields =
            {
                {"V_Nr", 'N', 6, 0},     // 1
                {"SZBArt", 'C', 50, 0},  // 2
                {"SZBWert", 'N', 9, 2},  // 3
            },
        .indexes =
            {
                {"VKFZSZB.ntx", "V_NR"},
                {"VKFZSZB2.ntx", "SZBArt"},
            },
    });

    // Master list of the kinds of special accessories.
    tables.push_back({
        .fileName = "SZBTAB.dbf",
        .builder = "SZBTAB",
        .backupName = "SZBTAB1.dbf",
        .fields =
            {
                {"SZBTABArt", 'C', 50, 0},  // 1
            },
        .indexes =
            {
                {"SZBTAB.ntx", "SZBTABArt"},
            },
    });

    // Life insurance and private pensions.
    tables.push_back({
        .fileName = "VLV.dbf",
        .builder = "VLVDBF",
        .backupName = "VLV1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"Tarifbez", 'C', 20, 0},    // 9
                {"Verssumme", 'N', 11, 2},   // 10
                {"Ablauf", 'N', 11, 2},      // 11
                {"KapAbf", 'N', 11, 2},      // 12
                {"Unfalltod", 'N', 11, 2},   // 13
                {"Befreiung", 'N', 2, 0},    // 14
                {"BURentepro", 'N', 2, 0},   // 15
                {"BURente", 'N', 9, 2},      // 16
                {"Dynamik", 'N', 5, 2},      // 17
                {"BeitrDauer", 'D', 8, 0},   // 18
                {"Einmalzahl", 'N', 11, 2},  // 19
                {"Bezug", 'C', 50, 0},       // 20
                {"Vereinbar", 'C', 50, 0},   // 21
                {"Abtretung", 'C', 50, 0},   // 22
                {"GarRente", 'N', 9, 2},     // 23
                {"GarRenteG", 'N', 9, 2},    // 24
                {"Garantie", 'N', 2, 0},     // 25
                {"Verzicht", 'L', 1, 0},     // 26
            },
        .indexes =
            {
                {"VLV.ntx", "Adressnr+Nname"},
            },
    });

    // Private liability; sums and deductible are texts.
    tables.push_back({
        .fileName = "VPHV.dbf",
        .builder = "VPHVDBF",
        .backupName = "VPHV1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"Decksumme", 'C', 15, 0},   // 9
                {"SB", 'C', 15, 0},          // 10
                {"Personens", 'C', 15, 0},   // 11
                {"Sachschad", 'C', 15, 0},   // 12
                {"Vermoegens", 'C', 15, 0},  // 13
                {"Mietschad", 'C', 15, 0},   // 14
                {"Surfbrett", 'N', 2, 0},    // 15
                {"FremdHund", 'L', 1, 0},    // 16
                {"Ferienwhg", 'L', 1, 0},    // 17
                {"Bauherren", 'C', 10, 0},   // 18
                {"Allmaehl", 'C', 10, 0},    // 19
                {"Rasenm", 'L', 1, 0},       // 20
                {"Spielzeug", 'N', 2, 0},    // 21
                {"Elternteil", 'L', 1, 0},   // 22
                {"Oeltank", 'N', 5, 0},      // 23
                {"OberUnter", 'C', 12, 0},   // 24
                {"Kleingebin", 'N', 10, 2},  // 25
                {"Tagesmutti", 'L', 1, 0},   // 26
                {"Schluessel", 'N', 10, 2},  // 27
                {"Vorsorge", 'N', 10, 2},    // 28
                {"VorGes", 'C', 15, 0},      // 29
                {"VorVersNr", 'C', 25, 0},   // 30
                {"VorSchad", 'C', 30, 0},    // 31
            },
        .indexes =
            {
                {"VPHV.ntx", "Adressnr+Nname"},
            },
    });

    // Stand-alone occupational disability. Only ever created, never restructured: both modes
    // create it when missing.
    tables.push_back({
        .fileName = "VBUSelb.dbf",
        .builder = "VBUSELBSTDBF",
        .buildMode = BuildMode::CreatedWhenMissing,
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"BURente", 'N', 10, 2},     // 9
                {"Regel", 'C', 10, 0},       // 10
                {"Eintritt", 'N', 3, 0},     // 11
                {"VDauer", 'N', 3, 0},       // 12
                {"LDauer", 'N', 3, 0},       // 13
                {"BDauer", 'N', 3, 0},       // 14
                {"Karenz", 'N', 3, 0},       // 15
                {"Dynamik", 'N', 6, 2},      // 16
                {"Verwend", 'C', 30, 0},     // 17
            },
        .indexes =
            {
                {"VBUSelb.ntx", "Adressnr+Nname"},
            },
    });
    // Entries leave in push_back order, VHausr first and VBUSelb last. VBUSelb is the one entry
    // that sets buildMode and has no backupName; the other eight name a backup and leave buildMode
    // at its default. VGlas and VKFZ also carry specialStep, which is prose joined from two
    // literals, so the space closing the first literal must stay. By that text, records taken over
    // with V_Nr 5, 5, 7 leave the first 5 and the 7. In VKFZ the occupant names are numbered with
    // two digits, and IUName01 to IUName14 sit at positions 68 to 81, that is 67 plus the number.
    return tables;
}

}  // namespace schema::detail
